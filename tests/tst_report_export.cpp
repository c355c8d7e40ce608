/*
 * Exports prepared reports to PDF and to workbook files, then reads the results back with outside
 * tools: pdftotext and pdfinfo for the PDFs, and an openpyxl script that dumps every workbook cell
 * as JSON. stockReport and itemToBuyReport build the reports by binding VectorDataSources to a
 * layout read from resources and calling prepare. exportAs sends a prepared report to PdfExporter
 * or XlsxExporter, so the data-driven tests run the same body once per format. The tests write
 * into the temporary folder held by the test object, except the cancel test, which uses a folder
 * of its own.
 */
#include "report/PdfExporter.h"
#include "report/ReportEngine.h"
#include "report/ReportLayoutReader.h"
#include "report/ReportVectorDataSource.h"
#include "report/XlsxExporter.h"

#include "tests/support/ProcessRun.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace
{

// Indonesian numbers group with dots and use a comma for decimals, so 1234567.5 prints as
// 1.234.567,50 in the PDF lines checked by pdfText.
const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);

// Debian's own interpreter, which has openpyxl; another python3 may come first on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Python run with the workbook path as its only argument. It prints one JSON object that maps each
// cell reference to its value, openpyxl data type, number format, fill colour (empty when the cell
// has no fill), bold flag, font name and horizontal alignment. It also gives a frame string built
// from the initials of the bordered sides in left, top, right, bottom order, so a fully framed
// cell gives "ltrb". Merged ranges come sorted as text and row breaks by id. Dates become ISO text
// because JSON has no date type.
const char* kDumpWorkbook = R"(
import datetime, json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = {}
for row in ws.iter_rows():
    for c in row:
        value = c.value
        if isinstance(value, (datetime.datetime, datetime.date)):
            value = value.isoformat()
        cells[c.coordinate] = {"value": value, "type": c.data_type, "format": c.number_format,
            "fill": str(c.fill.fgColor.rgb) if c.fill.fill_type else "",
            "bold": bool(c.font.b), "font": c.font.name, "align": c.alignment.horizontal or "",
            "frame": "".join(side[0] for side in ("left", "top", "right", "bottom")
                             if getattr(c.border, side).style)}
print(json.dumps({"cells": cells, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "breaks": [b.id for b in ws.row_breaks.brk]}))
)";

// Builds one record for a VectorDataSource from key/value pairs; a key given twice keeps its last
// value, because insert replaces.
QVariantMap row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap out;
    for (const auto& [key, value] : values)
        out.insert(key, value);
    return out;
}

// The per-company columns take the suffix, so suffix "KRT" gives LTC_KRT, ONPO_KRT and so on. The
// purchase price is half the unit price, and the fixed quantities 2, 0, 1 and 12 are what the PDF
// line checks expect.
QVariantMap stockRow(const QString& item, const QString& suffix, double price, int ltc)
{
    return row({{"ITEMNO", item},
                {"ITEMDESCRIPTION", "Kabel " + item},
                {"UNITPRICE", price},
                {"PURCHPRICE", price / 2},
                {"LTC_" + suffix, ltc},
                {"MEZANINE_" + suffix, 2},
                {"RAK_" + suffix, 0},
                {"BOOKING_" + suffix, 1},
                {"ONPO_" + suffix, 12}});
}

// printstock over one row per company, or `count` rows of company A.
PreparedReport stockReport(const QString& layoutName, int count = 1)
{
    QList<QVariantMap> rows;
    // Item numbers are zero-padded to three digits, and price and LTC rise with the index: i = 0
    // gives K-001 at 1234567.5 with LTC 0, and i = 35 gives K-036.
    for (int i = 0; i < count; ++i)
        rows << stockRow(QStringLiteral("K-%1").arg(i + 1, 3, 10, QLatin1Char('0')), "KRT",
                         1234567.5 + i, i);
    VectorDataSource krt(rows);
    VectorDataSource soka({stockRow("S-001", "SM", 250, 7)});
    VectorDataSource kw({stockRow("W-001", "KW", 99.99, 3)});
    QString error;
    // A layout that fails to load, or a prepare that fails, aborts the whole run with the reported
    // error, since no test here can go on without a report.
    const std::optional<ReportLayout> layout = ReportLayoutReader::fromResource(layoutName, &error);
    if (!layout)
        qFatal("%s", qPrintable(error));
    ReportEngine engine(*layout);
    engine.bind("krt", &krt);
    engine.bind("soka", &soka);
    engine.bind("kw", &kw);
    // This locale is what turns the money into the 1.234.567,50 form that pdfText checks.
    engine.setLocale(kIndonesian);
    const std::optional<PreparedReport> report = engine.prepare(&error);
    if (!report)
        qFatal("%s", qPrintable(error));
    return *report;
}

PreparedReport itemToBuyReport()
{
    // One record for the first company and two empty sources for the others; the workbook test
    // expects the value 10 under the Item to Buy heading from these figures.
    VectorDataSource a({row({{"ITEMNO", "I1"},
                             {"ITEMDESCRIPTION", "Lampu"},
                             {"StockReminder", -10},
                             {"MINIMUMQTY", 10},
                             {"PURCHPRICE", 1500.5}})});
    VectorDataSource b, c; // neither company has the item
    QString error;
    ReportEngine engine(*ReportLayoutReader::fromResource("printitemtobuy", &error));
    engine.bind("StockKRT", &a);
    engine.bind("stockbsm", &b);
    engine.bind("stocktwsp", &c);
    return *engine.prepare(&error);
}

// Runs the dump script and parses its stdout; if Python or openpyxl fails, the output is not JSON
// and the result is an empty object, so the lookups that follow compare against empty values.
QJsonObject workbook(const QString& fileName)
{
    const QString out = outputOf(kPython, {"-c", kDumpWorkbook, fileName});
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

// Returns the first cell, in QJsonObject key order (sorted as text, so "A10" comes before "A2"),
// whose value equals `value`, and writes its reference to `ref` when one is given. With no match
// it returns an empty object, whose fields read as empty strings.
QJsonObject cellWith(const QJsonObject& book, const QJsonValue& value, QString* ref = nullptr)
{
    const QJsonObject cells = book.value("cells").toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value().toObject().value("value") == value) {
            if (ref)
                *ref = it.key();
            return it.value().toObject();
        }
    return {};
}

enum class Format { Pdf, Xlsx };

// Sends the call to the exporter for the format, so each data-driven test runs one body per
// format; an empty ReportProgress is the default callback.
ReportExportResult exportAs(Format format, const PreparedReport& report, const QString& fileName,
                            const ReportProgress& progress = {})
{
    return format == Format::Pdf ? PdfExporter().exportToFile(report, fileName, progress)
                                 : XlsxExporter().exportToFile(report, fileName, progress);
}

} // namespace

// Registers Format with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Format)

class TestReportExport : public QObject
{
    Q_OBJECT
private slots:
    // Every test but the cancel test writes into m_dir, so an unusable temporary folder stops the
    // run at the start.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The stock list as PDF: title, money in the regional format, each company's "DB".
    void pdfText()
    {
        const QString file = m_dir.filePath("stock.pdf");
        const ReportExportResult result = exportAs(Format::Pdf, stockReport("printstock"), file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The -layout flag keeps each report row on one text line, and "-" sends the text to
        // stdout.
        const QStringList lines = outputOf("pdftotext", {"-layout", file, "-"}).split('\n');

        // Gives the first line that contains `text`, with runs of spaces collapsed so that column
        // gaps do not matter; an empty string means no line matched.
        auto lineWith = [&lines](const QString& text) {
            for (const QString& line : lines)
                if (line.contains(text))
                    return line.simplified();
            return QString();
        };
        QVERIFY(!lineWith("Stock Vora Integrasi").isEmpty());
        QCOMPARE(lineWith("Kode Barang"),
                 "Kode Barang Deskripsi Barang Harga LTC Mezanine Rak Dediz Booking On Order DB");
        QCOMPARE(lineWith("K-001"), "K-001 Kabel K-001 1.234.567,50 0 2 0 1 12 KRT");
        QCOMPARE(lineWith("S-001"), "S-001 Kabel S-001 250,00 7 2 0 1 12 SOKA");
        QCOMPARE(lineWith("W-001"), "W-001 Kabel W-001 99,99 3 2 0 1 12 TWSP");
        QVERIFY(!lineWith("Akhir Laporan").isEmpty());
    }

    // Expected first-page size per layout in millimetres, width before height.
    void pdfPageSize_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QSizeF>("millimetres");

        QTest::newRow("printstock") << "printstock" << QSizeF(231, 210);
        QTest::newRow("printhppalldb") << "printhppalldb" << QSizeF(271, 210);
        QTest::newRow("printitemtobuy") << "printitemtobuy" << QSizeF(335, 297);
    }

    void pdfPageSize()
    {
        QFETCH(QString, layout);
        QFETCH(QSizeF, millimetres);

        const QString file = m_dir.filePath(layout + ".pdf");
        // The item-to-buy layout needs its own data sets; the other layouts take the stock
        // sources.
        const PreparedReport report =
            layout == "printitemtobuy" ? itemToBuyReport() : stockReport(layout);
        QVERIFY(exportAs(Format::Pdf, report, file).ok());
        const QString info = outputOf("pdfinfo", {file});
        // pdfinfo prints the page size in points, for example "Page size: 654.8 x 595.3 pts".
        const QRegularExpressionMatch size =
            QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // Points to millimetres uses 72 points and 25.4 mm per inch, so 654.8 pt is 231 mm; the
        // half-millimetre tolerance absorbs pdfinfo's rounding.
        QVERIFY(std::abs(size.captured(1).toDouble() * 25.4 / 72 - millimetres.width()) < 0.5);
        QVERIFY(std::abs(size.captured(2).toDouble() * 25.4 / 72 - millimetres.height()) < 0.5);
    }

    // The stock list as a workbook: numbers as numbers with their format, the layout's fills,
    // the title merged over the columns, a page break where the second page starts.
    void workbookLayout()
    {
        const QString file = m_dir.filePath("stock.xlsx");
        // Forty rows push the data past the first page, so the sheet gets a row break.
        const ReportExportResult result =
            exportAs(Format::Xlsx, stockReport("printstock", 40), file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QJsonObject book = workbook(file);
        const QJsonObject cells = book.value("cells").toObject();

        // 1234567.5 is the first row's unit price; finding it as a number of type "n" shows it was
        // written as a number with a format, not as formatted text.
        const QJsonObject money = cellWith(book, 1234567.5);
        QCOMPARE(money.value("type").toString(), "n");
        QCOMPARE(money.value("format").toString(), "#,##0.00");
        QCOMPARE(money.value("align").toString(), "right");
        QCOMPARE(money.value("frame").toString(), "ltrb");
        // An integer quantity such as 12 keeps the General format instead of the money format.
        QCOMPARE(cellWith(book, 12).value("format").toString(), "General");

        QString ref;
        const QJsonObject title = cellWith(book, "Stock Vora Integrasi", &ref);
        QVERIFY(title.value("bold").toBool());
        QCOMPARE(title.value("font").toString(), "Arial");
        QCOMPARE(ref, "A1");
        // The title must sit in A1 and be merged across the nine report columns, A to I.
        QVERIFY(book.value("merged").toArray().contains("A1:I1"));
        for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) {
            const QJsonObject heading = cells.value(QLatin1String(column) + "2").toObject();
            QCOMPARE(heading.value("fill").toString(), "FFCCF4FF");
            QCOMPARE(heading.value("frame").toString(), "ltrb");
        }
        QCOMPARE(cells.value("A2").toObject().value("value").toString(), "Kode Barang");
        QCOMPARE(cells.value("I2").toObject().value("value").toString(), "DB");
        QCOMPARE(cellWith(book, "*** Akhir Laporan Stock ***").value("fill").toString(),
                 "FFD8D8D8");
        // 36 rows fill page 1 after title and headings; row 38 opens page 2.
        QCOMPARE(book.value("breaks").toArray(), QJsonArray({37}));
        // Data starts on row 3 under the title and headings, so row 38 holds K-036, the item built
        // with index 35, and break id 37 marks the last row of page 1.
        QCOMPARE(cells.value("A38").toObject().value("value").toString(), "K-036");
    }

    void workbookItemToBuy()
    {
        const QString file = m_dir.filePath("itemtobuy.xlsx");
        QVERIFY(exportAs(Format::Xlsx, itemToBuyReport(), file).ok());
        const QJsonObject book = workbook(file);
        QCOMPARE(cellWith(book, "Reminder Item to Buy").value("fill").toString(), "FFDCFFFF");
        QString ref;
        QCOMPARE(cellWith(book, "Item to Buy", &ref).value("fill").toString(), "FFD8D8D8");
        // The value sits right under its heading.
        const QString below = ref.left(1) + QString::number(ref.mid(1).toInt() + 1);
        const QJsonObject buy = book.value("cells").toObject().value(below).toObject();
        QCOMPARE(buy.value("value").toDouble(), 10.0);
        QCOMPARE(buy.value("fill").toString(), "FFFFFF00");
        // The frame string lists left, top and bottom, so this cell has no right border.
        QCOMPARE(buy.value("frame").toString(), "ltb");
    }

    // Values a worksheet cannot take as they are: NaN and infinity, over-long and control text.
    void workbookAwkwardValues()
    {
        // An inline layout with one data band of five cells side by side, one per field, so the
        // fields land in A1 to E1; A carries a money format, and A and B a full frame.
        const QByteArray json =
            R"({"name": "odd", "page": {"width": 200, "height": 100, "margins": 10},
          "bands": [{"type": "data", "dataSet": "d", "height": 5, "cells": [
            {"left": 0, "width": 30, "text": "[d.A]", "format": "%2.2n", "frame": "all"},
            {"left": 30, "width": 30, "text": "[d.B]", "frame": "all"},
            {"left": 60, "width": 30, "text": "[d.C]"},
            {"left": 90, "width": 30, "text": "[d.DAY]"},
            {"left": 120, "width": 30, "text": "[d.E]"}]}]})";
        // NaN and infinity, which a worksheet number cannot hold; 40000 characters plus a BEL; a
        // date; and text with control characters around a tab. The E literal is split after each
        // hex escape because an escape takes every following hex digit: written as one, "\x01b"
        // would become the single character 0x1b.
        VectorDataSource d({row({{"A", std::numeric_limits<double>::quiet_NaN()},
                                 {"B", std::numeric_limits<double>::infinity()},
                                 {"C", QString(40000, 'x') + QChar(0x7)},
                                 {"DAY", QDate(2026, 3, 5)},
                                 {"E", QStringLiteral("a\x01"
                                                      "b\x1f"
                                                      "c\td")}})});
        ReportEngine engine(*ReportLayoutReader::fromJson(json));
        engine.bind("d", &d);
        const QString file = m_dir.filePath("odd.xlsx");
        const ReportExportResult result = exportAs(Format::Xlsx, *engine.prepare(), file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QJsonObject cells = workbook(file).value("cells").toObject();
        QVERIFY2(!cells.isEmpty(), "the workbook does not open");
        // NaN and infinity come back as empty cells that still keep their frame.
        for (const char* blank : {"A1", "B1"}) {
            QVERIFY2(cells.value(blank).toObject().value("value").isNull(), blank);
            QCOMPARE(cells.value(blank).toObject().value("frame").toString(), "ltrb");
        }
        // Over-long text is cut to 32767 characters, the most a worksheet cell holds, and the
        // trailing BEL is lost with the cut.
        QCOMPARE(cells.value("C1").toObject().value("value").toString(), QString(32767, 'x'));
        // Control characters other than the tab are dropped, so only "abc\td" remains.
        QCOMPARE(cells.value("E1").toObject().value("value").toString(), "abc\td");
        // The date is stored as a date value with a day/month/year format; openpyxl reads it back
        // as a datetime at midnight.
        QCOMPARE(cells.value("D1").toObject().value("value").toString(), "2026-03-05T00:00:00");
        QCOMPARE(cells.value("D1").toObject().value("format").toString(), "dd/mm/yyyy");
    }

    void unwritableFolder_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("pdf") << Format::Pdf;
        QTest::newRow("xlsx") << Format::Xlsx;
    }

    // The folder is a plain file (a permission would not stop root): the error names the file.
    void unwritableFolder()
    {
        QFETCH(Format, format);
        // A regular file named plain sits where the output folder would be, so creating
        // plain/out.file fails even for root.
        QFile plain(m_dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString file = m_dir.filePath("plain/out.file");
        const ReportExportResult result = exportAs(format, stockReport("printstock"), file);
        QCOMPARE(result.status, ReportExportResult::Status::Failed);
        // The error must name the target path with the platform's separators.
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(file)), qPrintable(result.error));
    }

    // The same two rows, one per format.
    void cancelLeavesNoFile_data() { unwritableFolder_data(); }

    void cancelLeavesNoFile()
    {
        QFETCH(Format, format);
        // A folder of its own, so the emptiness check below sees only what this export left
        // behind, hidden temporary files included.
        QTemporaryDir dir;
        const QString file = dir.filePath("cancelled.out");
        qint64 calls = 0;
        // The callback refuses only when it sees 2 of 3; the test expects exactly two progress
        // calls, which means the exporter asks nothing more once it has been refused.
        const ReportExportResult result = exportAs(format, stockReport("printstock", 100), file,
                                                   [&calls](qint64 done, qint64 total) {
                                                       ++calls;
                                                       return !(done == 2 && total == 3);
                                                   });
        QCOMPARE(result.status, ReportExportResult::Status::Cancelled);
        QCOMPARE(calls, 2);
        // After a cancel, neither the output file nor any temporary file may remain.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void replacesExistingFile_data() { unwritableFolder_data(); }

    void replacesExistingFile()
    {
        QFETCH(Format, format);
        const QString file = m_dir.filePath("existing.out");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is larger than any export here, so a smaller size afterwards shows it was
        // replaced, not overwritten in place.
        old.write(QByteArray(100000, 'z'));
        old.close();
        QVERIFY(exportAs(format, stockReport("printstock"), file).ok());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // A PDF starts with "%PDF", and an xlsx file is a zip archive starting with "PK".
        QCOMPARE(old.read(2), format == Format::Pdf ? QByteArray("%P") : QByteArray("PK"));
        QVERIFY(old.size() < 100000);
    }

private:
    // Output folder shared by the tests; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
