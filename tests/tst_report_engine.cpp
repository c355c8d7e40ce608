/*
 * Tests the report engine end to end: each case reads a layout from JSON or a named resource,
 * binds in-memory data sets by name, prepares the report and checks the prepared items directly or
 * through the fake viewer's collected texts. The cases cover cell expressions and formats, groups
 * and sums, master-detail re-reads, page breaks, hidden rows, layout errors and text search. A
 * registered converter lets the engine read a custom money type as a number. Data sets and the
 * engine live on the stack in each case, so binding passes plain pointers that must outlive
 * prepare().
 */
#include "firebird/Decimal.h"
#include "report/ReportEngine.h"
#include "report/ReportFormat.h"
#include "report/ReportLayoutReader.h"
#include "report/ReportVectorDataSource.h"
#include "tests/support/FakeReportViewer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>

namespace
{

// Grouping with commas and a point for decimals; most cell and sum cases expect this style.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// Grouping with points and a comma for decimals, as the Indonesian format rows expect.
const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);

// A money type of its own, as the data layer's exact decimals reach the engine.
struct Cents {
    // Hundredths of a unit: the converter divides by 100.0, so -1234567 reads as -12345.67.
    qint64 value = 0;
};

// Reads a layout that a case builds in code. A faulty one ends the whole run through qFatal rather
// than failing one case, because such a layout is a bug in the test itself.
ReportLayout layoutFrom(const QByteArray& json)
{
    QString error;
    const std::optional<ReportLayout> layout = ReportLayoutReader::fromJson(json, &error);
    if (!layout)
        qFatal("layout: %s", qPrintable(error));
    return *layout;
}

// One data band over "krt" with a single cell, on a roomy page.
QByteArray oneCellLayout(const QString& text, const QString& format)
{
    // The cell spans 100 of the 180 mm between the margins, wide enough that its text never has to
    // wrap.
    const QJsonObject cell{{"left", 0}, {"width", 100}, {"text", text}, {"format", format}};
    const QJsonObject band{
        {"type", "data"}, {"dataSet", "krt"}, {"height", 5}, {"cells", QJsonArray{cell}}};
    const QJsonObject layout{
        {"name", "cell"},
        {"page", QJsonObject{{"width", 200}, {"height", 100}, {"margins", 10}}},
        {"bands", QJsonArray{band}}};
    return QJsonDocument(layout).toJson();
}

// Keeps the order the pairs are given in. Because QVariantMap::insert replaces, a repeated key
// keeps its last value.
QVariantMap row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap out;
    for (const auto& [key, value] : values)
        out.insert(key, value);
    return out;
}

// Rows with fixed column positions, as a query holds them; every first() reverses the
// columns, as a query opened again with another statement may.
class ColumnsSource : public ReportDataSource
{
public:
    // Names and rows are parallel by position: row element i holds the value of column m_names[i].
    ColumnsSource(QStringList names, QList<QVariantList> rows)
        : m_names(std::move(names)), m_rows(std::move(rows))
    {
    }

    // Only the second and later opens reverse the columns. After two opens the order is back to
    // the start, so a reader that cached positions from an earlier open would be right or wrong by
    // turns.
    void first() override
    {
        if (m_opened++ > 0) {
            std::reverse(m_names.begin(), m_names.end());
            for (QVariantList& r : m_rows)
                std::reverse(r.begin(), r.end());
        }
        m_row = 0;
    }
    bool eof() const override { return m_row >= m_rows.size(); }
    void next() override { ++m_row; }
    // Looks the name up again on every call, so the value follows the column to its current place.
    QVariant value(const QString& field) const override { return valueAt(fieldPosition(field)); }
    bool hasField(const QString& field) const override { return fieldPosition(field) >= 0; }
    int fieldPosition(const QString& field) const override
    {
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(field, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    QVariant valueAt(int position) const override
    {
        // QList::value returns an invalid QVariant for any position out of range, including -1
        // from an unknown name. Past the last row the result is invalid too.
        return eof() ? QVariant() : m_rows.at(m_row).value(position);
    }

private:
    QStringList m_names;
    QList<QVariantList> m_rows;
    qsizetype m_row = 0;
    // Counts calls to first(). Only the zero test matters, which separates the first open from
    // every later one.
    int m_opened = 0;
};

// Like layoutFrom, a prepare failure aborts the run through qFatal. This keeps the callers free of
// optional checks.
PreparedReport prepared(ReportEngine& engine)
{
    QString error;
    std::optional<PreparedReport> report = engine.prepare(&error);
    if (!report)
        qFatal("prepare: %s", qPrintable(error));
    return *report;
}

} // namespace

// Lets QVariant::fromValue wrap Cents, which the rows below and the converter need.
Q_DECLARE_METATYPE(Cents)

class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The engine can then read CENTS values as doubles through QVariant. Registering once in
        // initTestCase covers every case that follows.
        QMetaType::registerConverter<Cents, double>([](const Cents& c) { return c.value / 100.0; });
    }

    // Fields, expressions, formats and the print time as a cell shows them.
    void cellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text field") << "[krt.NAME]"
                                    << ""
                                    << "Ani";
        QTest::newRow("literal around a field") << "Sales Name : [krt.NAME]"
                                                << ""
                                                << "Sales Name : Ani";
        // The layout writes qty in lower case while the row stores QTY, so field lookup ignores
        // case: 3 * 2 = 6.
        QTest::newRow("field name in any case") << "[krt.qty * 2]"
                                                << ""
                                                << "6";
        QTest::newRow("money format") << "[krt.PRICE]"
                                      << "%2.2n"
                                      << "1,234,567.50";
        // 1234567.5 / 100000 = 12.345675. With %g all six decimals come out and nothing is
        // grouped.
        QTest::newRow("general format") << "[krt.PRICE / 100000]"
                                        << "%g"
                                        << "12.345675";
        // Unary minus binds tightest and multiplication comes before addition: -3 + 20 - 2 = 15.
        QTest::newRow("precedence") << "[-krt.QTY + 10 * 2 - (1 + 1)]"
                                    << ""
                                    << "15";
        // A null field counts as 0 in arithmetic, so the cell shows 1. The next row shows that a
        // null on its own prints nothing.
        QTest::newRow("null counts as 0") << "[krt.NOTHING + 1]"
                                          << "%g"
                                          << "1";
        QTest::newRow("null alone shows nothing") << "[krt.NOTHING]"
                                                  << "%g"
                                                  << "";
        QTest::newRow("unknown field counts as 0") << "[krt.NOSUCH + 2]"
                                                   << ""
                                                   << "2";
        // Dividing by zero gives no value, so the cell shows nothing rather than an infinity or an
        // error text.
        QTest::newRow("division by zero shows nothing") << "[krt.QTY / 0]"
                                                        << "%g"
                                                        << "";
        QTest::newRow("texts join") << "[krt.NAME + ' ' + krt.NAME]"
                                    << ""
                                    << "Ani Ani";
        QTest::newRow("number in text") << "Qty [krt.PRICE]"
                                        << "%2.2n"
                                        << "Qty 1,234,567.50";
        // Only the converter registered in initTestCase makes this a number: -1234567 / 100 =
        // -12345.67. The sum below doubles it to -24691.34.
        QTest::newRow("registered number type") << "[krt.CENTS]"
                                                << "%2.2n"
                                                << "-12,345.67";
        QTest::newRow("sum of registered type") << "[krt.CENTS + krt.CENTS]"
                                                << "%2.2n"
                                                << "-24,691.34";
        QTest::newRow("database decimal") << "[krt.EXACT]"
                                          << "%2.2n"
                                          << "-12,345.67";
        // The Decimal holds -1234567 with 2 places, that is -12345.67. Doubled that is -24691.34,
        // and less QTY's 3 it is -24694.34.
        QTest::newRow("database decimal in arithmetic") << "[krt.EXACT * 2 - krt.QTY]"
                                                        << "%2.2n"
                                                        << "-24,694.34";
        QTest::newRow("date field") << "[krt.DAY]"
                                    << ""
                                    << "05/03/2026";
        QTest::newRow("date with own format") << "[krt.DAY]"
                                              << "yyyy-MM-dd"
                                              << "2026-03-05";
        QTest::newRow("print date and time") << "[Date] - [Time]"
                                             << ""
                                             << "01/02/2026 - 14:07:09";
        // A doubled opening bracket stands for one literal bracket, so no expression is read.
        QTest::newRow("escaped bracket") << "[[x]"
                                         << ""
                                         << "[x]";
    }

    void cellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);

        // One row holds every field the cases read. NOTHING is a null value, while NOSUCH is
        // absent, so the engine meets both kinds of missing value.
        VectorDataSource krt({row({{"NAME", "Ani"},
                                   {"QTY", 3},
                                   {"PRICE", 1234567.5},
                                   {"NOTHING", QVariant()},
                                   {"CENTS", QVariant::fromValue(Cents{-1234567})},
                                   {"EXACT", QVariant::fromValue(Decimal{-1234567, 2})},
                                   {"DAY", QDate(2026, 3, 5)}})});
        ReportEngine engine(layoutFrom(oneCellLayout(text, format)));
        // The layout uses "krt" but the binding uses "KRT", so data set names match without regard
        // to case.
        engine.bind("KRT", &krt);
        engine.setLocale(kEnglish);
        // Sets a fixed print time, which keeps the [Date] and [Time] row stable from run to run.
        engine.setPrintTime(QDateTime(QDate(2026, 2, 1), QTime(14, 7, 9)));
        const PreparedReport report = prepared(engine);
        const QList<PreparedItem>& items = report.pages.at(0).items;
        // A cell that shows nothing may leave no item at all, so an empty item list is read as
        // empty text.
        QCOMPARE(items.isEmpty() ? QString() : report.itemText(items.first()), expected);
    }

    // The display format and the workbook's number format that goes with it.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("workbook");

        // The display text follows the locale, but the workbook format is the same for every
        // locale. The decimals come from the digit after the point in %2.2n.
        QTest::newRow("money, Indonesian") << "%2.2n" << 1234567.5 << kIndonesian << "1.234.567,50"
                                           << "#,##0.00";
        QTest::newRow("money, negative") << "%2.2n" << -0.5 << kEnglish << "-0.50"
                                         << "#,##0.00";
        QTest::newRow("general") << "%g" << 10.0 << kEnglish << "10"
                                 << "General";
        QTest::newRow("general, fraction") << "%g" << 2.5 << kIndonesian << "2,5"
                                           << "General";
        QTest::newRow("no format") << "" << 2.5 << kEnglish << "2.5"
                                   << "General";
        // %.0n asks for no decimals, so both the text and the workbook format drop the fraction.
        QTest::newRow("whole money") << "%.0n" << 1500000.0 << kEnglish << "1,500,000"
                                     << "#,##0";
        // Literal text around the placeholder passes into the workbook format as a quoted string
        // before the number pattern.
        QTest::newRow("text around") << "Rp %2.2n" << 5.0 << kEnglish << "Rp 5.00"
                                     << "\"Rp \"#,##0.00";
    }

    void formats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QString, workbook);

        // Each format is checked apart from any report, so the two results depend only on the
        // format text and the locale.
        const ReportFormat f(format);
        QCOMPARE(f.number(value, locale), text);
        QCOMPARE(f.workbookNumberFormat(), workbook);
    }

    // Groups break on a field's change, footers show their group's last row and sum only
    // their group, and the summary adds sums over two bands.
    void groupsAndSums()
    {
        // The footer's SUM names the band it adds up, krtRows. The summary adds sums over two
        // separate bands.
        const QByteArray json =
            R"({"name": "grouped", "page": {"width": 200, "height": 297, "margins": 10},
          "bands": [
            {"type": "title", "height": 10, "cells": [{"left": 0, "width": 180, "text": "Outstanding"}]},
            {"type": "data", "dataSet": "krt", "name": "krtRows", "height": 5,
             "groups": [{"condition": "krt.SALESMANNAME",
                "header": {"height": 5, "cells": [{"left": 0, "width": 180, "text": "Sales Name : [krt.SALESMANNAME]"}]},
                "footer": {"height": 5, "cells": [
                    {"left": 0, "width": 100, "text": "Total Outstanding [krt.SALESMANNAME]"},
                    {"left": 100, "width": 80, "text": "[SUM(krt.OWING, krtRows)]", "format": "%2.2n"}]}}],
             "cells": [{"left": 0, "width": 100, "text": "[krt.PERSONNAME]"},
                       {"left": 100, "width": 80, "text": "[krt.OWING]", "format": "%2.2n"}]},
            {"type": "data", "dataSet": "bsm", "name": "bsmRows", "height": 5,
             "cells": [{"left": 0, "width": 100, "text": "[bsm.PERSONNAME]"},
                       {"left": 100, "width": 80, "text": "[bsm.OWING]", "format": "%2.2n"}]},
            {"type": "summary", "height": 5, "cells": [
                {"left": 0, "width": 100, "text": "TOTAL"},
                {"left": 100, "width": 80, "text": "[SUM(krt.OWING, krtRows) + SUM(bsm.OWING, bsmRows)]", "format": "%2.2n"}]}]})";
        // The rows are not sorted by salesman, so Ani comes back after Budi. Groups break whenever
        // the field changes, giving Ani two groups, and C4's null OWING leaves its own group with
        // a sum of 0.
        VectorDataSource krt(
            {row({{"SALESMANNAME", "Ani"}, {"PERSONNAME", "C1"}, {"OWING", 100.5}}),
             row({{"SALESMANNAME", "Ani"}, {"PERSONNAME", "C2"}, {"OWING", 200}}),
             row({{"SALESMANNAME", "Budi"}, {"PERSONNAME", "C3"}, {"OWING", 50}}),
             row({{"SALESMANNAME", "Ani"}, {"PERSONNAME", "C4"}, {"OWING", QVariant()}})});
        VectorDataSource bsm(
            {row({{"PERSONNAME", "D1"}, {"OWING", QVariant::fromValue(Cents{100000})}})});
        ReportEngine engine(layoutFrom(json));
        engine.bind("krt", &krt);
        engine.bind("bsm", &bsm);
        engine.setLocale(kEnglish);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));

        // Per group: 100.5 + 200 = 300.50, then 50, then 0 for the null. The bsm row's Cents
        // 100000 is 1,000.00. The grand total is 350.5 + 1000 = 1,350.50. C4 has no amount line
        // because a null alone shows nothing.
        const QStringList expected = {"Outstanding",
                                      "Sales Name : Ani",
                                      "C1",
                                      "100.50",
                                      "C2",
                                      "200.00",
                                      "Total Outstanding Ani",
                                      "300.50",
                                      "Sales Name : Budi",
                                      "C3",
                                      "50.00",
                                      "Total Outstanding Budi",
                                      "50.00",
                                      "Sales Name : Ani",
                                      "C4",
                                      "Total Outstanding Ani",
                                      "0.00",
                                      "D1",
                                      "1,000.00",
                                      "TOTAL",
                                      "1,350.50"};
        QCOMPARE(viewer.texts(), expected);
        // Every data set was read to its end.
        QVERIFY(krt.eof());
        // Also shows that every data set was read to its end.
        QVERIFY(bsm.eof());
    }

    // Detail rows read again for each master row find their fields wherever the columns now
    // stand.
    void detailColumnsMove()
    {
        // The master band lists "d" as a detail, so the detail set is opened again for each master
        // row.
        const QByteArray json =
            R"({"name": "moving", "page": {"width": 200, "height": 100, "margins": 10},
          "bands": [
            {"type": "data", "dataSet": "m", "details": ["d"], "height": 5,
             "cells": [{"left": 0, "width": 20, "text": "[m.N]"},
                       {"left": 20, "width": 20, "text": "[d.A]"},
                       {"left": 40, "width": 20, "text": "[d.B]"}]}]})";
        VectorDataSource master({row({{"N", "m1"}}), row({{"N", "m2"}}), row({{"N", "m3"}})});
        // A single detail row. Every reopen reverses its columns, so "A" sits at position 0, 1, 0
        // across the three master rows.
        ColumnsSource detail({"A", "B"}, {{"a", "b"}});
        ReportEngine engine(layoutFrom(json));
        engine.bind("m", &master);
        engine.bind("d", &detail);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));
        // Each master row shows "a" then "b" no matter where the columns stand, which means the
        // engine looks positions up after each reopen.
        QCOMPARE(viewer.texts(), QStringList({"m1", "a", "b", "m2", "a", "b", "m3", "a", "b"}));
    }

    // One day in many rows, shown in two formats: each cell keeps its own format.
    void repeatedDays()
    {
        // Two cells read the same field. The second has its own date format, the first uses the
        // default.
        const QByteArray json =
            R"({"name": "days", "page": {"width": 200, "height": 100, "margins": 10},
          "bands": [
            {"type": "data", "dataSet": "krt", "height": 5,
             "cells": [{"left": 0, "width": 40, "text": "[krt.DAY]"},
                       {"left": 40, "width": 40, "text": "[krt.DAY]", "format": "yyyy-MM-dd"}]}]})";
        const QDate first(2026, 3, 5), second(2026, 3, 6);
        VectorDataSource krt(
            {row({{"DAY", first}}), row({{"DAY", second}}), row({{"DAY", first}})});
        ReportEngine engine(layoutFrom(json));
        engine.bind("krt", &krt);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));
        // Repeated days must not leak one cell's text into the other. Both cells keep their own
        // format on every row, including the third row, which repeats the first day.
        QCOMPARE(viewer.texts(), QStringList({"05/03/2026", "2026-03-05", "06/03/2026",
                                              "2026-03-06", "05/03/2026", "2026-03-05"}));
        // Every item here is a date, so the Date kind is checked across the whole page.
        for (const PreparedItem& item : viewer.last().pages.at(0).items) {
            QCOMPARE(item.kind, PreparedItem::Kind::Date);
            // Both texts of the first day contain "05" and neither text of the second day does.
            // That choice maps each item to its expected number, and the second day's number is
            // one higher.
            QCOMPARE(item.number, item.text.contains("05") ? 46086.0 : 46087.0);
        }
    }

    // A band that does not fit in what is left of the page starts the next page.
    void bandMovesToNextPage()
    {
        // Page height 50 less 10 mm margins at top and bottom leaves room from 10 to 40 mm.
        const QByteArray json =
            R"({"name": "pages", "page": {"width": 100, "height": 50, "margins": 10},
          "bands": [
            {"type": "title", "height": 10, "cells": [{"left": 0, "width": 80, "text": "T"}]},
            {"type": "data", "dataSet": "krt", "height": 7,
             "cells": [{"left": 0, "width": 80, "text": "[krt.N]"}]},
            {"type": "summary", "height": 12, "cells": [{"left": 0, "width": 80, "text": "End"}]}]})";
        VectorDataSource krt({row({{"N", "r1"}}), row({{"N", "r2"}}), row({{"N", "r3"}}),
                              row({{"N", "r4"}}), row({{"N", "r5"}}), row({{"N", "r6"}})});
        ReportEngine engine(layoutFrom(json));
        engine.bind("krt", &krt);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));
        const PreparedReport& report = viewer.last();

        // 30 mm of room: the title and two rows, then four rows, then the summary alone.
        QCOMPARE(report.pageCount(), 3);
        // The title and two rows fill 10 + 7 + 7 = 24 mm. A third row would need 31 mm, more than
        // the 30 mm of room, so it moves to the next page.
        QCOMPARE(viewer.texts(0), QStringList({"T", "r1", "r2"}));
        QCOMPARE(viewer.texts(1), QStringList({"r3", "r4", "r5", "r6"}));
        QCOMPARE(viewer.texts(2), QStringList({"End"}));
        // Four rows take 28 mm. The 12 mm summary would bring that to 40 mm and no longer fits, so
        // it starts page three. Each new page begins at the 10 mm top margin.
        QCOMPARE(report.pages.at(1).items.first().top, 10.0f);
        // No item on any page may reach below the bottom margin at 40 mm.
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& item : page.items)
                QVERIFY2(item.top + item.height <= 40.0f, qPrintable(report.itemText(item)));
    }

    // A row whose rule hides it shows nothing but keeps its place.
    void hiddenRowKeepsItsHeight()
    {
        // The frame and the fill on the cells mean a hidden row has styling of its own that must
        // also not show.
        const QByteArray json =
            R"({"name": "hidden", "page": {"width": 100, "height": 100, "margins": 10},
          "bands": [
            {"type": "data", "dataSet": "krt", "name": "rows", "height": 5, "hideWhen": "krt.QTY > 5",
             "cells": [{"left": 0, "width": 40, "text": "[krt.N]", "frame": "LTRB"},
                       {"left": 40, "width": 40, "text": "[krt.QTY]", "fill": "#FFFF00"}]},
            {"type": "summary", "height": 5, "cells": [{"left": 0, "width": 80, "text": "[SUM(krt.QTY, rows)]"}]}]})";
        // Only row "b" has QTY above 5, so only that row is hidden.
        VectorDataSource krt({row({{"N", "a"}, {"QTY", 1}}), row({{"N", "b"}, {"QTY", 9}}),
                              row({{"N", "c"}, {"QTY", 2}})});
        ReportEngine engine(layoutFrom(json));
        engine.bind("krt", &krt);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));
        const QList<PreparedItem>& items = viewer.last().pages.at(0).items;

        // The hidden row still counts toward the sum: 1 + 9 + 2 = 12.
        QCOMPARE(viewer.texts(), QStringList({"a", "1", "c", "2", "12"}));
        // The index checks assume that the hidden row adds no items, so item 2 is row "c"'s first
        // cell.
        QCOMPARE(items.at(0).top, 10.0f);
        QCOMPARE(items.at(2).top, 20.0f); // row "b" keeps 15 to 20
        // The summary follows the three 5 mm rows from 10 mm on, so it starts at 25.
        QCOMPARE(items.at(4).top, 25.0f);
    }

    // The item-to-buy layout: details re-read per master row, missing detail rows and empty
    // quantities count as 0, and a row whose group stock covers the shortfall is blank.
    void itemToBuy()
    {
        // Reads the layout from the application's resources, so this case tests the layout as
        // shipped.
        QString error;
        const std::optional<ReportLayout> layout =
            ReportLayoutReader::fromResource("printitemtobuy", &error);
        QVERIFY2(layout, qPrintable(error));

        // Builds one row of stock quantities for an item. The master and both companies use this
        // same shape.
        auto quantities = [](const QString& item, double ltc, double mezanine, double rak,
                             double booking, QVariant onOrder, double onSales) {
            return row({{"ITEMNO", item},
                        {"LTC", ltc},
                        {"MEZANINE", mezanine},
                        {"RAK", rak},
                        {"BOOKING", booking},
                        {"ONORDER", onOrder},
                        {"ONSALES", onSales}});
        };
        QList<QVariantMap> master;
        // Nothing anywhere, minimum 10: buy 10.
        master << quantities("I1", 0, 0, 0, 0, 0, 0);
        // Key case varies from one row to the next on purpose, since field lookup ignores case.
        master.last().insert("STOCKREMINDER", -10);
        // B and C hold more than the shortfall: hidden.
        master << quantities("I2", 1, 0, 0, 0, 0, 0);
        master.last().insert("StockReminder", -5);
        // Only B knows it, with an empty on-order quantity; C has no row.
        master << quantities("I3", 1, 0, 0, 7, 0, 2);
        master.last().insert("StockReminder", -8);
        // Booking stock of B and C hides the row without lowering the quantity to buy.
        master << quantities("I4", 0, 0, 0, 0, 0, 0);
        master.last().insert("StockReminder", -4);
        for (QVariantMap& m : master) {
            m.insert("ITEMDESCRIPTION", "Desc " + m.value("ITEMNO").toString());
            m.insert("MINIMUMQTY", 10);
            m.insert("PURCHPRICE", 1500.5);
            m.insert("CATEGORY", "Kabel");
            m.insert("SUBCAT", "NYM");
        }
        // For I3, company B has a null ONORDER, and company C has no row at all.
        const QHash<QString, QVariantMap> companyB = {
            {"I1", quantities("I1", 0, 0, 0, 0, 0, 0)},
            {"I2", quantities("I2", 3, 0, 0, 0, 0, 0)},
            {"I3", quantities("I3", 2, 0, 0, 0, QVariant(), 0)},
            {"I4", quantities("I4", 0, 0, 0, 3, 0, 0)}};
        const QHash<QString, QVariantMap> companyC = {{"I1", quantities("I1", 0, 0, 0, 0, 0, 0)},
                                                      {"I2", quantities("I2", 4, 0, 0, 0, 0, 0)},
                                                      {"I4", quantities("I4", 0, 0, 0, 2, 0, 0)}};

        // b and c start empty. The handler refills them before each master row's details are read.
        VectorDataSource a(master), b, c;
        ReportEngine engine(*layout);
        engine.bind("StockKRT", &a);
        engine.bind("stockbsm", &b);
        engine.bind("stocktwsp", &c);
        QStringList masterRows;
        // Runs once for each master row. It reports the data set name in lower case, though it was
        // bound as "StockKRT", and refills the detail sets with the current item's row, or with
        // none.
        engine.setMasterRowHandler([&](const QString& dataSet, ReportDataSource& m) {
            masterRows << dataSet + ":" + m.value("itemno").toString();
            const QString item = m.value("ITEMNO").toString();
            // An empty list stands for the company that does not know the item, and it must count
            // as 0 rather than fail.
            b.setRows(companyB.contains(item) ? QList<QVariantMap>{companyB.value(item)}
                                              : QList<QVariantMap>{});
            c.setRows(companyC.contains(item) ? QList<QVariantMap>{companyC.value(item)}
                                              : QList<QVariantMap>{});
        });
        engine.setLocale(kEnglish);
        FakeReportViewer viewer;
        viewer.preview(prepared(engine));

        // One call for each master row, in order, shows that the details are read again for every
        // row.
        QCOMPARE(masterRows,
                 QStringList({"stockkrt:I1", "stockkrt:I2", "stockkrt:I3", "stockkrt:I4"}));
        // I1 has no stock anywhere against a minimum of 10, so the two quantity columns before the
        // price both show 10.
        QCOMPARE(viewer.lineOf("I1"), QStringList({"I1", "Desc I1", "0", "0", "0", "0", "0", "0",
                                                   "10", "10", "1500.5", "Kabel", "NYM"}));
        // The first quantity shows 3, the master's 1 plus B's 2. C has no row and B's null
        // on-order quantity counts as 0, yet the third-to-last quantity column shows 6.
        QCOMPARE(viewer.lineOf("I3"), QStringList({"I3", "Desc I3", "3", "0", "0", "7", "0", "2",
                                                   "10", "6", "1500.5", "Kabel", "NYM"}));
        const QStringList texts = viewer.texts();
        QVERIFY(!texts.contains("I2"));
        QVERIFY(!texts.contains("I4"));
        // I2 and I4 keep their lines: I3 sits two lines below I1, and the page ends two lines
        // later.
        const PreparedReport& report = viewer.last();
        // -1 marks "not found". The gap check below fails if either item is missing.
        float topI1 = -1, topI3 = -1;
        for (const PreparedItem& item : report.pages.at(0).items) {
            if (item.text == "I1")
                topI1 = item.top;
            if (item.text == "I3")
                topI3 = item.top;
        }
        // The 10 mm gap spans I1's own line and I2's hidden line, which keeps its height.
        QCOMPARE(topI3 - topI1, 10.0f);
    }

    // The stock layouts bind the data sets the stock window names, in company order.
    void stockLayouts_data()
    {
        // The page size is width by height, in the same units the layout's page uses.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QStringList>("dataSets");
        QTest::addColumn<QStringList>("lastColumns");

        QTest::newRow("printstock")
            << "printstock" << QSizeF(231, 210) << QStringList{"krt", "soka", "kw"}
            << QStringList{"On Order", "DB"};
        QTest::newRow("printkrtonly") << "printkrtonly" << QSizeF(231, 210) << QStringList{"krt"}
                                      << QStringList{"On Order", "DB"};
        QTest::newRow("printhpp") << "printhpp" << QSizeF(271, 210) << QStringList{"krt"}
                                  << QStringList{"Purc. Price", "HPP"};
        QTest::newRow("printhppalldb")
            << "printhppalldb" << QSizeF(271, 210) << QStringList{"krt", "soka", "kw"}
            << QStringList{"Harga Beli", "HPP", "DB"};
        QTest::newRow("printitemtobuy")
            << "printitemtobuy" << QSizeF(335, 297) << QStringList{"stockkrt"}
            << QStringList{"Category", "Sub Category"};
    }

    void stockLayouts()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, page);
        QFETCH(QStringList, dataSets);
        QFETCH(QStringList, lastColumns);

        QString error;
        // Each row names a resource layout, so a renamed or broken resource fails here.
        const std::optional<ReportLayout> layout = ReportLayoutReader::fromResource(name, &error);
        QVERIFY2(layout, qPrintable(error));
        QCOMPARE(QSizeF(layout->page.width, layout->page.height), page);
        QStringList bound, headings;
        // Data bands, taken in layout order, give the bound set names. Each header cell's first
        // literal part gives a column heading.
        for (const ReportBand& band : layout->bands) {
            if (band.type == ReportBand::Type::Data)
                bound << band.dataSet;
            if (band.type == ReportBand::Type::Header)
                for (const ReportCell& cell : band.cells)
                    headings << cell.text.parts().value(0).literal;
        }
        QCOMPARE(bound, dataSets);
        // Only the trailing headings are compared, so columns added further left do not break this
        // check.
        QCOMPARE(headings.mid(headings.size() - lastColumns.size()), lastColumns);
    }

    // A faulty layout fails when it is read, with a message naming the fault.
    void layoutErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        // A template: %1 adds keys to the band and %2 is the cell text, so each row changes one
        // thing.
        const QString cell = R"({"page": {"width": 100, "height": 100},
            "bands": [{"type": "data", "dataSet": "krt", "height": 5, %1
                       "cells": [{"left": 0, "width": 50, "text": "%2"}]}]})";
        // kw is never declared, since the only data set is krt, and the message quotes the unknown
        // name.
        QTest::newRow("unknown data set") << cell.arg("", "[kw.ITEMNO]").toUtf8() << "\"kw\"";
        QTest::newRow("unknown name") << cell.arg("", "[G]").toUtf8() << "unknown name \"g\"";
        // Values are resolved in the order they are listed. A refers to B before B is defined, so
        // the error names b in lower case, as in the row above.
        QTest::newRow("value used before defined")
            << cell.arg(R"("values": [{"name": "A", "expr": "B"}, {"name": "B", "expr": "1"}],)",
                        "[A]")
                   .toUtf8()
            << "unknown name \"b\"";
        QTest::newRow("sum over unknown band")
            << cell.arg("", "[SUM(krt.X, nothere)]").toUtf8() << "unknown band \"nothere\"";
        QTest::newRow("broken expression")
            << cell.arg("", "[krt.X +]").toUtf8() << "unexpected end";
        QTest::newRow("unknown function")
            << cell.arg("", "[AVG(krt.X, krt)]").toUtf8() << "unknown function";
        // A cell without a width is refused when the layout is read.
        QTest::newRow("no width") << QByteArray(R"({"page": {"width": 100, "height": 100},
            "bands": [{"type": "title", "height": 5, "cells": [{"left": 0, "text": "x"}]}]})")
                                  << "width";
        // Margins of 50 on both sides of a 100-wide page leave no room, and the reader refuses
        // them.
        QTest::newRow("margins too wide")
            << QByteArray(R"({"page": {"width": 100, "height": 100, "margins": 50}, "bands": []})")
            << "margins";
        // The JSON breaks off after a key, and the error gives an offset.
        QTest::newRow("not JSON") << QByteArray("{\"page\": ") << "offset";
    }

    void layoutErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);

        QString error;
        QVERIFY(!ReportLayoutReader::fromJson(json, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void unboundDataSetIsAnError()
    {
        // The layout reads krt but nothing is bound, so the reader accepts the layout and only
        // prepare() fails.
        ReportEngine engine(layoutFrom(oneCellLayout("[krt.A]", "")));
        QString error;
        QVERIFY(!engine.prepare(&error));
        QVERIFY2(error.contains("\"krt\""), qPrintable(error));
    }

    // Find goes item by item, matches shown numbers, ignores case and wraps around.
    void find()
    {
        // Height 30 less 5 mm margins leaves 20 mm, which fits two 10 mm rows per page, so the
        // third row goes to page two.
        const QByteArray json =
            R"({"name": "find", "page": {"width": 100, "height": 30, "margins": 5},
          "bands": [{"type": "data", "dataSet": "krt", "height": 10,
                     "cells": [{"left": 0, "width": 40, "text": "[krt.N]"},
                               {"left": 40, "width": 40, "text": "[krt.P]", "format": "%2.2n"}]}]})";
        // Two cells per row. On page 0, item 0 is the first name and item 3 is the second row's
        // price.
        VectorDataSource krt({row({{"N", "kabel"}, {"P", 1}}), row({{"N", "lampu"}, {"P", 1234.5}}),
                              row({{"N", "KABEL NYM"}, {"P", 2}})});
        ReportEngine engine(layoutFrom(json));
        engine.bind("krt", &krt);
        engine.setLocale(kEnglish);
        const PreparedReport report = prepared(engine);
        QCOMPARE(report.pageCount(), 2);

        // A search with no start position begins at the first item. Case is ignored, so "kabel"
        // matches.
        ReportTextPosition at = report.find("Kabel");
        QCOMPARE(std::pair(at.page, at.item), std::pair(0, 0));
        // Searching resumes after the given position and finds the upper-case name on page 1.
        at = report.find("Kabel", at);
        QCOMPARE(std::pair(at.page, at.item), std::pair(1, 0));
        // Nothing matches after page 1, so the search wraps to the first match again.
        at = report.find("Kabel", at);
        QCOMPARE(std::pair(at.page, at.item), std::pair(0, 0));
        // Matches the text as shown, with grouping and two decimals, not the stored 1234.5.
        at = report.find("1,234.50");
        QCOMPARE(std::pair(at.page, at.item), std::pair(0, 3));
        // With no match at all the position is invalid. It does not fall back to the start.
        QVERIFY(!report.find("semen").isValid());
    }
};

// Runs without a GUI application, since the fake viewer only collects prepared items.
QTEST_GUILESS_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
