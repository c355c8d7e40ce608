// vid_test: DB
#include "admin/UserProfileDialog.h"
#include "app/MainWindow.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbStatistics.h"
#include "records/ConnectionSet.h"
#include "sales/SalesAchievementDialog.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"
#include "tests/support/ControlDb.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace
{

// Users whose every right slot holds text that looks like a grant but is not "1"; their sales
// slot is empty or NULL, which is no sales right either.
struct OddUser {
    // Row id in the control table; cleanupTestCase deletes the range 9301 to 9304.
    int id;
    // NIK the odd user logs in with.
    const char* nik;
    // Text written into each right slot.
    const char* value;
    // Goes into the insert unquoted, so it must be a complete literal such as NULL or ''.
    const char* salesSlot; // SQL literal
};
// Each value is close to "1" but not equal to it: a letter, a doubled digit, a leading space, or
// nothing.
constexpr OddUser kOddUsers[] = {
    {9301, "930001", "Y", "NULL"},
    {9302, "930002", "11", "''"},
    {9303, "930003", " 1", "NULL"},
    {9304, "930004", "", "''"},
};
// 100001 holds every right; 100002 holds "0" in every slot and no sales scope.
const QStringList kLacking{QString(), "100002", "930001", "930002", "930003", "930004"};
// The only NIK expected to run every command; kLacking holds an empty NIK for nobody logged in,
// the user with "0" everywhere, and the four odd users.
const QString kHolder = QStringLiteral("100001");

// Runs one statement on the control database through a fresh ControlDb.
void control(const QString& sql)
{
    ControlDb().execute(sql);
}

// Rejects the modal dialog that comes up while `command` runs; true when one came up.
bool ranModal(const std::function<void()>& command)
{
    // A 10 ms timer looks for the active modal dialog. Its timeouts are delivered by the dialog's
    // own event loop, so a command blocked in that loop returns once the dialog is rejected. The
    // timer stops when it goes out of scope here.
    bool opened = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    watch.start();
    // A command that shows no modal dialog returns without running an event loop, so the timer
    // never fires and the result is false.
    command();
    return opened;
}

} // namespace

// Every command checked where it runs: reached directly (the slot, a hidden menu entry, a
// key, a stale selection) by nobody or by a user without its right, it shows nothing,
// reaches no database and writes nothing; by a user with the right it runs.
class TestRights : public QObject
{
    Q_OBJECT

    static void runCommand(WindowFixture& f, const QString& command)
    {
        // Maps each command name in commands_data to one way a user reaches it: a button, a menu
        // action found by object name, or key presses. The objects found are used without a null
        // check, so the names must match the window's.
        MainWindow& w = *f.window;
        auto trigger = [&w](const char* entry) {
            w.findChild<QAction*>(QLatin1String(entry))->trigger();
        };
        if (command == "print button") {
            byName<QPushButton>(w.stockView().panel(), "btnPrint")->click();
        } else if (command == "print stock") {
            trigger("stockprint1");
        } else if (command == "item to buy") {
            trigger("ItemtoBuy1");
        } else if (command == "sales report") {
            // The sales and profile windows are modal; when one opens, a plain message is recorded
            // so that commands() counts the command as having shown something.
            if (ranModal([&] { trigger("SalesReport2"); }))
                f.messages.show(Messages::Kind::Plain, QStringLiteral("<sales window opened>"));
        } else if (command == "sales check" || command == "invoice detail") {
            f.omset->findChild<QPushButton*>(command == "sales check" ? "btncek" : "btndetail")
                ->click();
        } else if (command == "receivables summary") {
            trigger("Summary1");
        } else if (command == "receivables detail") {
            trigger("Detail1");
        } else if (command == "online list") {
            trigger("CekOnline1");
        } else if (command == "online refresh") {
            w.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
        } else if (command == "user profile") {
            if (ranModal([&] { trigger("UserProfile1"); }))
                f.messages.show(Messages::Kind::Plain, QStringLiteral("<profile opened>"));
        } else if (command == "profile save" || command == "profile delete") {
            // Save and delete target user 100002, and the confirmation a holder is asked is
            // answered No; the question itself counts as shown, so the holder row passes without
            // writing.
            f.profile->findChild<QComboBox*>(QStringLiteral("cbnik"))
                ->setEditText(QStringLiteral("100002"));
            f.messages.answers = {false}; // the holder is asked, and cancels
            f.profile->findChild<QPushButton*>(command == "profile save" ? "Button1" : "Button2")
                ->click();
        } else if (command == "old stock") {
            // A selection the login did not leave, then Enter in the description field.
            StockView& v = w.stockView();
            byName<QRadioButton>(v.panel(), "rb3")->setChecked(true);
            auto* field = byName<QLineEdit>(v.panel(), "vidarera");
            field->setText(QStringLiteral("kabel"));
            // Return in the description field is the key path that starts the look-up.
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            // A name not handled here fails the current row instead of passing silently.
            QFAIL(qPrintable(QStringLiteral("unknown command ") + command));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        // Each odd user gets a type-2 row with the value in INFO5, INFO10 to INFO12, INFO18 and
        // INFO19, "Hak " plus the value in INFO9, and the sales literal in INFO13. The first arg
        // fills %1 and the three-string arg fills %2 to %4, so 9302 gives INFO1 '930002', INFO5
        // '11' and INFO13 ''.
        for (const OddUser& u : kOddUsers)
            control(
                QStringLiteral("insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, "
                               "INFO1, INFO5, INFO9, INFO10, INFO11, INFO12, INFO13, INFO18, "
                               "INFO19) values (%1, 2, '%2', '%3', 'Hak %3', '%3', '%3', "
                               "'%3', %4, '%3', '%3')")
                    .arg(u.id)
                    .arg(QLatin1String(u.nik), QLatin1String(u.value), QLatin1String(u.salesSlot)));
    }
    void cleanupTestCase()
    {
        // Removes exactly the four odd users that initTestCase added.
        control(
            QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID between 9301 and 9304"));
        // The logins stamped the users online; the next tests expect them as they were.
        control(QStringLiteral("update EXTENDEDDET set INFO6='Disconnected', INFO7='17:30:05', "
                               "INFO8='10/06/2026' where EXTENDEDTYPEID=2 and INFO1 in "
                               "('100001', '100002')"));
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("nik"); // empty: nobody logged in
        QTest::addColumn<bool>("runs");
        // Fourteen commands, each tried by the six lacking logins, which must not run it, and by
        // the holder, who must: 98 rows.
        const char* commands[] = {"print button",        "print stock",        "item to buy",
                                  "sales report",        "sales check",        "invoice detail",
                                  "receivables summary", "receivables detail", "online list",
                                  "online refresh",      "user profile",       "profile save",
                                  "profile delete",      "old stock"};
        for (const char* command : commands) {
            for (const QString& nik : kLacking)
                QTest::addRow("%s, %s", command, nik.isEmpty() ? "nobody" : qPrintable(nik))
                    << QString::fromLatin1(command) << nik << false;
            QTest::addRow("%s, holder", command) << QString::fromLatin1(command) << kHolder << true;
        }
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, nik);
        QFETCH(bool, runs);
        // A fresh window for each row, so no state or rights carry over from earlier rows.
        WindowFixture f(WindowFixture::testServers());
        // An empty NIK starts the window without a login.
        if (nik.isEmpty())
            f.start();
        else
            QVERIFY(f.login(nik));
        // Messages from start-up or login are cleared, so only the command's own output is judged.
        f.messages.clear();
        // Baselines taken after the login: the control-database rows, the statement count on the
        // window's connections, and the number of previewed reports.
        const QStringList rowsBefore = ControlDb().records();
        const FbStatistics& statistics = f.window->connections().statistics();
        const qint64 executionsBefore = statistics.executions;
        const int reportsBefore = f.viewer.count();

        runCommand(f, command);

        const qint64 executions = statistics.executions - executionsBefore;
        // A message or a newly previewed report counts as the command showing something.
        const bool shown = !f.messages.shown.isEmpty() || f.viewer.count() > reportsBefore;
        if (runs) {
            // For the holder, any sign of work passes and nothing more is checked.
            QVERIFY2(executions > 0 || shown, "the holder's command did nothing");
            return;
        }
        // A lacking user's command must stay silent, preview nothing, run no statement, and leave
        // the control rows as they were.
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(f.viewer.count(), reportsBefore);
        QCOMPARE(executions, qint64(0));
        QCOMPARE(ControlDb().records(), rowsBefore);
    }

    // A login without the old-stock right empties whatever the old-stock result held.
    void loginWithoutOldStockEmptiesItsResult()
    {
        // The settings text makes OLD STOCK the active source that the window restores at start.
        WindowFixture f(WindowFixture::testServers(), true, "DbAktif=OLD STOCK\r\n");
        f.start();
        auto* field = byName<QLineEdit>(f.window->stockView().panel(), "vidarera");
        field->setText(QStringLiteral("kabel"));
        // A search while nobody is logged in.
        QTest::keyClick(field, Qt::Key_Return);
        // Before the login the restored source runs nothing.
        QVERIFY(!f.window->stockView().oldStock().isActive());
        // 100002 holds no old-stock right, so after the login the old-stock query stays inactive
        // and the choice falls back to rb2.
        QVERIFY(f.login(QStringLiteral("100002")));
        QVERIFY(!f.window->stockView().oldStock().isActive());
        QVERIFY(byName<QRadioButton>(f.window->stockView().panel(), "rb2")->isChecked());
    }

    // Closing stamps the session's own NIK, whatever the login field holds, and nothing when
    // nobody logged in.
    void closingStampsOnlyTheSession_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("typed");
        QTest::newRow("nobody, another user's NIK typed") << QString() << "100007";
        QTest::newRow("logged in, another user's NIK typed after") << "100002"
                                                                   << "100007";
    }
    void closingStampsOnlyTheSession()
    {
        QFETCH(QString, login);
        QFETCH(QString, typed);
        // Reads a user's INFO6 status from the control database; when no row matches, value(0)
        // gives an empty string.
        auto status = [](const QString& nik) {
            return ControlDb()
                .lines(QStringLiteral(
                           "select INFO6 from EXTENDEDDET where EXTENDEDTYPEID=2 and INFO1=:NIK"),
                       {{QStringLiteral("NIK"), nik}})
                .value(0);
        };
        // The other user as the demo data leaves him: online since a morning long ago.
        control(QStringLiteral("update EXTENDEDDET set INFO6='Online', INFO7='09:15:00', "
                               "INFO8='10/06/2026' where EXTENDEDTYPEID=2 and INFO1='%1'")
                    .arg(typed));
        // The baseline is taken after the typed user was forced online, so a close that stamped
        // him would change it.
        const QString typedStatusBefore = status(typed);
        QCOMPARE(typedStatusBefore, QStringLiteral("Online"));
        WindowFixture f(WindowFixture::testServers());
        if (login.isEmpty())
            f.start();
        else
            QVERIFY(f.login(login));
        // The login field gets the other user's NIK after the login, so a close that read the
        // field would stamp the wrong user.
        f.window->findChild<QLineEdit*>(QStringLiteral("nik"))->setText(typed);
        // Answers yes to the question asked on close.
        f.messages.answers = {true};
        QVERIFY(f.window->close());
        QCOMPARE(status(typed), typedStatusBefore);
        // Only a real session is stamped Disconnected on close.
        if (!login.isEmpty())
            QCOMPARE(status(login), QStringLiteral("Disconnected"));
    }

    // The command line is a login: every look-up needs a known NIK and takes its rights.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("priceColumns");
        // A priced look-up in the first company and an old-stock look-up, both as CSV.
        const QStringList krt{"--code", "3-9000", "--source", "krt", "--format", "csv"};
        const QStringList old{"--type", "PANEL", "--source", "old", "--format", "csv"};
        // Without a NIK, or with one the control database does not know, the program exits with 2.
        QTest::newRow("no NIK") << krt << 2 << false;
        QTest::newRow("old stock, no NIK") << old << 2 << false;
        QTest::newRow("unknown NIK") << krt + QStringList{"--nik", "999999"} << 2 << false;
        // mid(1) skips the empty NIK, which the no-NIK rows already cover; lacking users are
        // refused old stock with exit 2 but get the price look-up without its price columns.
        for (const QString& nik : kLacking.mid(1)) {
            QTest::addRow("old stock, %s", qPrintable(nik))
                << old + QStringList{"--nik", nik} << 2 << false;
            QTest::addRow("prices, %s", qPrintable(nik))
                << krt + QStringList{"--nik", nik} << 0 << false;
        }
        QTest::newRow("old stock, holder") << old + QStringList{"--nik", kHolder} << 0 << true;
        QTest::newRow("prices, holder") << krt + QStringList{"--nik", kHolder} << 0 << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit);
        QFETCH(bool, priceColumns);
        // Runs the built stock tool against the LAN test server on the fixed LAN port.
        const ProcessRun p = runProcess(
            builtProgram(QStringLiteral("cli/vidarera-stock")),
            arguments + QStringList{"--server", TestServers::lan() + QStringLiteral("/") +
                                                    QString::number(ConnectionSet::kLanPort)});
        QVERIFY2(p.finished, p.err.constData());
        QCOMPARE(p.exitCode, exit);
        const QByteArray out = p.out;
        // A refusal prints nothing on stdout and gives its reason on stderr.
        if (exit != 0) {
            QCOMPARE(out, QByteArray());
            QVERIFY(!p.err.isEmpty());
            return;
        }
        // The header is the text before the first newline; with no newline, indexOf gives -1 and
        // left(-1) takes the whole output.
        const QString header = QString::fromUtf8(out.left(out.indexOf('\n')));
        // Both price columns appear for the holder and neither appears for anyone else.
        QCOMPARE(header.contains(QStringLiteral("Harga Beli")), priceColumns);
        QCOMPARE(header.contains(QStringLiteral("HPP")), priceColumns);
    }
};

QTEST_MAIN(TestRights)
#include "tst_rights.moc"
