// vid_test: DB
#include "app/MainWindow.h"
#include "firebird/Decimal.h"
#include "firebird/FbQuery.h"
#include "presentation/NumberFormat.h"
#include "records/ConnectionSet.h"
#include "report/PdfExporter.h"
#include "report/XlsxExporter.h"
#include "sales/SalesAchievementDialog.h"
#include "tests/support/ControlDb.h"
#include "tests/support/LoggedInSession.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/SalesTotals.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

// Default period for pick; activation sets the start date to kJanuaryFirst, as salesList checks.
const QDate kJanuaryFirst(2026, 1, 1);
const QDate kJanuaryLast(2026, 1, 31);

// Reads a numeric field whether the driver gives a Decimal or a plain number; a null QVariant
// reads as 0.
double number(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.toDouble();
}

// "%2.2n" as the reports show it under the tests' C locale.
QString money(double value)
{
    // QLocale::c() omits group separators by default; resetting the options to the default turns
    // grouping on, so 2900000 becomes "2,900,000.00".
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return grouped.toString(value, 'f', 2);
}

ConnectionParams company(int index)
{
    // Indexes 0, 1 and 2 are the KRT, SOKA and KW databases on the LAN test server; any other
    // index falls outside the array.
    const TestServers::Suffixes s = TestServers::suffixes();
    const QString databases[] = {ConnectionSet::krtDatabase(s.krt),
                                 ConnectionSet::sokaDatabase(s.soka),
                                 ConnectionSet::kwDatabase(s.kw)};
    return TestServers::params(TestServers::lan(), ConnectionSet::kLanPort, databases[index]);
}

// Invoiced less returns of the named salesmen, straight from the tables.
double achieved(const QStringList& names, QDate first, QDate last, bool lastDivisionOnly)
{
    // The expected figure for labels and rankings, computed from the three company databases
    // without going through the window.
    return SalesTotals::achieved({company(0), company(1), company(2)}, names, first, last,
                                 lastDivisionOnly);
}

// Sums over the invoices read: count, DPP less returns, paid net of tax, and owing.
struct InvoiceTotals {
    int rows = 0;
    double dppLessReturns = 0, paid = 0, owing = 0;
};

// The invoice detail's totals over the three companies, straight from the tables.
InvoiceTotals invoiceTotals(QDate first, QDate last)
{
    InvoiceTotals t;
    // Each company gets its own connection, opened and released within its loop pass.
    for (int c = 0; c < 3; ++c) {
        FbConnection connection;
        connection.setParams(company(c));
        FbQuery q(&connection);
        // Line amounts are summed per invoice with coalesce, so an invoice without lines counts 0.
        // Delivery orders and the Kantor salesman are left out, and between takes both dates
        // inclusive.
        q.setSql("select (select coalesce(sum(d.LINEAMOUNT),0) from ARINVDET d where "
                 "d.ARINVOICEID=m.ARINVOICEID) DPP, m.PAIDAMOUNT, m.TERMDISCOUNT, "
                 "m.ROUNDEDTAX1AMOUNT, m.RETURNAMOUNT, m.OWING from ARINV m join SALESMAN s on "
                 "s.SALESMANID=m.SALESMANID where m.DELIVERYORDER=0 and s.FIRSTNAME<>'Kantor' "
                 "and m.INVOICEDATE between :A and :B");
        q.setParam("A", first);
        q.setParam("B", last);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const double paid = number(q.field("PAIDAMOUNT"));
            const double discount = number(q.field("TERMDISCOUNT"));
            ++t.rows;
            t.dppLessReturns += number(q.field("DPP")) - number(q.field("RETURNAMOUNT"));
            // Paid counts only when a payment or discount exists, and then nets out the rounded
            // tax: paid 1,000, discount 100 and tax 110 add 990, while an unpaid invoice adds
            // nothing even with tax.
            if (paid != 0 || discount != 0)
                t.paid += paid + discount - number(q.field("ROUNDEDTAX1AMOUNT"));
            // OWING is summed as stored, tax included, for the Tax outstanding total.
            t.owing += number(q.field("OWING"));
        }
    }
    return t;
}

void control(const QString& sql)
{
    // Runs one statement on the control database through a fresh ControlDb.
    ControlDb().execute(sql);
}

// The main window logged in with a NIK and its sales window, filled as on activation.
class Session : public LoggedInSession
{
public:
    // Activates once on construction, so the list and the dates are filled as the window would
    // show them.
    explicit Session(const QString& nik) : LoggedInSession(nik) { activate(); }

    SalesAchievementDialog& dialog() { return *fixture.omset; }
    void activate()
    {
        // sendEvent delivers at once, so the refill done on activation has finished when this
        // returns.
        QEvent event(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog(), &event);
    }
    QComboBox* names() { return dialog().findChild<QComboBox*>("cbnamasales"); }
    QStringList entries()
    {
        QStringList out;
        for (int i = 0; i < names()->count(); ++i)
            out << names()->itemText(i);
        return out;
    }
    QString label(const char* name) { return dialog().findChild<QLabel*>(name)->text(); }
    // Name, division, achieved, target, percentages.
    QStringList labels()
    {
        return {names()->currentText(), label("lbldivisi"), label("lblomset"), label("lbltarget"),
                label("lblpersen")};
    }
    void pick(const QString& entry, QDate first = kJanuaryFirst, QDate last = kJanuaryLast)
    {
        // findText gives -1 for a text that is not in the list, which clears the selection;
        // pick("") therefore deselects, unless the list holds an empty entry, as the five-names
        // user's list does.
        names()->setCurrentIndex(names()->findText(entry, Qt::MatchExactly));
        dialog().findChild<QDateEdit*>("DateAwal")->setDate(first);
        dialog().findChild<QDateEdit*>("DateAkhir")->setDate(last);
    }
    // Presses a button; the report it previewed, or null.
    const PreparedReport* press(const char* button)
    {
        // Null means the click previewed no report, as with a single salesman's check, which fills
        // the labels instead.
        return previewed([&] { dialog().findChild<QPushButton*>(button)->click(); });
    }
    // Every result on the company databases closed, as after a drop.
    bool companiesClosed()
    {
        // Looks through the FbQuery children of both the main window and the sales window for one
        // still active on a company connection; queries on the control connection are not counted.
        ConnectionSet& set = fixture.window->connections();
        for (QObject* root : QList<QObject*>{fixture.window.get(), fixture.omset.get()})
            for (const FbQuery* query : root->findChildren<FbQuery*>())
                if (query->isActive() &&
                    (query->connection() == &set.krt || query->connection() == &set.soka ||
                     query->connection() == &set.kw))
                    return false;
        return true;
    }
};

} // namespace

// The sales window against the demo databases.
class TestSalesAchievement : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> m_all; // a user who sees every salesman
    // Folder for the exported ranking and detail files.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        // This all-seeing session is shared by most tests, so each test picks its own entry and
        // dates instead of relying on what ran before.
        m_all = std::make_unique<Session>("100001");
        QVERIFY(m_all->ok);
    }
    // Ends the shared session when the run finishes.
    void cleanupTestCase() { m_all.reset(); }

    // The list each kind of user gets, with the start of the period and today as dates.
    void salesList_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("mayType");
        // The expected lists include a repeated name and blank entries, so the box must show the
        // list as read, without removing duplicates or blanks; only the all-seeing user may type.
        QTest::newRow("sees all") << "100004"
                                  << QStringList{"Team Proyek", "Team Retail", "Team Solo",
                                                 "Team Timur",  "All Sales",   "Andi",
                                                 "Budi",        "Citra",       "Dewi",
                                                 "Eko",         "Ma'ruf",      "Budi",
                                                 "Fajar"}
                                  << true;
        QTest::newRow("five names")
            << "100003" << QStringList{"Budi", "Citra", "", "", ""} << false;
        QTest::newRow("two teams")
            << "100005" << QStringList{"Andi", "Andi", "Budi", "Citra", "Dewi", "Eko"} << false;
        QTest::newRow("All Team") << "100006" << QStringList{"All Team", "Andi", "Budi", "Citra"}
                                  << false;
    }
    void salesList()
    {
        QFETCH(QString, nik);
        QFETCH(QStringList, entries);
        QFETCH(bool, mayType);
        Session session(nik);
        QVERIFY(session.ok);
        QCOMPARE(session.entries(), entries);
        // Restricted users get a read-only edit, so they can only choose list entries.
        QCOMPARE(session.names()->lineEdit()->isReadOnly(), !mayType);
        QCOMPARE(session.dialog().findChild<QDateEdit*>("DateAwal")->date(), kJanuaryFirst);
        // The end date comes from the fixture's clock, not the system date.
        QCOMPARE(session.dialog().findChild<QDateEdit*>("DateAkhir")->date(),
                 session.fixture.clock.today());
        QCOMPARE(session.fixture.messages.texts(), QStringList());
    }

    // "Sales Report" opens the window modally, filled for the user logged in.
    void menuOpensWindow()
    {
        Session s("100006");
        // The list is emptied first, so entries seen later must come from the activation the menu
        // causes.
        s.dialog().clearSalesList();
        QStringList shown;
        // The zero-delay timer fires inside the modal loop that trigger starts. It waits up to
        // five seconds for the list, records it, and rejects the dialog so that trigger returns;
        // if the list never fills, shown stays empty and the comparison fails.
        QTimer::singleShot(0, &s.dialog(), [&] {
            if (QTest::qWaitFor([&] { return s.names()->count() > 0; }, 5000))
                shown = s.entries();
            s.dialog().reject();
        });
        s.fixture.window->findChild<QAction*>("SalesReport2")->trigger();
        QCOMPARE(shown, (QStringList{"All Team", "Andi", "Budi", "Citra"}));
    }

    // Andi's January: 3,000,000 + 2,500,000 in KRT and BSM less KRT's return of 100,000 from
    // December; KW's return counts nothing without a sale in the period.
    void salesmanCheck()
    {
        Session& s = *m_all;
        s.pick("Andi");
        // A single salesman's check fills the labels and shows a message but previews no report,
        // so press returns null.
        QVERIFY(!s.press("btncek"));
        // 5,400,000 against the 5,000,000 target is the 108.00% in the labels, which show the
        // figures with dot grouping.
        QCOMPARE(achieved({"Andi"}, kJanuaryFirst, kJanuaryLast, false), 5400000.0);
        QCOMPARE(s.labels(), (QStringList{"Andi", "Team Proyek", "5.400.000", "5.000.000",
                                          "108.00% / 1296.00%"}));
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Information),
                 QStringList{"Selamat pencapaian omset Andi sudah 100%"});
        // The congratulation is the only message: no warning and no error.
        QCOMPARE(s.fixture.messages.shown.size(), 1);
        // The check must leave no company query open.
        QVERIFY(s.companiesClosed());
    }

    void teamCheck_data()
    {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Each row gives the team entry, the members whose sales make up its figure, the expected
        // target label, and the period.
        QTest::newRow("one division, January")
            << "Team Proyek" << QStringList{"Andi", "Budi", "Citra"} << "12.000.000"
            << kJanuaryFirst << kJanuaryLast;
        QTest::newRow("target on one member's row")
            << "Team Retail" << QStringList{"Dewi", "Eko"} << "8.000.000" << QDate(2025, 1, 1)
            << QDate(2026, 6, 30);
        QTest::newRow("two divisions: the one sorting last")
            << "Team Timur" << QStringList{"Ma'ruf", "Budi"} << "4.000.000" << QDate(2025, 1, 1)
            << QDate(2026, 6, 30);
    }
    void teamCheck()
    {
        QFETCH(QString, team);
        QFETCH(QStringList, members);
        QFETCH(QString, target);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        Session& s = *m_all;
        s.pick(team, first, last);
        s.press("btncek");
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Error), QStringList());
        // Team figures are computed with the lastDivisionOnly flag on; the salesman and ranking
        // figures elsewhere have it off.
        const double expected = achieved(members, first, last, true);
        // A zero expectation would make the label comparison weak, so the period must contain
        // sales.
        QVERIFY(expected > 0);
        QCOMPARE(s.label("lbldivisi"), team);
        QCOMPARE(s.label("lblomset"), SalesTotals::rupiah(expected));
        QCOMPARE(s.label("lbltarget"), target);
        QVERIFY(s.label("lblpersen").contains("% / "));
        QVERIFY(s.companiesClosed());
    }

    // Rows the tests add to the control database: a team whose name has a quote and a
    // target of 0, and one whose target is not a number.
    void awkwardTeams_data()
    {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("quote, target 0")
            << "Tim O'Brien"
            << "0" << QStringList{"Tim O'Brien", "Tim O'Brien", "-", "0", "- / -"} << QStringList{};
        QTest::newRow("target not a number")
            << "Tim Rusak"
            << "dua juta" << QStringList{"Tim Rusak", "Tim Rusak", "-", "dua juta", ""}
            << QStringList{"Target \"dua juta\" bukan angka."};
    }
    void awkwardTeams()
    {
        QFETCH(QString, team);
        QFETCH(QString, target);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, errors);
        // Doubles each single quote for the SQL literal, so a name with one quote gets two there.
        const QString quotedTeam = QString(team).replace("'", "''");
        // The added team row holds the team in INFO1, the member in INFO2 (its quote already
        // doubled), a fixed 1500000 in INFO3 and the target text in INFO4.
        control(QString("insert into EXTENDEDDET (EXTENDEDTYPEID, INFO1, INFO2, INFO3, INFO4) "
                        "values (8, '%1', 'Ma''ruf', '1500000', '%2')")
                    .arg(quotedTeam, target));
        // The guard deletes the row on every exit, including a failed comparison that returns
        // early.
        const auto remove = qScopeGuard([&] {
            control("delete from EXTENDEDDET where EXTENDEDTYPEID=8 and INFO1='" + quotedTeam +
                    "'");
        });
        Session& s = *m_all;
        // Activation rebuilds the list, so the new team can be picked.
        s.activate();
        s.pick(team, QDate(2025, 1, 1), QDate(2026, 6, 30));
        s.press("btncek");
        const double expected = achieved({"Ma'ruf"}, QDate(2025, 1, 1), QDate(2026, 6, 30), true);
        QVERIFY(expected > 0);
        // The achieved label depends on the data, so its expected text is filled in from the
        // tables.
        labels[2] = SalesTotals::rupiah(expected);
        QCOMPARE(s.labels(), labels);
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Error), errors);
        // A target of 0 is passed by any sale.
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Information).size(),
                 errors.isEmpty() ? 1 : 0);
    }

    // The same day twice, and an end before the start: no sale counts; the days are the
    // absolute difference.
    void oddPeriods()
    {
        Session& s = *m_all;
        // Start equals end: the period has zero days, nothing counts, and the second percentage
        // shows "-".
        s.pick("Andi", QDate(2026, 1, 5), QDate(2026, 1, 5));
        s.press("btncek");
        QCOMPARE(s.labels(), (QStringList{"Andi", "Team Proyek", "0", "5.000.000", "0.00% / -"}));
        // Reversed dates: still no sale counts, but the absolute day difference is not zero, so
        // the second percentage is computed as 0.00%.
        s.pick("Andi", kJanuaryLast, kJanuaryFirst);
        s.press("btncek");
        QCOMPARE(s.labels(),
                 (QStringList{"Andi", "Team Proyek", "0", "5.000.000", "0.00% / 0.00%"}));
        QCOMPARE(s.fixture.messages.texts(), QStringList());
    }

    // The ranking of every salesman: a row per salesman and company, the grand total.
    void allSalesRanking()
    {
        Session& s = *m_all;
        s.pick("All Sales");
        // All Sales previews the ranking instead of filling the labels.
        const PreparedReport* report = s.press("btncek");
        QVERIFY(report);
        QCOMPARE(report->name, QString("Printrank"));
        QVERIFY(s.companiesClosed());
        const QStringList everyone{"Andi",  "Budi", "Citra",  "Dewi",  "Eko",
                                   "Fajar", "Gita", "Hendra", "Ma'ruf"};
        // The grand total covers all nine salesmen, with no division restriction.
        const double total = achieved(everyone, kJanuaryFirst, kJanuaryLast, false);
        QCOMPARE(s.fixture.viewer.lineOf("GRAND TOTAL"),
                 (QStringList{"GRAND TOTAL", money(total)}));
        // The row's columns: company first, division third, amount last.
        const QStringList andi = s.fixture.viewer.lineOf("Andi");
        QCOMPARE(andi.at(0), QString("KRT"));
        QCOMPARE(andi.at(2), QString("PROYEK"));
        QCOMPARE(andi.last(), QString("2,900,000.00"));
        // The Kantor salesman is left out of the ranking.
        QVERIFY(!s.fixture.viewer.texts().contains("Kantor"));

        // As a file: the PDF reads back, the workbook keeps numbers as numbers.
        const QString pdf = m_dir.filePath("rank.pdf");
        QVERIFY(PdfExporter().exportToFile(*report, pdf).ok());
        const QString text = outputOf("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.contains("Pencapaian Sales All"));
        // The PDF text keeps the columns in order with varying spaces between them, which " +"
        // allows.
        QVERIFY(text.contains(QRegularExpression("KRT +Andi +PROYEK .* 2,900,000\\.00")));
        QVERIFY(text.contains(
            QRegularExpression("GRAND TOTAL +" + QRegularExpression::escape(money(total)))));
        const QString book = m_dir.filePath("rank.xlsx");
        QVERIFY(XlsxExporter().exportToFile(*report, book).ok());
        // Prints every int or float cell value. "2900000" matches both 2900000 and 2900000.0, so
        // either numeric type passes, while text such as "2,900,000.00" does not.
        const QString cells =
            outputOf("/usr/bin/python3", {"-c",
                                          "import sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "print([c.value for r in ws.iter_rows() for c in r "
                                          "if isinstance(c.value, (int, float))])",
                                          book});
        QVERIFY2(cells.contains("2900000"), qPrintable(cells));
    }

    // Typed "All Team" selects "All Sales" on the way: the ranking of the list's salesmen.
    void typedAllTeam()
    {
        Session& s = *m_all;
        // Clears both the selection and the text, so completion starts from nothing.
        s.pick("");
        s.names()->setEditText("");
        QTest::keyClicks(s.names()->lineEdit(), "All ");
        // After "All " the completion shows All Sales; typing on gives All Team while the selected
        // index stays on All Sales.
        QCOMPARE(s.names()->currentText(), QString("All Sales"));
        QTest::keyClicks(s.names()->lineEdit(), "Team");
        QCOMPARE(s.names()->currentText(), QString("All Team"));
        QCOMPARE(s.names()->currentIndex(), s.entries().indexOf("All Sales"));
        s.dialog().findChild<QDateEdit*>("DateAwal")->setDate(kJanuaryFirst);
        s.dialog().findChild<QDateEdit*>("DateAkhir")->setDate(kJanuaryLast);
        QVERIFY(s.press("btncek"));
        // The total counts only the seven salesmen on the list; a salesman outside it must not
        // appear.
        const QStringList listed{"Andi", "Budi", "Citra", "Dewi", "Eko", "Fajar", "Ma'ruf"};
        QCOMPARE(s.fixture.viewer.lineOf("GRAND TOTAL").last(),
                 money(achieved(listed, kJanuaryFirst, kJanuaryLast, false)));
        QVERIFY(!s.fixture.viewer.texts().contains("Gita"));

        // Back from the preview the box still holds both, so the press runs the same.
        const QStringList ranking = s.fixture.viewer.texts();
        // Activation resets the end date, so it is set back before the second press.
        s.activate();
        QCOMPARE(s.names()->currentText(), QString("All Team"));
        s.dialog().findChild<QDateEdit*>("DateAkhir")->setDate(kJanuaryLast);
        QVERIFY(s.press("btncek"));
        // The second ranking must match the first, text for text.
        QCOMPARE(s.fixture.viewer.texts(), ranking);
    }

    // Every invoice of January but "Kantor"'s, by company, with the four totals.
    void invoiceDetailAllSales()
    {
        Session& s = *m_all;
        s.pick("All Sales");
        const PreparedReport* report = s.press("btndetail");
        QVERIFY(report);
        QCOMPARE(report->name, QString("printdetail"));
        QVERIFY(s.companiesClosed());
        // The expected totals come from invoiceTotals over the same period, so they follow the
        // demo data.
        const InvoiceTotals t = invoiceTotals(kJanuaryFirst, kJanuaryLast);
        const auto total = [&](const char* label) { return s.fixture.viewer.lineOf(label).last(); };
        QCOMPARE(total("TOTAL DPP INVOICE"), money(t.dppLessReturns));
        QCOMPARE(total("TOTAL PAID"), money(t.paid));
        // Outstanding before tax is DPP less returns minus paid; the Tax figure is the sum of
        // OWING.
        QCOMPARE(total("TOTAL OUTSTANDING (Exc Tax)"), money(t.dppLessReturns - t.paid));
        QCOMPARE(total("TOTAL OUTSTANDING (Tax)"), money(t.owing));
        // Sample row: a DPP of 1,500,000 less 835,000 paid and 0 leaves 665,000 outstanding.
        QCOMPARE(s.fixture.viewer.lineOf("SOKA-A-0001"),
                 (QStringList{"Toko Pak'De", "SOKA-A-0001", "10/01/2026", "1,500,000.00",
                              "835,000.00", "0.00", "665,000.00", "Andi", "BSM"}));

        const QString pdf = m_dir.filePath("detail.pdf");
        QVERIFY(PdfExporter().exportToFile(*report, pdf).ok());
        const QString text = outputOf("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.contains("Report Sales Omset by Invoice Detail"));
        // Columns in the PDF text are separated by varying spaces, hence " +" between the fields.
        QVERIFY(
            text.contains(QRegularExpression("KRT-A-0002 +31/01/2026 +2,000,000\\.00 +0\\.00")));
        QVERIFY(text.contains(
            QRegularExpression("TOTAL PAID +" + QRegularExpression::escape(money(t.paid)))));
    }

    // One salesman's invoices, dollars included (no currency condition): Andi's known ones.
    void invoiceDetailOneSalesman()
    {
        Session& s = *m_all;
        s.pick("Andi");
        QVERIFY(s.press("btndetail"));
        // Invoice numbers contain "-A-", which picks them out from all the texts in the preview.
        QStringList invoices;
        for (const QString& text : s.fixture.viewer.texts())
            if (text.contains("-A-"))
                invoices << text;
        invoices.sort();
        QCOMPARE(invoices, (QStringList{"KRT-A-0001", "KRT-A-0002", "KRT-A-0005", "SOKA-A-0001",
                                        "SOKA-A-0002"}));
        // DPP 5,500,100 less 2,835,100 paid is the 2,665,000 outstanding before tax.
        QCOMPARE(s.fixture.viewer.lineOf("TOTAL DPP INVOICE").last(), QString("5,500,100.00"));
        QCOMPARE(s.fixture.viewer.lineOf("TOTAL PAID").last(), QString("2,835,100.00"));
        QCOMPARE(s.fixture.viewer.lineOf("TOTAL OUTSTANDING (Exc Tax)").last(),
                 QString("2,665,000.00"));
        QCOMPARE(s.fixture.viewer.lineOf("TOTAL OUTSTANDING (Tax)").last(),
                 QString("2,885,000.00"));
    }

    // A second salesman with the same first name lists with the first instead of failing.
    void sharedFirstName()
    {
        FbConnection krt;
        krt.setParams(company(0));
        // A second KRT salesman with the same first name and no invoices; the guard deletes him on
        // every exit.
        krt.execute("insert into SALESMAN (SALESMANID, FIRSTNAME, JOBTITLE) values (990001, "
                    "'Andi', 'RETAIL')");
        const auto remove =
            qScopeGuard([&] { krt.execute("delete from SALESMAN where SALESMANID=990001"); });
        Session& s = *m_all;
        s.pick("Andi");
        QVERIFY(s.press("btndetail"));
        QCOMPARE(s.fixture.messages.texts(), QStringList());
        // The total is unchanged: the extra salesman adds nothing and causes no error.
        QCOMPARE(s.fixture.viewer.lineOf("TOTAL DPP INVOICE").last(), QString("5,500,100.00"));
    }

    // For a team the detail is the ranking of its members, whatever ran before.
    void teamDetailAfterOtherChecks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("salesman check") << "Andi";
        QTest::newRow("invoice detail") << "All Sales";
        QTest::newRow("other team's check") << "Team Retail";
    }
    void teamDetailAfterOtherChecks()
    {
        QFETCH(QString, before);
        Session& s = *m_all;
        s.pick(before);
        // Leaves different state behind before the team detail runs: a salesman check, an invoice
        // detail, or another team's check.
        s.press(before == "All Sales" ? "btndetail" : "btncek");
        const QDate first(2025, 1, 1), last(2026, 6, 30);
        s.pick("Team Proyek", first, last);
        const PreparedReport* report = s.press("btndetail");
        QVERIFY(report);
        QCOMPARE(report->name, QString("Printrank"));
        QCOMPARE(s.fixture.messages.texts(), QStringList());
        QStringList names;
        for (const QString& text : s.fixture.viewer.texts())
            if (QStringList{"Andi", "Budi", "Citra", "Dewi", "Eko"}.contains(text))
                names << text;
        // A name can appear on several rows, one per company, so duplicates are dropped before
        // comparing.
        names.removeDuplicates();
        // Only the team's three members appear, and none of the other team's.
        QCOMPARE(names, (QStringList{"Andi", "Budi", "Citra"}));
        QCOMPARE(s.fixture.viewer.lineOf("GRAND TOTAL").last(),
                 money(achieved({"Andi", "Budi", "Citra"}, first, last, false)));
    }

    // Back from a message or a preview the list is rebuilt and the dates reset; the entry
    // the box shows stays selected, so the next press is for the same salesman.
    void activationKeepsTheEntry()
    {
        Session& s = *m_all;
        s.pick("Andi");
        s.press("btncek");
        // Activation after a check, as when a message closes.
        s.activate();
        QCOMPARE(s.names()->currentText(), QString("Andi"));
        QCOMPARE(s.names()->currentIndex(), s.entries().indexOf("Andi"));
        // The dates reset on activation while the entry stays selected.
        QCOMPARE(s.dialog().findChild<QDateEdit*>("DateAkhir")->date(), s.fixture.clock.today());
        QVERIFY(s.press("btndetail"));
        QCOMPARE(s.fixture.viewer.last().name, QString("printdetail"));
    }

    // A company database that cannot be reached: its error, and the next check works once
    // it is back.
    // A restricted user never reaches beyond the list: nothing chosen, a name outside it, or
    // "All Sales" set into the box are refused with a reason, and nothing is read.
    void restrictedRefusals_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("reason");
        // Warning given when no usable entry is chosen.
        const QString nothing = "Pilih nama sales dari daftar terlebih dahulu";
        for (const char* button : {"btncek", "btndetail"}) {
            // Each refusal is tried on both buttons: blank text, a name outside a restricted list,
            // All Sales for a user whose list lacks it, and the five-names user's blank entry.
            QTest::addRow("%s, nothing chosen", button) << "100005"
                                                        << "" << button << nothing;
            QTest::addRow("%s, outside the list", button)
                << "100006"
                << "Fajar" << button << "Nama sales \"Fajar\" tidak ada dalam daftar anda";
            QTest::addRow("%s, All Sales", button)
                << "100003"
                << "All Sales" << button << "Nama sales \"All Sales\" tidak ada dalam daftar anda";
            QTest::addRow("%s, five names, empty one", button) << "100003"
                                                               << "" << button << nothing;
        }
    }
    void restrictedRefusals()
    {
        QFETCH(QString, nik);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QString, reason);
        Session s(nik);
        QVERIFY(s.ok);
        QVERIFY(s.names()->lineEdit()->isReadOnly());
        // For 100003, pick("") selects one of the list's blank entries; for the other users it
        // clears the selection.
        s.pick("");
        // setEditText sets the text even though typing into the edit is blocked.
        s.names()->setEditText(text);
        // No statement may run between the press and the warning.
        const qint64 before = s.fixture.window->connections().statistics().executions;
        QVERIFY(!s.press(qPrintable(button)));
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Warning), QStringList{reason});
        QCOMPARE(s.fixture.window->connections().statistics().executions, before);
    }

    // The list could not be read when the window opened: the box stays closed to typing and
    // nothing runs, least of all a ranking of everyone.
    void restrictedWithoutList()
    {
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(f.login("100005"));
        SalesAchievementDialog& dialog = *f.omset;
        auto* names = dialog.findChild<QComboBox*>("cbnamasales");
        QVERIFY(names->lineEdit()->isReadOnly()); // from the start, before any list
        ConnectionSet& set = f.window->connections();
        const ConnectionParams good = set.control.params();
        ConnectionParams dead = good;
        // The control connection is dropped and pointed at an unreachable host before activation,
        // so reading the list fails; the good parameters go back straight after, so later
        // statements can reach the server.
        dead.host = WindowFixture::deadAddress();
        set.control.drop();
        set.control.setParams(dead);
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &activation);
        set.control.setParams(good);
        // The failed read reports exactly one error.
        QCOMPARE(f.messages.texts(Messages::Kind::Error).size(), 1);
        QVERIFY(names->lineEdit()->isReadOnly());
        // Even with All Sales in the box, both buttons refuse because no list was read, and
        // nothing is previewed.
        names->setEditText("All Sales");
        for (const char* button : {"btncek", "btndetail"}) {
            f.messages.clear();
            dialog.findChild<QPushButton*>(button)->click();
            QCOMPARE(f.messages.texts(Messages::Kind::Warning),
                     QStringList{"Daftar sales belum terbaca, silahkan buka kembali Sales Report"});
            QCOMPARE(f.viewer.count(), 0);
        }
    }

    // The restricted user's own entries: "All Team" ranks the list's salesmen only, a salesman
    // entry gives that salesman's own figures and invoices, with no entry selected too.
    void restrictedScope()
    {
        Session s("100006");
        QVERIFY(s.ok);
        // For this user, All Team ranks only the three listed salesmen.
        s.pick("All Team");
        QVERIFY(s.press("btncek"));
        const QStringList listed{"Andi", "Budi", "Citra"};
        QCOMPARE(s.fixture.viewer.lineOf("GRAND TOTAL").last(),
                 money(achieved(listed, kJanuaryFirst, kJanuaryLast, false)));
        for (const char* outside : {"Dewi", "Eko", "Fajar", "Gita", "Hendra", "Ma'ruf"})
            QVERIFY2(!s.fixture.viewer.texts().contains(outside), outside);

        // Nothing selected (as after a preview) with a list name in the box: that salesman.
        s.pick("Budi");
        // With no index selected, the press resolves the typed list name to that salesman.
        s.names()->setCurrentIndex(-1);
        s.names()->setEditText("Budi");
        // The salesman check fills the labels instead of previewing, so press returns null.
        QVERIFY(!s.press("btncek"));
        QCOMPARE(s.label("lblomset"),
                 SalesTotals::rupiah(achieved({"Budi"}, kJanuaryFirst, kJanuaryLast, false)));
        s.names()->setCurrentIndex(-1);
        s.names()->setEditText("Budi");
        QVERIFY(s.press("btndetail"));
        QCOMPARE(s.fixture.viewer.last().name, QString("printdetail"));
        // No other listed salesman's name may appear in this salesman's detail.
        for (const QString& text : s.fixture.viewer.texts())
            QVERIFY2(!listed.contains(text) || text == "Budi", qPrintable(text));
    }

    // With KW pointed at an unreachable host, a team check reports one error, keeps the earlier
    // achieved label and leaves no company query open; once KW's parameters are restored, a
    // salesman check works again.
    void companyDown()
    {
        Session& s = *m_all;
        s.pick("Andi");
        s.press("btncek");
        // The achieved label from a good check, kept for comparison after the failure.
        const QString before = s.label("lblomset");
        FbConnection& kw = s.fixture.window->connections().kw;
        const ConnectionParams good = kw.params();
        ConnectionParams dead = good;
        dead.host = WindowFixture::deadAddress();
        kw.setParams(dead);
        s.pick("Team Proyek");
        s.press("btncek");
        // The parameters go back before the assertions, so a failed comparison does not leave KW
        // unreachable for later tests.
        kw.setParams(good);
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Error).size(), 1);
        QVERIFY(!s.fixture.messages.texts(Messages::Kind::Error).first().isEmpty());
        QCOMPARE(s.label("lblomset"), before);
        QVERIFY(s.companiesClosed());

        s.pick("Andi");
        s.press("btncek");
        QCOMPARE(s.fixture.messages.texts(Messages::Kind::Error), QStringList());
        // The same figure as the first check in salesmanCheck.
        QCOMPARE(s.label("lblomset"), QString("5.400.000"));
    }
};

QTEST_MAIN(TestSalesAchievement)
#include "tst_sales_achievement.moc"
