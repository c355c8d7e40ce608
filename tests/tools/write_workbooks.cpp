// Writes the stock, item-to-buy, ranking and receivables workbooks from fixed rows through
// the program's own layouts and exporter, for scripts/check-workbooks to open in a spreadsheet.
// Beside each NAME.xlsx, NAME.json lists what the prepared report holds, before the exporter:
// {"numbers": [...], "texts": [...]}.
//
//   write_workbooks FOLDER
#include "report/ReportEngine.h"
#include "report/ReportLayoutReader.h"
#include "report/ReportVectorDataSource.h"
#include "report/XlsxExporter.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace
{

using Rows = QList<QVariantMap>;
using Sources = QList<std::pair<QString, Rows>>;

// Builds a row from name/value pairs; a repeated name keeps its last value, because insert
// replaces.
QVariantMap row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap out;
    for (const auto& [key, value] : values)
        out.insert(key, value);
    return out;
}

// Text a spreadsheet might misread: letters outside ASCII, a separator, a quote, digits only.
Rows stock(const QString& suffix, const QString& item, const QString& description, double price,
           int ltc)
{
    // One row per company. The warehouse and on-order columns carry the company suffix, so suffix
    // KW gives LTC_KW, and BOOKING is negative and RAK zero to cover signs and zeros.
    return {row({{"ITEMNO", item},
                 {"ITEMDESCRIPTION", description},
                 {"UNITPRICE", price},
                 {"LTC_" + suffix, ltc},
                 {"MEZANINE_" + suffix, 2},
                 {"RAK_" + suffix, 0},
                 {"BOOKING_" + suffix, -1},
                 {"ONPO_" + suffix, 12}})};
}

// The item shows when the companies together hold less than its buffer stock.
Rows itemToBuy(double ltc, double onOrder)
{
    // The same item appears for all three companies with minimum 40; only the LTC and on-order
    // quantities vary.
    return {row({{"ITEMNO", "30-0001"},
                 {"StockReminder", -40},
                 {"ITEMDESCRIPTION", "Lampu LED 9 W; \"putih\""},
                 {"CATEGORY", "Lampu"},
                 {"SUBCAT", "LED"},
                 {"LTC", ltc},
                 {"MEZANINE", 1},
                 {"RAK", 0},
                 {"BOOKING", 2},
                 {"ONORDER", onOrder},
                 {"ONSALES", 1},
                 {"MINIMUMQTY", 40},
                 {"PURCHPRICE", 1500.5}})};
}

// The target is passed as text in BUSINESSPHONE, and one case leaves it empty.
Rows ranking(const QString& name, const QString& target, double invoiced, double returned)
{
    return {row({{"FIRSTNAME", name},
                 {"JOBTITLE", "Divisi Kabel"},
                 {"BUSINESSPHONE", target},
                 {"INVAMTBEFORETAX", invoiced},
                 {"TOTRETUR", returned}})};
}

Rows summary(const QString& name, double invoiced, double owing)
{
    return {row({{"FIRSTNAME", name}, {"INVOICEAMOUNT", invoiced}, {"PRIMEOWING", owing}})};
}

Rows detail(const QString& customer, double invoiced, double outstanding)
{
    return {
        row({{"PERSONNAME", customer}, {"INVOICE_SI", invoiced}, {"OUTSTANDING_SI", outstanding}})};
}

// One workbook: the output file name, the layout resource name, and named data sources in the
// order they are bound.
struct Workbook {
    QString file;
    QString layout;
    Sources sources;
};

// Each workbook binds three sources, one per company, under the names given here. The values mix
// large, tiny, zero and fractional numbers.
QList<Workbook> workbooks()
{
    return {
        {"stock.xlsx",
         "printstock",
         {{"krt", stock("KRT", "30-0001", "Kabel NYA 2,5 mm² \"merah\"", 1234567.5, 3)},
          {"soka", stock("SM", "007", "Pipa Ø 20 mm", 0.1, 0)},
          {"kw", stock("KW", "50-0100", "Isolasi; hitam", 99.99, 7)}}},
        {"item-to-buy.xlsx",
         "printitemtobuy",
         {{"StockKRT", itemToBuy(5, 3)},
          {"stockbsm", itemToBuy(2, 0)},
          {"stocktwsp", itemToBuy(0.5, 1)}}},
        {"ranking.xlsx",
         "Printrank",
         {{"Zkrt", ranking("Budi", "150000000", 123456789.25, 1000)},
          {"Zbsm", ranking("Siti Ö", "90000000", 0, 0)},
          {"Ztwsp", ranking("Andi", "", 5e-3, 2.5)}}},
        {"receivables-summary.xlsx",
         "reportsummary",
         {{"piutangKRT", summary("Budi", 2500000.75, 500000)},
          {"piutangBSM", summary("Siti", 0.01, 0)},
          {"piutangTWSP", summary("Andi", 1e9, 999999999.99)}}},
        {"receivables-detail.xlsx",
         "reportdetail",
         {{"piutangKRT", detail("PT Maju, Tbk", 2500000.75, 500000)},
          {"piutangBSM", detail("CV Ömer \"Jaya\"", 0.01, 0)},
          {"piutangTWSP", detail("Toko 88", 1e9, 999999999.99)}}},
    };
}

// Returns an empty string on success, otherwise the first error message from reading the layout,
// preparing the report, writing the JSON or exporting.
QString write(const Workbook& book, const QDir& folder)
{
    QString error;
    const std::optional<ReportLayout> layout =
        ReportLayoutReader::fromResource(book.layout, &error);
    if (!layout)
        return error;
    // Every source is created before any bind, because bind takes addresses and the list must not
    // grow and move its elements afterwards.
    QList<VectorDataSource> sources;
    for (const auto& [name, rows] : book.sources)
        sources.emplace_back(rows);
    ReportEngine engine(*layout);
    for (qsizetype i = 0; i < sources.size(); ++i)
        engine.bind(book.sources[i].first, &sources[i]);
    // The Indonesian locale and a fixed print time make the prepared text identical on every run.
    engine.setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    engine.setPrintTime(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    const std::optional<PreparedReport> report = engine.prepare(&error);
    if (!report)
        return error;
    QJsonArray numbers, texts;
    // Walks every item on every page: numbers go into numbers and non-empty text into texts, so
    // the JSON mirrors the prepared report before export.
    for (const PreparedPage& page : report->pages)
        for (const PreparedItem& item : page.items) {
            if (item.kind == PreparedItem::Kind::Number)
                numbers.append(item.number);
            else if (!item.text.isEmpty())
                texts.append(item.text);
        }
    // The JSON takes the workbook's base name; for example, item-to-buy.xlsx gives
    // item-to-buy.json.
    QFile expected(folder.filePath(QFileInfo(book.file).completeBaseName() + ".json"));
    if (!expected.open(QIODevice::WriteOnly) ||
        expected.write(
            QJsonDocument(QJsonObject{{"numbers", numbers}, {"texts", texts}}).toJson()) < 0)
        return expected.errorString();
    // The exporter's error text, which is empty on success.
    return XlsxExporter().exportToFile(*report, folder.filePath(book.file)).error;
}

} // namespace

int main(int argc, char** argv)
{
    // Text is measured to lay pages out; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument naming an existing folder is required; otherwise the usage line is
    // printed and the exit code is 2.
    if (args.size() != 2 || !QDir(args[1]).exists()) {
        std::fprintf(stderr, "usage: write_workbooks FOLDER\n");
        return 2;
    }
    for (const Workbook& book : workbooks()) {
        // Stops at the first failing workbook with exit code 1; files written before it stay in
        // place.
        if (const QString error = write(book, QDir(args[1])); !error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(book.file), qPrintable(error));
            return 1;
        }
        // Each written file's name is printed for the calling script.
        std::printf("%s\n", qPrintable(book.file));
    }
    return 0;
}
