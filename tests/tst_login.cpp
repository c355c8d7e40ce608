// vid_test: DB
#include "app/MainWindow.h"
#include "firebird/FbQuery.h"
#include "records/DateRules.h"
#include "sales/SalesAchievementDialog.h"
#include "stock/StockGrid.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"
#include "tests/support/ControlDb.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Login by NIK, the rights it reveals, the online stamp, and leaving the program.
class TestLogin : public QObject
{
    Q_OBJECT

    static QStringList statusOf(const QString& nik)
    {
        // The expectations below show each matching row coming back as its three columns joined by
        // '|', with null columns as empty text, and one line per row.
        return ControlDb().lines(
            QStringLiteral("select INFO6, INFO7, INFO8 from EXTENDEDDET where EXTENDEDTYPEID=2 "
                           "and INFO1=:NIK"),
            {{QStringLiteral("NIK"), nik}});
    }
    static void execute(const QString& sql) { ControlDb().execute(sql); }

    // Finds the window's action by its object name and reports whether it is visible.
    static bool actionVisible(MainWindow& w, const char* name)
    {
        return w.findChild<QAction*>(QLatin1String(name))->isVisible();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        // A user whose rights columns all hold '2', for the "all 2" row of rights; the fixed id
        // 9099 lets cleanupTestCase delete exactly this row.
        execute(QStringLiteral(
            "insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, INFO1, INFO5, INFO9, INFO10, "
            "INFO11, INFO12, INFO18, INFO19) values (9099, 2, '100099', '2', 'Dua Semua', '2', "
            "'2', "
            "'2', '2', '2')"));
    }
    void cleanupTestCase()
    {
        execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = 9099"));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("itemToBuy");
        QTest::addColumn<bool>("sales");
        QTest::addColumn<bool>("price");
        QTest::addColumn<bool>("oldStock");
        QTest::newRow("all 1") << "100001" << true << true << true << true << true << true << true;
        QTest::newRow("all 0") << "100002" << false << false << false << false << false << false
                               << false;
        QTest::newRow("mixed, blank, null, Y")
            << "100003" << true << false << false << true << true << false << false;
        // Every right is expected to be off for this user, so the value '2' grants none of them.
        QTest::newRow("all 2") << "100099" << false << false << false << false << false << false
                               << false;
    }
    void rights()
    {
        QFETCH(QString, nik);
        QFETCH(bool, print);
        QFETCH(bool, online);
        QFETCH(bool, admin);
        QFETCH(bool, itemToBuy);
        QFETCH(bool, sales);
        QFETCH(bool, price);
        QFETCH(bool, oldStock);
        // The configuration restores the old-stock source, so that the check below shows a user
        // without that right ends up on rb2 anyway.
        WindowFixture f(WindowFixture::testServers(), true, "DbAktif=OLD STOCK\r\n");
        QVERIFY(f.login(nik));
        MainWindow& w = *f.window;
        StockView& v = w.stockView();
        QCOMPARE(!byName<QWidget>(v.panel(), "btnPrint")->isHidden(), print);
        QCOMPARE(actionVisible(w, "stockprint1"), print);
        QCOMPARE(actionVisible(w, "CekOnline1"), online);
        QCOMPARE(actionVisible(w, "UserProfile1"), admin);
        QCOMPARE(actionVisible(w, "ItemtoBuy1"), itemToBuy);
        QCOMPARE(actionVisible(w, "salesreport1"), sales);
        QCOMPARE(actionVisible(w, "SalesReport2"), sales);
        // Each of the three company grids shows price columns 11 and 12 only with the price right,
        // and then at a design width of 80.
        for (int company = 0; company < 3; ++company) {
            StockGrid* grid = v.grid(company);
            for (int column : {11, 12}) {
                QCOMPARE(grid->isColumnShown(column), price);
                if (price)
                    QCOMPARE(grid->designWidth(column), 80);
            }
        }
        for (const char* box : {"cbhbeli", "cbhpp"}) {
            QCheckBox* b = byName<QCheckBox>(v.panel(), box);
            // All three must hold with the price right; without it, any one of them being false is
            // enough.
            QCOMPARE(!b->isHidden() && b->isEnabled() && b->isChecked(), price);
        }
        QRadioButton* rb3 = byName<QRadioButton>(v.panel(), "rb3");
        QCOMPARE(!rb3->isHidden() && rb3->isEnabled(), oldStock);
        // Without the old-stock right the source is the three companies, whatever was restored.
        if (!oldStock)
            QVERIFY(byName<QRadioButton>(v.panel(), "rb2")->isChecked());
        // GroupBox7 is hidden after a login; refusedNiks shows it still shown when the login is
        // refused.
        QVERIFY(w.findChild<QGroupBox*>(QStringLiteral("GroupBox7"))->isHidden());
        for (const char* box : {"GroupBox2", "GroupBox3", "GroupBox4"})
            QVERIFY(!byName<QWidget>(v.panel(), box)->isHidden());
    }

    void typedNikAndEnterLogIn()
    {
        WindowFixture f(WindowFixture::testServers());
        f.start();
        auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("nik"));
        // Five characters and Return do not log in; the sixth character and the keypad Enter then
        // do, so both keys start a login.
        QTest::keyClicks(field, QStringLiteral("10000"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!f.window->loggedIn());
        QTest::keyClicks(field, QStringLiteral("2"));
        QTest::keyClick(field, Qt::Key_Enter);
        QVERIFY(f.window->loggedIn());
        // The field keeps the full NIK after the login.
        QCOMPARE(field->text(), QStringLiteral("100002"));
    }

    void welcomeAndOnlineStamp()
    {
        WindowFixture f(WindowFixture::testServers());
        f.start();
        // A moment no other test logs in at, so that an earlier login's stamp cannot pass.
        f.clock.moment = QDateTime(QDate(2026, 3, 12), QTime(11, 22, 33));
        QVERIFY(f.login(QStringLiteral("100002")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Selamat Datang Tamu Gudang")});
        QCOMPARE(f.messages.shown[0].kind, Messages::Kind::Information);
        // The login stamps the user's row as Online with the time and date of the fixture's clock.
        QCOMPARE(statusOf(QStringLiteral("100002")),
                 QStringList{QStringLiteral("Online|11:22:33|12/03/2026")});
        QCOMPARE(shortDate(f.window->loginState().loginDate), QStringLiteral("12/03/2026"));
        // Edit2 is the banner shown only on the fallback server; offlineBannerOnTheFallbackOnly
        // covers the shown case.
        QVERIFY(f.window->findChild<QLineEdit*>(QStringLiteral("Edit2"))->isHidden());

        // A second run of the same user overwrites the same row.
        WindowFixture again(WindowFixture::testServers());
        again.clock.moment = QDateTime(QDate(2026, 3, 15), QTime(7, 0, 1));
        QVERIFY(again.login(QStringLiteral("100002")));
        // statusOf still returns exactly one line, so the second login rewrote the row instead of
        // adding one.
        QCOMPARE(statusOf(QStringLiteral("100002")),
                 QStringList{QStringLiteral("Online|07:00:01|15/03/2026")});
    }

    void refusedNiks_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::newRow("five characters") << "12345";
        QTest::newRow("unknown") << "999999";
        // Text with quotes in it is refused like any unknown NIK and matches no row.
        QTest::newRow("quotes") << "100001' or '1'='1";
        // Spaces around a valid NIK are not trimmed, so the login is refused.
        QTest::newRow("spaces") << " 100001 ";
        QTest::newRow("200 characters") << QString(200, QLatin1Char('9'));
    }
    void refusedNiks()
    {
        QFETCH(QString, nik);
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(!f.login(nik));
        // A refused NIK shows no message at all, and the main panels and the print action stay
        // hidden.
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(!f.window->findChild<QGroupBox*>(QStringLiteral("GroupBox7"))->isHidden());
        QVERIFY(byName<QWidget>(f.window->stockView().panel(), "GroupBox2")->isHidden());
        QVERIFY(!actionVisible(*f.window, "stockprint1"));
    }

    void salesFilterCompletesTheStatements_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::addColumn<QStringList>("summaryTail");
        QTest::addColumn<QStringList>("detailTail");
        // The all-seeing user gets no salesman filter, only the closing order and group clauses.
        QTest::newRow("sees all") << "100001" << QStringList{"order by L.CurrencyName"}
                                  << QStringList{
                                         "group by L.PERSONNAME, L.SALESMANNAME, L.TYPENAME "
                                         "order by L.SALESMANNAME"};
        // With teams, each salesman gets its own "in" clause, joined with "or" inside one pair of
        // parentheses, in both the summary and the detail statements.
        QTest::newRow("two teams")
            << "100005" << QStringList{"and (S.FIRSTNAME in ('Andi')", "or S.FIRSTNAME in ('Budi')",
                                       "or S.FIRSTNAME in ('Citra')",  "or S.FIRSTNAME in ('Dewi')",
                                       "or S.FIRSTNAME in ('Eko'))",   "order by L.CurrencyName"}
            << QStringList{"and (L.SALESMANNAME in ('Andi')",
                           "or L.SALESMANNAME in ('Budi')",
                           "or L.SALESMANNAME in ('Citra')",
                           "or L.SALESMANNAME in ('Dewi')",
                           "or L.SALESMANNAME in ('Eko'))",
                           "group by L.PERSONNAME, L.SALESMANNAME, L.TYPENAME order by "
                           "L.SALESMANNAME"};
        // Without a team, one "in" list of five entries is used, with the unused ones left as
        // empty strings.
        QTest::newRow("no team")
            << "100003"
            << QStringList{"and S.FIRSTNAME in ('Budi','Citra','','','')",
                           "order by L.CurrencyName"}
            << QStringList{"and L.SALESMANNAME in ('Budi','Citra','','','')",
                           "group by L.PERSONNAME, L.SALESMANNAME, L.TYPENAME order by "
                           "L.SALESMANNAME"};
    }
    void salesFilterCompletesTheStatements()
    {
        QFETCH(QString, nik);
        QFETCH(QStringList, summaryTail);
        QFETCH(QStringList, detailTail);
        WindowFixture f(WindowFixture::testServers());
        auto* names = f.omset->findChild<QComboBox*>(QStringLiteral("cbnamasales"));
        // A stale entry added before login: afterwards the list holds one entry for the all-seeing
        // user and none for the others, so login clears what was there.
        names->addItem(QStringLiteral("stale"));
        QVERIFY(f.login(nik));
        const QStringList& summary = f.window->loginState().receivablesSummarySql;
        const QStringList& detail = f.window->loginState().receivablesDetailSql;
        // Only the last lines of each statement list are compared, as many as the row expects.
        QCOMPARE(summary.mid(summary.size() - summaryTail.size()), summaryTail);
        QCOMPARE(detail.mid(detail.size() - detailTail.size()), detailTail);
        QCOMPARE(names->count(), nik == QLatin1String("100001") ? 1 : 0);
    }

    void offlineBannerOnTheFallbackOnly()
    {
        const auto s = WindowFixture::testServers();
        // The second server address is dead, so the login falls through to the fallback server,
        // which shows the update banner.
        WindowFixture f({s.lan, WindowFixture::deadAddress(), s.fallback}, false);
        QVERIFY(f.login(QStringLiteral("100002")));
        auto* banner = f.window->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QVERIFY(!banner->isHidden());
        QCOMPARE(banner->text(), QStringLiteral("Update :28/06/2026 16:20:00"));
        // The banner's read leaves no result open on company A; the attachment is kept.
        QVERIFY(!f.window->stockView().krt().isActive());
    }

    void closingWritesSettingsAndStamps()
    {
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(f.login(QStringLiteral("100004")));
        // Choosing rb1 makes the saved configuration read DbAktif=KRT.
        byName<QRadioButton>(f.window->stockView().panel(), "rb1")->click();
        f.clock.moment = QDateTime(QDate(2026, 3, 14), QTime(17, 45, 0));
        f.messages.clear();
        // close asks for confirmation first; the fixture's message stub answers it, and the window
        // closes.
        QVERIFY(f.window->close());
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("Anda yakin ingin menutup aplikasi ini ?")});
        const QByteArray ini = f.configText();
        // The settings file is written with CRLF line ends and in the fixed key order below.
        QVERIFY2(ini.contains("[Server]\r\nLAN="), ini.constData());
        QVERIFY2(
            ini.contains("[Config]\r\nLTC=1\r\nMEZANINE=1\r\nRAK=1\r\nBOOKING=1\r\nONORDER=1\r\n"
                         "PEC=0\r\nPRODUKSI=0\r\nWIP=0\r\nONSO=0\r\nIR=0\r\nDbAktif=KRT\r\n"
                         "Sortby=Deskripsi\r\nKode=0\r\nFilter=Deskripsi\r\n"),
            ini.constData());
        // Closing stamps the row Disconnected with the time the fixture's clock gives.
        QCOMPARE(statusOf(QStringLiteral("100004")),
                 QStringList{QStringLiteral("Disconnected|17:45:00|14/03/2026")});
    }

    void cancelAndExitWriteNoSettings()
    {
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(f.login(QStringLiteral("100004")));
        const QByteArray before = f.configText();
        // Declining the question leaves the window open, the settings file unchanged and the row
        // still Online.
        f.messages.answers = {false};
        QVERIFY(!f.window->close());
        QCOMPARE(f.configText(), before);
        QCOMPARE(statusOf(QStringLiteral("100004")).value(0).section('|', 0, 0),
                 QStringLiteral("Online"));
        f.messages.answers = {true};
        // Exit1, answered yes, hides the window and stamps Disconnected but writes no settings,
        // unlike close.
        f.window->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.configText(), before);
        QCOMPARE(statusOf(QStringLiteral("100004")).value(0).section('|', 0, 0),
                 QStringLiteral("Disconnected"));
    }

    void unwritableSettingsKeepTheWindowOpen()
    {
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(f.login(QStringLiteral("100004")));
        // Files where the program folder and the user's folder should be: Config.ini can be
        // written in neither place, and the error names the last one tried.
        f.context.programDir = f.configPath();
        f.context.userConfigDir = f.configPath() + QStringLiteral("/user");
        f.messages.clear();
        QVERIFY(!f.window->close());
        QCOMPARE(f.messages.texts(Messages::Kind::Error),
                 QStringList{QStringLiteral("Unable to write to ") + f.configPath() +
                             QStringLiteral("/user/Config.ini")});
        // When the settings cannot be written, the row keeps its Online stamp as well as the
        // window staying open.
        QCOMPARE(statusOf(QStringLiteral("100004")).value(0).section('|', 0, 0),
                 QStringLiteral("Online"));
    }

    // With the NIK field empty, closing stamps no row, not even one whose NIK is empty text.
    void closingWithEmptyNikStampsNoRow()
    {
        execute(QStringLiteral("insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, INFO1, "
                               "INFO6) values (9098, 2, '', 'Online')"));
        // The guard deletes the row even when a check fails and returns early.
        auto remove = qScopeGuard(
            [] { execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = 9098")); });
        WindowFixture f(WindowFixture::testServers());
        f.start();
        QVERIFY(f.window->close());
        // A close with no login leaves the empty-NIK row exactly as inserted, Online with no time
        // or date.
        QCOMPARE(statusOf(QString()), QStringList{QStringLiteral("Online||")});
    }

    void closingWithoutControlDatabaseStillEnds()
    {
        WindowFixture f(WindowFixture::testServers());
        QVERIFY(f.login(QStringLiteral("100004")));
        // The control database gone: point the connection at a server that is not there.
        ConnectionParams p = f.window->connections().control.params();
        p.host = WindowFixture::deadAddress();
        f.window->connections().control.setParams(p);
        // A control database that cannot be reached neither stops the close nor shows an error;
        // the row keeps its Online stamp.
        QVERIFY(f.window->close());
        QVERIFY(f.messages.texts(Messages::Kind::Error).isEmpty());
        QCOMPARE(statusOf(QStringLiteral("100004")).value(0).section('|', 0, 0),
                 QStringLiteral("Online"));
    }
};

// QTEST_MAIN creates a QApplication, which the windows, widgets and key clicks of these tests
// need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
