// vid_test: DB
#include "firebird/Decimal.h"
#include "firebird/FbQuery.h"
#include "platform/WindowScaler.h"
#include "presentation/QueryTableModel.h"
#include "records/ConnectionSet.h"
#include "records/LoginState.h"
#include "stock/StockGrid.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"
#include "tests/support/CountingRelay.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SilentServer.h"
#include "tests/support/StockGolden.h"
#include "tests/support/TestServers.h"
#include "tests/support/WhenReady.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

namespace
{

// Integration tests that drive the stock-check view against the LAN Firebird test server. StockDb
// builds a window, scaler, connection set, logged-in session and scripted message sink, hands them
// to a StockView, then selects a source by radio button and presses Enter in a search field;
// Direct opens its own connection to one company database, either to compute the expected answer
// with bound parameters or to read the server's monitoring tables. Each test builds a fresh
// StockDb and compares grid cells, query rows, box placements, messages or connection statistics.
// initTestCase must pass first, because it fills g_suffixes, which both helpers use to pick the
// company databases. kCutoff is the StockDb cut-off date written as the statements carry it.
const QString kCutoff = QStringLiteral("12/30/2025");

// The numbers of a result as text, so that NUMERIC values compare exactly.
QString numberText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return QString::number(v.value<Decimal>().toDouble(), 'f', 2);
    return QString::number(v.toDouble(), 'f', 2);
}

QStringList allValues(FbQuery& query, const QString& field)
{
    // Fetches in blocks of 1000 until the query reports the end, so the list covers the whole
    // result and not just the rows a grid has pulled. As a side effect, the query under test is
    // left fully fetched.
    while (!query.allFetched())
        query.fetchMore(1000);
    QStringList out;
    // Column index for the named field, then one string per fetched row, in server order.
    const int column = query.fieldIndex(field);
    for (int row = 0; row < query.fetchedRows(); ++row)
        out << query.value(row, column).toString();
    return out;
}

int rowOf(FbQuery& query, const QString& code)
{
    // Returns -1 when the code is absent, so a comparison with 0 asserts that the code exists and
    // is the first row.
    return int(allValues(query, QStringLiteral("ITEMNO")).indexOf(code));
}

// Stays default-constructed until initTestCase copies the server's suffixes into it; every StockDb
// and every database name built from it reads it after that.
TestServers::Suffixes g_suffixes;

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Counts through the pointer, which must outlive the filter. The filter has no parent, so its
    // scope decides how long it watches the widget.
    PaintCounter(QWidget* widget, int* count) : m_count(count) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        // Returning false passes the paint on to the widget, so counting never suppresses drawing.
        return false;
    }

private:
    int* m_count;
};

// The stock view on the LAN test server, logged in as far as the stock view is concerned.
class StockDb
{
public:
    StockDb()
    {
        // The window gets the same size that is given to the scaler as its design size, before the
        // scaler is created.
        window.resize(943, 698);
        scaler = std::make_unique<WindowScaler>(&window, QSize(943, 698));
        // configureCompanies runs after the address and port are set. threeCompanyCheckRoundTrips
        // changes both and then calls it again.
        connections.serverAddress = TestServers::lan();
        connections.serverPort = ConnectionSet::kLanPort;
        connections.configureCompanies(g_suffixes.krt, g_suffixes.soka, g_suffixes.kw);
        // A logged-in user with the old-stock right: the view checks nothing for anyone else.
        session.loggedIn = true;
        session.rights.oldStock = true;
        // The view is handed the scaler, connections, session and messages, which are members
        // declared before it, so it is built after them.
        view = std::make_unique<StockView>(&window, *scaler, connections, session, messages);
        view->applyStartSql();
        view->prepareGrids();
        // Matches kCutoff: 2025-12-30 is the text "12/30/2025".
        view->setCutoff(QDate(2025, 12, 30));
        view->applyOldStockRight(true);
        view->showCompanyPanels();
        window.show();
    }

    void setSource(StockSource source)
    {
        // KrtOnly selects "rb1" and OldStock selects "rb3". Every other source, in practice
        // AllCompanies, selects "rb2".
        const char* name = source == StockSource::KrtOnly    ? "rb1"
                           : source == StockSource::OldStock ? "rb3"
                                                             : "rb2";
        byName<QRadioButton>(view->panel(), name)->setChecked(true);
    }
    // Types `text` into a search field and presses Enter.
    void search(const char* field, const QString& text)
    {
        auto* edit = byName<QLineEdit>(view->panel(), field);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Once Enter has been handled, no override cursor may remain: the wait cursor set during a
        // check must be gone. A failure here returns only from this helper; the calling test goes
        // on and is marked failed.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    void check(StockSource source, const char* field, const QString& text)
    {
        // The source is switched first, so the Enter that follows checks with the new source.
        setSource(source);
        search(field, text);
    }
    QGroupBox* box(int company) const
    {
        // Company index 0, 1 and 2 map to the boxes named "GroupBox2", "GroupBox3" and
        // "GroupBox4".
        return byName<QGroupBox>(
            view->panel(),
            QByteArray("GroupBox").append(QByteArray::number(company + 2)).constData());
    }
    // "shown top height gridHeight" in design units, or "hidden".
    QString placement(int company) const
    {
        if (box(company)->isHidden())
            return QStringLiteral("hidden");
        // Both rectangles are in design units, so the result reads, for example, "53 290 265": box
        // top 53, box height 290, grid height 265.
        const QRect b = scaler->designGeometry(box(company));
        const QRect g = scaler->designGeometry(view->grid(company));
        return QStringLiteral("%1 %2 %3").arg(b.top()).arg(b.height()).arg(g.height());
    }
    // The text a grid shows in the row of `code` and the column `column`.
    QString cell(int company, const QString& code, int column) const
    {
        QAbstractItemModel* model = view->grid(company)->model();
        // Pulls every row the model can still offer, then takes the first row whose column 0
        // matches the code. Returns "<no row>" when no row matches, which differs from an empty
        // cell in an existing row.
        while (model->canFetchMore({})) // as the user scrolls down
            model->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::DisplayRole).toString() == code)
                return model->index(row, column).data(Qt::DisplayRole).toString();
        return QStringLiteral("<no row>");
    }
    // Only Error-kind messages. Warnings are read through messages.texts with a kind, or with no
    // kind for all of them.
    QStringList errors() const { return messages.texts(Messages::Kind::Error); }

    QWidget window;
    std::unique_ptr<WindowScaler> scaler;
    ConnectionSet connections;
    ScriptedMessages messages;
    LoginState session;
    // Declared last so that it is destroyed first, while the objects it was given are still alive.
    std::unique_ptr<StockView> view;
};

// Direct SQL on one company database, with the filter texts bound as parameters.
class Direct
{
public:
    // Connects to the named database on the LAN server and port.
    explicit Direct(const QString& database)
    {
        connection.setParams(
            TestServers::params(TestServers::lan(), ConnectionSet::kLanPort, database));
    }
    // Binds only the map entries whose names appear in the SQL, so one map can serve statements
    // that use some of its keys. The single query object is reused, so each run replaces the
    // result that an earlier returned reference points to.
    FbQuery& run(const QString& sql, const QVariantMap& params)
    {
        query.setSql(sql);
        const QStringList used = query.paramNames();
        for (auto it = params.begin(); it != params.end(); ++it)
            if (used.contains(it.key()))
                query.setParam(it.key(), it.value());
        query.open();
        return query;
    }
    QString number(const QString& sql, const QVariantMap& params)
    {
        FbQuery& q = run(sql, params);
        // The first column of the first row, or "<null>" when the result is empty.
        return numberText(q.eof() ? QVariant() : q.value(0, 0));
    }

    FbConnection connection;
    // Declared after connection, so it is built after it and destroyed before it.
    FbQuery query{&connection};
};

} // namespace

// QtTest runs these slots in declaration order, and each name_data slot supplies the rows for the
// slot of the same name.
class TestStockCheckDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void containingAndCodeClasses_data();
    void containingAndCodeClasses();
    void nullTextsNeverListed();
    void moneyFormatAndAverageCost();
    void threeCompanyFigures_data();
    void threeCompanyFigures();
    void quoting_data();
    void quoting();
    void layoutByEmptyResults();
    void bindingsCarryOver();
    void databaseErrors();
    void statementsReachTheServerUnchanged();
    void attachmentsKeptAcrossChecks();
    void threeCompanyCheckRoundTrips();
    void companyServerStopsAnswering();
    void closingDuringACheck();
    void wheelAndFetchOnDemand();
};

void TestStockCheckDb::initTestCase()
{
    // A failure in initTestCase stops every test function from running, so no test reaches a
    // server that is not configured.
    QVERIFY2(TestServers::available(), "test servers not configured");
    g_suffixes = TestServers::suffixes();
    QVERIFY(!g_suffixes.krt.isEmpty());
}

void TestStockCheckDb::containingAndCodeClasses_data()
{
    // codeEntry is the index chosen in "ComboBox3". The allowed first digits are checked after the
    // search.
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("codeEntry");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // 3-90030 has no description, 3-90042 is a service (type 2), 8-90041 is in no class.
    QTest::newRow("kabel") << "kabel" << 0 << QStringList{"3-90001", "3-90031"}
                           << QStringList{"3-90030", "3-90042", "1-90040", "8-90041"};
    QTest::newRow("KaBeL, all codes")
        << "KaBeL" << 1 << QStringList{"3-90001", "1-90040"} << QStringList{"8-90041", "3-90042"};
    QTest::newRow("kabel, code 1")
        << "kabel" << 2 << QStringList{"1-90040"} << QStringList{"3-90001", "3-90031", "8-90041"};
    QTest::newRow("SERABUT") << "serabut 1.5" << 0 << QStringList{"3-90031"}
                             << QStringList{"3-90001"};
}

void TestStockCheckDb::containingAndCodeClasses()
{
    QFETCH(QString, description);
    QFETCH(int, codeEntry);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    StockDb db;
    QComboBox* codes = byName<QComboBox>(db.view->panel(), "ComboBox3");
    codes->setCurrentIndex(codeEntry);
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the test
    // emits it to run the view's handler.
    emit codes->activated(codeEntry);
    db.check(StockSource::KrtOnly, "vidarera", description);
    QVERIFY(db.errors().isEmpty());

    // Reads the KRT query itself rather than the grid, so rows the grid has not fetched are
    // included.
    const QStringList found = allValues(db.view->krt(), QStringLiteral("ITEMNO"));
    for (const QString& code : present)
        QVERIFY2(found.contains(code), qPrintable(code));
    for (const QString& code : absent)
        QVERIFY2(!found.contains(code), qPrintable(code));
    // Allowed first characters per code entry. With entry 2 only '1' passes, so "1-90040" is
    // accepted and "3-90001" would fail.
    const QString allowed = codeEntry == 0 ? "3579" : codeEntry == 1 ? "35791" : "1";
    for (const QString& code : found)
        QVERIFY2(allowed.contains(code.front()), qPrintable(code));
    const QStringList descriptions = allValues(db.view->krt(), QStringLiteral("ITEMDESCRIPTION"));
    // CONTAINING in Firebird ignores case, so each description must contain the filter under a
    // case-insensitive comparison.
    for (const QString& d : descriptions)
        QVERIFY2(d.contains(description, Qt::CaseInsensitive), qPrintable(d));
}

void TestStockCheckDb::nullTextsNeverListed()
{
    StockDb db;
    Direct krt(ConnectionSet::krtDatabase(g_suffixes.krt));
    db.check(StockSource::KrtOnly, "vidarera", QString());
    const QStringList found = allValues(db.view->krt(), QStringLiteral("ITEMNO"));
    QVERIFY(!found.contains(QStringLiteral("3-90030")));
    // The server count "N.00" is cut at '.' to "N" and compared with the number of listed codes,
    // so an empty filter lists exactly the rows with a description, type 0 and a code starting
    // with 3, 5, 7 or 9.
    QCOMPARE(QString::number(found.size()),
             krt.number(QStringLiteral("select count(*) from ITEM where ITEMDESCRIPTION is not "
                                       "null and ITEMTYPE=0 and left(ITEMNO,1) in "
                                       "('3','5','7','9')"),
                        {})
                 .section(QLatin1Char('.'), 0, 0));

    // Old stock always carries its type condition: a null type is never listed.
    Direct old(ConnectionSet::oldStockDatabase());
    // The old-stock search goes through the "cektipe" field, and its expected count also requires
    // NOTES to be non-null.
    db.check(StockSource::OldStock, "cektipe", QString());
    QVERIFY(db.errors().isEmpty());
    const QStringList oldFound = allValues(db.view->oldStock(), QStringLiteral("ITEMNO"));
    QVERIFY(!oldFound.contains(QStringLiteral("7-50002")));
    QCOMPARE(QString::number(oldFound.size()),
             old.number(QStringLiteral("select count(*) from ITEM where ITEMDESCRIPTION is not "
                                       "null and NOTES is not null and ITEMTYPE=0 and "
                                       "left(ITEMNO,1) in ('3','5','7','9')"),
                        {})
                 .section(QLatin1Char('.'), 0, 0));
    // With the old-stock source, the first box's title changes.
    QCOMPARE(db.box(0)->title(), QStringLiteral("OLD STOCK"));
}

void TestStockCheckDb::moneyFormatAndAverageCost()
{
    StockDb db;
    // Company A alone: the cost column is HPP (column 12).
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("3-9000"));
    // Money cells carry thousands separators and two decimals ("78,000.00"). The zero-balance HPP
    // is expected with a trailing space, exactly as written.
    QCOMPARE(db.cell(0, "3-90001", 12), QStringLiteral("150.00")); // 600 / 4
    QCOMPARE(db.cell(0, "3-90002", 12), QStringLiteral("0.00 "));  // quantity balance 0
    QCOMPARE(db.cell(0, "3-90001", 2), QStringLiteral("250.00"));
    QCOMPARE(db.cell(0, "3-90001", 11), QStringLiteral("180.00"));
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("5-90011"));
    QCOMPARE(db.cell(0, "5-90011", 2), QStringLiteral("78,000.00"));

    // The three companies: HPP_KRT, HPP_SM, HPP_KW.
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90001"));
    // In three-company mode each grid binds its own suffixed cost field at column 12.
    QCOMPARE(db.view->grid(0)->columnField(12), QStringLiteral("HPP_KRT"));
    QCOMPARE(db.view->grid(1)->columnField(12), QStringLiteral("HPP_SM"));
    QCOMPARE(db.cell(0, "3-90001", 12), QStringLiteral("150.00"));
    QCOMPARE(db.cell(1, "3-90001", 12), QStringLiteral("160.00")); // 16000 / 100
    QCOMPARE(db.cell(2, "3-90001", 12), QStringLiteral("170.00")); // 3400 / 20
    QVERIFY(db.errors().isEmpty());
}

void TestStockCheckDb::threeCompanyFigures_data()
{
    // What each company's grid shows in IR, ON SO and ON PO: quantities carry no format.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("krt");
    QTest::addColumn<QStringList>("soka");
    QTest::addColumn<QStringList>("kw");
    const QStringList none{"0", "0", "0"};
    // KRT: open requests 7-2 and 3 (a closed 4 left out); SOKA: 9-4.
    QTest::newRow("3-90001") << "3-90001" << QStringList{"8", "0", "0"}
                             << QStringList{"5", "0", "0"} << none;
    // KRT: 5 sold, 2 delivered; 20 ordered, 8 received (a closed line of 50 left out); the
    // only request is closed.
    QTest::newRow("5-90003") << "5-90003" << QStringList{"0", "3", "12"} << none << none;
    QTest::newRow("5-90017") << "5-90017" << QStringList{"0", "3", "10"} << none << none;
    QTest::newRow("5-90011") << "5-90011" << none << none << none;
}

void TestStockCheckDb::threeCompanyFigures()
{
    QFETCH(QString, code);
    QFETCH(QStringList, krt);
    QFETCH(QStringList, soka);
    QFETCH(QStringList, kw);

    StockDb db;
    db.check(StockSource::AllCompanies, "cekkode", code);
    QVERIFY(db.errors().isEmpty());
    // The SOKA columns use the suffix "SM", not the company's name.
    const QString suffixes[3] = {QStringLiteral("KRT"), QStringLiteral("SM"), QStringLiteral("KW")};
    const QStringList expected[3] = {krt, soka, kw};
    for (int company = 0; company < 3; ++company) {
        // IR, ON SO and ON PO stand in columns 14, 13 and 7.
        StockGrid* grid = db.view->grid(company);
        const QString& s = suffixes[company];
        QCOMPARE(grid->columnField(14), QStringLiteral("IR_") + s);
        QCOMPARE(grid->columnField(13), QStringLiteral("ONSO_") + s);
        QCOMPARE(grid->columnField(7), QStringLiteral("ONPO_") + s);
        // Listed in the order IR, ON SO, ON PO to match the data rows.
        const QStringList shown{db.cell(company, code, 14), db.cell(company, code, 13),
                                db.cell(company, code, 7)};
        QCOMPARE(shown, expected[company]);
    }
}

void TestStockCheckDb::quoting_data()
{
    // Texts with quote characters, CONTAINING wildcards, parameter markers, non-ASCII characters,
    // a double quote, a backslash and 2000-character runs. The view must list for each exactly
    // what the bound query lists.
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "d'Lux";
    QTest::newRow("one quote") << "'";
    QTest::newRow("two quotes") << "''";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("always true") << "' or '1'='1";
    QTest::newRow("fragment") << "kabel'and a.ITEMNO containing '3";
    QTest::newRow("comment") << "kabel' --";
    QTest::newRow("parameter marker") << ":ITEMNO";
    QTest::newRow("question mark") << "?";
    QTest::newRow("double quote") << "6\" Plus";
    QTest::newRow("superscript") << "mm²";
    QTest::newRow("diameter") << "Ø 3/4";
    QTest::newRow("half") << "½\"";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("2000 characters") << QString(2000, QLatin1Char('k'));
    QTest::newRow("2000 quotes") << QString(2000, QLatin1Char('\''));
}

void TestStockCheckDb::quoting()
{
    QFETCH(QString, text);
    Direct direct(ConnectionSet::krtDatabase(g_suffixes.krt));
    // The expected rows come from binding the text as a parameter cast to varchar(8000), so the
    // server compares the text as given; 2000 quotes still fit.
    FbQuery& expectedQuery =
        direct.run(QStringLiteral("select ITEMNO from ITEM a where a.ITEMDESCRIPTION containing "
                                  "cast(:T as varchar(8000)) and "
                                  "a.ITEMTYPE=0 and left(a.ITEMNO,1) in ('3','5','7','9')"),
                   {{QStringLiteral("T"), text}});
    QStringList expected = allValues(expectedQuery, QStringLiteral("ITEMNO"));
    expected.sort();

    for (StockSource source : {StockSource::KrtOnly, StockSource::AllCompanies}) {
        // Texts under 3 characters run only for KrtOnly, so "'", "%", "_", "?" and "''" are never
        // checked in three-company mode.
        if (source == StockSource::AllCompanies && text.size() < 3)
            continue; // too short to run there
        StockDb db;
        db.check(source, "vidarera", text);
        QCOMPARE(db.errors(), QStringList());
        // In either mode only the KRT query is compared, each time in a fresh StockDb.
        QStringList found = allValues(db.view->krt(), QStringLiteral("ITEMNO"));
        found.sort();
        QCOMPARE(found, expected);
    }
}

void TestStockCheckDb::layoutByEmptyResults()
{
    StockDb db;
    // 3-90002 is carried by A and B, 3-90032 by B and C, 5-90004 by A alone.
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90002"));
    // Two companies with the item share the height as two 290-unit boxes, and the third box is
    // hidden.
    QCOMPARE(db.placement(0), QStringLiteral("53 290 265"));
    QCOMPARE(db.placement(1), QStringLiteral("360 290 265"));
    QCOMPARE(db.placement(2), QStringLiteral("hidden"));

    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90032"));
    // When all three boxes show, each is 200 units tall. A has no row for 3-90032, yet its box
    // stays at 53 with an empty model and no message.
    QCOMPARE(db.placement(0), QStringLiteral("53 200 170"));
    QCOMPARE(db.placement(1), QStringLiteral("265 200 170"));
    QCOMPARE(db.placement(2), QStringLiteral("480 200 170"));
    QCOMPARE(db.view->dataSource(0)->rowCount(), 0);
    QVERIFY(db.messages.shown.isEmpty());

    // B's empty box stands under A when only A has the item.
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("5-90004"));
    QCOMPARE(db.placement(1), QStringLiteral("360 290 265"));
    QCOMPARE(db.view->dataSource(1)->rowCount(), 0);
    QCOMPARE(db.placement(2), QStringLiteral("hidden"));

    // Nothing anywhere: the warning, and the boxes stay as they were.
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("zz-none"));
    // An empty result everywhere gives only the warning and leaves the last placements, the
    // A-and-B layout from 5-90004.
    QCOMPARE(db.messages.texts(Messages::Kind::Warning),
             QStringList{QStringLiteral("Pastikan keyword filter benar")});
    QCOMPARE(db.placement(0), QStringLiteral("53 290 265"));
    QCOMPARE(db.placement(1), QStringLiteral("360 290 265"));
    QCOMPARE(db.placement(2), QStringLiteral("hidden"));

    // Company A alone: the single layout first, then the warning when empty.
    db.messages.clear();
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("zz-none"));
    // The single-company layout (650 tall, other boxes hidden) is applied even though the result
    // is empty, and the warning comes after it.
    QCOMPARE(db.placement(0), QStringLiteral("53 650 620"));
    QCOMPARE(db.placement(1), QStringLiteral("hidden"));
    QCOMPARE(db.placement(2), QStringLiteral("hidden"));
    QCOMPARE(db.messages.texts(), QStringList{QStringLiteral("Pastikan keyword filter benar")});
    db.messages.clear();
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("3-90002"));
    QVERIFY(db.messages.shown.isEmpty());
    QCOMPARE(db.placement(0), QStringLiteral("53 650 620"));
}

void TestStockCheckDb::bindingsCarryOver()
{
    StockDb db;
    StockGrid* grid = db.view->grid(0);
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90001"));
    // After a three-company check, column 14 is bound to IR_KRT and shows 8.
    QCOMPARE(db.cell(0, "3-90001", 14), QStringLiteral("8"));

    // Company A alone rebinds columns 0 to 12 only: ON SO and IR keep theirs, now empty.
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("3-90001"));
    QCOMPARE(grid->columnField(12), QStringLiteral("HPP"));
    QCOMPARE(grid->columnField(13), QStringLiteral("ONSO_KRT"));
    QCOMPARE(grid->columnTitle(13), QStringLiteral("ON SO"));
    QCOMPARE(grid->columnTitle(14), QStringLiteral("IR"));
    // An empty string, not "<no row>": the row is there, but the KRT-only result has nothing for
    // the field still bound to column 14.
    QCOMPARE(db.cell(0, "3-90001", 14), QString());

    // Old stock rebinds 0 to 6 with its own widths; 7 to 14 keep the company bindings.
    db.check(StockSource::OldStock, "cekkode", QStringLiteral("7-5000"));
    QCOMPARE(db.box(0)->title(), QStringLiteral("OLD STOCK"));
    // Columns 0 to 6 carry the old-stock fields. Columns 7 to 14 keep what the last company check
    // bound, with HPP at 12 from the KRT-only check.
    const QStringList fields{"ITEMNO",  "ITEMDESCRIPTION", "TIPE_BARANG", "KAPUK_KRT",
                             "MFD",     "KONDISI",         "CATATAN",     "ONPO_KRT",
                             "PEC_KRT", "PRODUKSI_KRT",    "WIP_KRT",     "PURCHPRICE",
                             "HPP",     "ONSO_KRT",        "IR_KRT"};
    for (int c = 0; c < fields.size(); ++c)
        QCOMPARE(grid->columnField(c), fields[c]);
    QCOMPARE(grid->columnTitle(2), QStringLiteral("Tipe Barang"));
    QCOMPARE(grid->columnTitle(3), QStringLiteral("QTY"));
    QCOMPARE(grid->columnTitle(6), QStringLiteral("KETERANGAN"));
    QCOMPARE(grid->columnTitle(7), QStringLiteral("ON ORDER"));
    QCOMPARE(db.cell(0, "7-50001", 2), QStringLiteral("PANEL"));
    QCOMPARE(db.cell(0, "7-50001", 3), QStringLiteral("12"));
    QCOMPARE(db.cell(0, "7-50001", 5), QStringLiteral("Baik"));
    // HPP after a KRT-only check is also an old-stock column: 3600000 / 12.
    QCOMPARE(db.cell(0, "7-50001", 12), QStringLiteral("300,000.00"));
    QCOMPARE(db.cell(0, "7-50001", 11), QStringLiteral("300,000.00"));
    // Old-stock design widths for columns 1, 2, 5 and 6. They are checked again after returning to
    // a company source.
    const std::pair<int, int> oldWidths[] = {{1, 150}, {2, 150}, {5, 100}, {6, 150}};
    for (const auto& [column, width] : oldWidths)
        QCOMPARE(grid->designWidth(column), width);

    // The switches act by index: "Qty" hides the KAPUK_KRT column.
    auto* qty = byName<QCheckBox>(db.view->panel(), "cbltc");
    QCOMPARE(qty->text(), QStringLiteral("Qty"));
    qty->setChecked(false);
    // Hiding goes by column index, so column 3 is hidden whatever field it is bound to at the
    // moment.
    QVERIFY(grid->isColumnHidden(3));
    qty->setChecked(true);
    QVERIFY(!grid->isColumnHidden(3));

    // Back to a company source: the old-stock widths stay.
    db.check(StockSource::KrtOnly, "cekkode", QStringLiteral("3-90001"));
    QCOMPARE(db.box(0)->title(), QStringLiteral("KRT"));
    for (const auto& [column, width] : oldWidths)
        QCOMPARE(grid->designWidth(column), width);
    // Column 0 is not an old-stock width, and its KRT width of 85 is back.
    QCOMPARE(grid->designWidth(0), 85);

    // After a three-company check the cost column is HPP_KRT, which old stock lacks.
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90001"));
    db.check(StockSource::OldStock, "cekkode", QStringLiteral("7-5000"));
    // Column 12 is now HPP_KRT, a field the old-stock result lacks, so the cell is empty while
    // PURCHPRICE in column 11 still shows.
    QCOMPARE(db.cell(0, "7-50001", 12), QString());
    QCOMPARE(db.cell(0, "7-50001", 11), QStringLiteral("300,000.00"));
    QVERIFY(db.errors().isEmpty());
}

void TestStockCheckDb::databaseErrors()
{
    StockDb db;
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("3-90001"));

    // B's database is missing: B's panel stays in view with an empty grid and the server's
    // message; A and C show their rows.
    const ConnectionParams good = db.connections.soka.params();
    // A copy of the working parameters with only the database changed. The good copy is put back
    // later.
    ConnectionParams missing = good;
    missing.database = QStringLiteral("f:\\vora\\soka\\nothere.fdb");
    db.connections.soka.setParams(missing);
    // search alone keeps the AllCompanies source chosen by the first check.
    db.search("cekkode", QStringLiteral("5-90011"));
    QCOMPARE(db.errors().size(), 1);
    QVERIFY(!db.errors().first().isEmpty());
    QCOMPARE(rowOf(db.view->krt(), "5-90011"), 0);
    QCOMPARE(rowOf(db.view->kw(), "5-90011"), 0);
    // The failed company's query is left inactive, its model is empty, and its box keeps the
    // three-box placement.
    QVERIFY(!db.view->soka().isActive());
    QCOMPARE(db.view->dataSource(1)->rowCount(), 0);
    QCOMPARE(db.placement(1), QStringLiteral("265 200 170"));
    QCOMPARE(db.placement(2), QStringLiteral("480 200 170"));

    // The server is back: the next check works.
    db.connections.soka.setParams(good);
    db.messages.clear();
    db.search("cekkode", QStringLiteral("5-90011"));
    QVERIFY(db.messages.shown.isEmpty());
    QCOMPARE(rowOf(db.view->soka(), "5-90011"), 0);
    QCOMPARE(rowOf(db.view->kw(), "5-90011"), 0);

    // A statement the database rejects: its own message, once for the three companies; the
    // panels stay as they were.
    // (A cut-off that is no date leaves an empty date literal, which no server converts.)
    db.view->setCutoff(QDate());
    db.search("cekkode", QStringLiteral("3-90001"));
    QCOMPARE(db.errors().size(), 1);
    QVERIFY2(db.errors().first().contains(QStringLiteral("conversion error")),
             qPrintable(db.errors().first()));
    for (int company = 0; company < 3; ++company)
        QCOMPARE(db.view->dataSource(company)->rowCount(), 0);
    QCOMPARE(db.placement(2), QStringLiteral("480 200 170"));
}

void TestStockCheckDb::statementsReachTheServerUnchanged()
{
    StockDb db;
    // The baseline for the prepare counter: the difference of 3 means one prepare per company,
    // with no extra statements.
    const qint64 prepares = db.connections.statistics().prepares;
    db.check(StockSource::AllCompanies, "vidarera", QStringLiteral("kabel"));
    QVERIFY(db.errors().isEmpty());
    QCOMPARE(db.connections.statistics().prepares - prepares, 3);

    const QString databases[3] = {ConnectionSet::krtDatabase(g_suffixes.krt),
                                  ConnectionSet::sokaDatabase(g_suffixes.soka),
                                  ConnectionSet::kwDatabase(g_suffixes.kw)};
    const QString suffixes[3] = {QStringLiteral("KRT"), QStringLiteral("SM"), QStringLiteral("KW")};
    for (int company = 0; company < 3; ++company) {
        // What the server holds for the check's attachment on each company database.
        Direct monitor(databases[company]);
        // Lists statement texts of the other user attachments on the database. Exactly one text is
        // expected, the check's own, unchanged.
        FbQuery& texts =
            monitor.run(QStringLiteral("select s.MON$SQL_TEXT from MON$STATEMENTS s join "
                                       "MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = "
                                       "s.MON$ATTACHMENT_ID where a.MON$ATTACHMENT_ID <> "
                                       "CURRENT_CONNECTION and a.MON$SYSTEM_FLAG = 0"),
                        {});
        const QStringList received = allValues(texts, QStringLiteral("MON$SQL_TEXT"));
        // The golden statement, on this test's cut-off date.
        const QString expected = golden::withSuffix(golden::allCompaniesKrt(), suffixes[company])
                                     .join(QStringLiteral("\r\n"))
                                     .replace(QStringLiteral("09/29/2025"), kCutoff);
        QCOMPARE(received, QStringList{expected});
    }
}

namespace
{
// This program's attachments to a database, but for the asking one.
int ourAttachments(const QString& database)
{
    Direct monitor(database);
    // count(*) always returns one row, so value(0, 0) is read without an end check. The monitor's
    // own connection shares this PID and is excluded.
    FbQuery& q = monitor.run(
        QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = :PID and "
                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
        {{QStringLiteral("PID"), QCoreApplication::applicationPid()}});
    return q.value(0, 0).toInt();
}
} // namespace

// Checks and drops between them keep one attachment and one read transaction per company
// connection; none stays once the connections are gone.
void TestStockCheckDb::attachmentsKeptAcrossChecks()
{
    auto db = std::make_unique<StockDb>();
    // The shared pointer keeps the counters readable after the StockDb is reset.
    const std::shared_ptr<FbStatistics> statistics = db->connections.krt.params().statistics;
    db->check(StockSource::AllCompanies, "vidarera", QStringLiteral("kabel"));
    QVERIFY(db->errors().isEmpty());
    const qint64 attachments = statistics->attachments;
    const qint64 transactions = statistics->transactions;

    db->check(StockSource::KrtOnly, "vidarera", QStringLiteral("kabel"));
    // The SOKA connection is dropped between checks, and its model empties at once. The next
    // three-company check must reattach without raising the counted attachments or transactions.
    db->connections.soka.drop();
    QCOMPARE(db->view->dataSource(1)->rowCount(), 0);
    db->check(StockSource::AllCompanies, "cekkode", QStringLiteral("5-90011"));
    db->check(StockSource::AllCompanies, "vidarera", QStringLiteral("kabel"));
    QVERIFY(db->errors().isEmpty());
    QVERIFY(db->view->soka().isActive());
    QCOMPARE(statistics->attachments - attachments, 0);
    QCOMPARE(statistics->transactions - transactions, 0);

    const QString databases[3] = {ConnectionSet::krtDatabase(g_suffixes.krt),
                                  ConnectionSet::sokaDatabase(g_suffixes.soka),
                                  ConnectionSet::kwDatabase(g_suffixes.kw)};
    // One attachment per company database while the view is alive.
    for (const QString& database : databases)
        QCOMPARE(ourAttachments(database), 1);
    db.reset();
    // Read again until it reaches zero or the QTRY time-out passes, since closing happens as the
    // StockDb is destroyed.
    for (const QString& database : databases)
        QTRY_COMPARE(ourAttachments(database), 0);
}

// Once attached, a three-company check waits for no more than four round trips on any of
// its connections: prepare, execute, fetch, and at most one more.
void TestStockCheckDb::threeCompanyCheckRoundTrips()
{
    StockDb db;
    // The relay stands between the view and the LAN server. The connections are pointed at it and
    // the companies are configured again.
    CountingRelay relay(TestServers::spareAddress(68), TestServers::lan(), ConnectionSet::kLanPort);
    const ConnectionParams through = relay.params({});
    db.connections.serverAddress = through.host;
    db.connections.serverPort = through.port;
    db.connections.configureCompanies(g_suffixes.krt, g_suffixes.soka, g_suffixes.kw);

    db.check(StockSource::AllCompanies, "vidarera", QStringLiteral("kabel"));
    QVERIFY(db.errors().isEmpty());
    // One link per company. Still three after the later checks, so each connection is reused.
    QCOMPARE(relay.links(), 3);
    // The first check includes attaching, so its count is only logged. The later checks are held
    // to four.
    const int first = relay.mostRoundTrips();
    qInfo("round trips of the longest chain, first check: %d", first);
    for (const char* text : {"kabel", "lampu"}) {
        relay.resetCounts();
        db.check(StockSource::AllCompanies, "vidarera", QString::fromLatin1(text));
        QVERIFY(db.errors().isEmpty());
        QVERIFY2(relay.mostRoundTrips() <= 4,
                 qPrintable(QStringLiteral("%1 round trips (first check: %2)")
                                .arg(relay.mostRoundTrips())
                                .arg(first)));
        qInfo("round trips of the longest chain, next check: %d", relay.mostRoundTrips());
    }
    QCOMPARE(relay.links(), 3);
}

void TestStockCheckDb::companyServerStopsAnswering()
{
    StockDb db;
    SilentServer silent(66);
    QVERIFY(silent.listening());
    const ConnectionParams good = db.connections.kw.params();
    // C is pointed at a server that listens but is expected never to answer.
    db.connections.kw.setParams(silent.params(good));

    // While C is awaited the window paints, shows the wait cursor and drops a second Enter.
    int paints = 0;
    bool waitCursor = false;
    PaintCounter counter(db.view->grid(0)->viewport(), &paints);
    // The action is tied to an override cursor being set, which happens while the check waits. It
    // records the cursor shape, resets the paint count, asks for a repaint and presses Enter a
    // second time.
    const auto whileAwaited = whenReady(
        [] { return QGuiApplication::overrideCursor(); },
        [&] {
            waitCursor = QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            paints = 0;
            db.view->grid(0)->viewport()->update();
            QTest::keyClick(byName<QLineEdit>(db.view->panel(), "cekkode"), Qt::Key_Return);
        });
    const qint64 prepares = db.connections.statistics().prepares;
    db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("5-90011"));
    QVERIFY(waitCursor);
    QVERIFY(paints > 0);
    // Only A and B got to prepare. The second Enter started no new check.
    QCOMPARE(db.connections.statistics().prepares - prepares, 2);
    QCOMPARE(db.errors().size(), 1);
    QCOMPARE(rowOf(db.view->krt(), "5-90011"), 0);
    QCOMPARE(rowOf(db.view->soka(), "5-90011"), 0);
    QCOMPARE(db.view->dataSource(2)->rowCount(), 0);
    // C's box stays shown with an empty model, and one error is reported.
    QVERIFY(!db.box(2)->isHidden());

    // The window still takes input, and once the server is back the next check finds C's row.
    db.connections.kw.setParams(good);
    db.messages.clear();
    db.search("cekkode", QStringLiteral("5-90011"));
    QVERIFY(db.messages.shown.isEmpty());
    QCOMPARE(rowOf(db.view->kw(), "5-90011"), 0);
}

void TestStockCheckDb::closingDuringACheck()
{
    // Unlike the namespace helper, this one also excludes system attachments and returns text,
    // where "0.00" is cut to "0".
    const auto ourAttachments = [](const QString& database) {
        Direct monitor(database);
        return monitor
            .number(QStringLiteral("select count(*) from MON$ATTACHMENTS where "
                                   "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                                   "MON$SYSTEM_FLAG = 0 and MON$REMOTE_PID = :PID"),
                    {{QStringLiteral("PID"), QCoreApplication::applicationPid()}})
            .section(QLatin1Char('.'), 0, 0);
    };
    const QString krt = ConnectionSet::krtDatabase(g_suffixes.krt);
    SilentServer silent(66);
    QVERIFY(silent.listening());
    QElapsedTimer timer;
    {
        StockDb db;
        // Only C is silent, so A and B attach normally before the window closes.
        db.connections.kw.setParams(silent.params(db.connections.kw.params()));
        // Closed while the check runs and C is awaited.
        const auto close =
            whenReady([] { return QGuiApplication::overrideCursor(); }, [&] { db.window.close(); });
        timer.start();
        db.check(StockSource::AllCompanies, "cekkode", QStringLiteral("5-90011"));
        // Back within the connect time-out, with nothing more to say.
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(db.messages.shown.isEmpty());
    }
    // Read once after the StockDb scope ends: neither A nor B may keep an attachment from this
    // process.
    QCOMPARE(ourAttachments(krt), QStringLiteral("0"));
    QCOMPARE(ourAttachments(ConnectionSet::sokaDatabase(g_suffixes.soka)), QStringLiteral("0"));
}

void TestStockCheckDb::wheelAndFetchOnDemand()
{
    StockDb db;
    db.check(StockSource::KrtOnly, "vidarera", QString());
    StockGrid* grid = db.view->grid(0);
    FbQuery& krt = db.view->krt();
    QCoreApplication::processEvents();
    // Only what the grid shows has come from the server.
    QVERIFY(!krt.allFetched());
    QVERIFY(krt.fetchedRows() < 203);
    QCOMPARE(krt.currentRow(), 0);

    // One vertical wheel event at (50, 50) in the viewport. In Qt a delta of 120 is one standard
    // step, and a negative delta scrolls towards the user.
    auto wheel = [grid](int delta) {
        QWheelEvent event(QPointF(50, 50), grid->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    // The system's lines per wheel step, set here to other than Qt's default of 3.
    const int savedLines = QApplication::wheelScrollLines();
    const auto restoreLines =
        qScopeGuard([savedLines] { QApplication::setWheelScrollLines(savedLines); });
    // With 4 lines per step, one step down moves the current row from 0 to 4, in both the query
    // and the grid.
    QApplication::setWheelScrollLines(4);
    const int lines = 4;
    wheel(-120); // towards the user
    QCOMPARE(krt.currentRow(), lines);
    QCOMPARE(grid->currentIndex().row(), lines);
    // The grid scrolled its own step too: the event was not consumed.
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    // A zero delta leaves the row as it is, and a step up from row 0 stays at 0.
    wheel(0);
    QCOMPARE(krt.currentRow(), lines);
    wheel(120);
    QCOMPARE(krt.currentRow(), 0);
    wheel(120);
    QCOMPARE(krt.currentRow(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);

    // Towards the end it stops at the last record, fetching what it passes over.
    const int total = int(allValues(krt, QStringLiteral("ITEMNO")).size());
    krt.setCurrentRow(total - 2);
    wheel(-120);
    QCOMPARE(krt.currentRow(), total - 1);
    QCOMPARE(grid->currentIndex().row(), total - 1);
    QVERIFY(krt.eof());
    wheel(120);
    QCOMPARE(krt.currentRow(), total - 1 - lines);
    QVERIFY(!krt.eof());
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestStockCheckDb)
#include "tst_stock_check_db.moc"
