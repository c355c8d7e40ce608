// vid_test: DB
#include "admin/UserProfileDialog.h"
#include "app/MainWindow.h"
#include "firebird/FbQuery.h"
#include "platform/AppContext.h"
#include "records/ConnectionSet.h"
#include "records/LoginState.h"
#include "tests/support/ControlDb.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace
{
// Rows of our own, so the demo users other tests expect stay as they are.
constexpr int kFirstId = 9301;
// cleanup deletes every row from kFirstId to kLastId. Tests insert at kFirstId, kFirstId+1,
// kFirstId+2 and kFirstId+10, all inside that range.
constexpr int kLastId = 9399;

// These are the right fields in the order fields() reports them. roundTrip shows they are stored
// across INFO5, INFO10 to INFO12, INFO18 and INFO19, with edonline in INFO10 and edcekpo in
// INFO18.
const char* const kRightFields[] = {"edonline", "edadmin", "editemtobuy",
                                    "edcekpo",  "edprint", "edoldstok"};
// These combo boxes are stored in INFO13 to INFO17, in this order.
const char* const kListFields[] = {"cbsales1", "cbsales2", "cbdept1", "cbdept2", "cbdept3"};

// These are the warnings that failedWriteLeavesTheRow expects when a save or a delete fails,
// whether the server is unreachable or refuses the write.
const QString kSaveFailed = QStringLiteral("Menyimpan gagal, ada kendala koneksi jaringan !!");
const QString kDeleteFailed =
    QStringLiteral("Meghapus gagal, data tidak ditemukan / kendala koneksi jaringan !!");

void execute(const QString& sql, const QVariantMap& params = {})
{
    // Each statement goes through a new ControlDb, so nothing is shared with the connections of
    // the editor under test.
    ControlDb().execute(sql, params);
}

void insertUser(int id, const QString& nik, const QString& name)
{
    // The row is a type-2 user with fixed values in the other slots, so row() comparisons start
    // from a known state. The name goes into INFO9 and the NIK into INFO1.
    execute(QStringLiteral("insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, INFO1, INFO5, "
                           "INFO6, INFO7, INFO8, INFO9, INFO10, INFO11, INFO12, INFO13, INFO18, "
                           "INFO19) values (:ID, 2, :NIK, '0', 'Disconnected', '08:00:00', "
                           "'01/02/2026', :NAME, '0', '0', '1', 'Andi', '0', '1')"),
            {{"ID", id}, {"NIK", nik}, {"NAME", name}});
}

// Every column of a row as text, NULL told apart from empty; empty when there is no row.
QStringList row(int id)
{
    return ControlDb().record(id);
}

QString slot(int id, int info)
{
    // Example: slot(id, 9) reads index 10, the INFO9 name. value() turns a missing row into an
    // empty string.
    return row(id).value(info + 1); // INFOn follows EXTENDEDDETID, EXTENDEDTYPEID and INFO1..n-1
}

// All user rows, to show that an action wrote nothing anywhere.
QStringList allUsers()
{
    return ControlDb().lines(QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=2 "
                                            "order by EXTENDEDDETID"));
}

// The editor on the LAN test server's control database, answering from a script.
struct Editor {
    // The dialog's questions and notices go here through context.messages. Each answer is taken
    // from its answers list.
    ScriptedMessages messages;
    AppContext context;
    ConnectionSet connections;
    LoginState session;
    // Declared last, so it is built after, and destroyed before, the members passed to it.
    std::unique_ptr<UserProfileDialog> dialog;

    Editor()
    {
        // An administrator is logged in; the rights table elsewhere covers everyone else.
        session.loggedIn = true;
        session.rights.admin = true;
        context.messages = &messages;
        // The WIN1252 set here is the character set that hostileTexts expects letters to be
        // checked against.
        connections.setOptions(QStringLiteral("WIN1252"), 3);
        // The server is set before the dialog is built. useServer can switch it later while the
        // dialog is open, and the next database action uses the new host.
        useServer(TestServers::lan());
        dialog = std::make_unique<UserProfileDialog>(connections, context, session);
    }
    void useServer(const QString& host)
    {
        connections.setControlServer(host, ConnectionSet::kLanPort);
    }

    QComboBox* combo(const char* name) const
    {
        // Returns null for a name that is not a combo box. setText and text rely on this to fall
        // back to the line edit.
        return dialog->findChild<QComboBox*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const
    {
        return dialog->findChild<QLineEdit*>(QLatin1String(name));
    }
    QStringList items(const char* name) const
    {
        QStringList out;
        const QComboBox* c = combo(name);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    void show()
    {
        // Messages raised while the dialog is shown are discarded. unreachableOnShowingAndChoosing
        // calls dialog->show() directly to keep them.
        dialog->show();
        messages.clear();
    }
    // As a choice from the drop-down list does.
    void choose(const QString& nik)
    {
        QComboBox* c = combo("cbnik");
        // The match is exact and case-sensitive, so a NIK never matches a longer or differently
        // cased one.
        const int index = c->findText(nik, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(nik));
        c->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice,
        // so it is emitted here to load the user as a real pick would.
        emit c->activated(index);
    }
    void setText(const char* name, const QString& text)
    {
        if (QComboBox* c = combo(name))
            c->setEditText(text);
        else
            edit(name)->setText(text);
    }
    QString text(const char* name) const
    {
        if (const QComboBox* c = combo(name))
            return c->currentText();
        return edit(name)->text();
    }
    // The texts of NIK, name, rights and lists, in that order.
    QStringList fields() const
    {
        // That makes thirteen texts, 2 + 6 + 5, which is why the tests compare with a NIK followed
        // by QStringList(12) of empty strings.
        QStringList out{text("cbnik"), text("edname")};
        for (const char* f : kRightFields)
            out << text(f);
        for (const char* f : kListFields)
            out << text(f);
        return out;
    }
    void press(const char* button, bool answer = true)
    {
        // A single answer for the confirmation the button asks first. A second question would find
        // no scripted answer.
        messages.answers = {answer};
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    }
};
} // namespace

// The user profile editor against the control database: lists, loading, saving, deleting,
// and what stays as it was when the user cancels or the database fails.
class TestUserProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::available(), "test servers not configured");
        // A server that refuses a write of its own accord, for the failing writes.
        execute(QStringLiteral("create or alter exception TST_PROFILE_REFUSED 'Ditolak'"));
        // Created with create or alter, so a run that stopped before cleanupTestCase does not
        // block the next one. It refuses only rows whose INFO9 a test has set to one of the two
        // marker texts.
        execute(QStringLiteral(
            "create or alter trigger TST_PROFILE_REFUSE for EXTENDEDDET before update or delete "
            "as begin if ((updating and new.INFO9 = 'Tolak Simpan') or "
            "(deleting and old.INFO9 = 'Tolak Hapus')) then exception TST_PROFILE_REFUSED; end"));
    }
    void cleanupTestCase()
    {
        // The trigger goes first because it raises the exception.
        execute(QStringLiteral("drop trigger TST_PROFILE_REFUSE"));
        execute(QStringLiteral("drop exception TST_PROFILE_REFUSED"));
    }
    void init()
    {
        // Clears leftovers from an aborted run first, so the inserts at kFirstId and kFirstId+1
        // cannot collide.
        cleanup();
        insertUser(kFirstId, QStringLiteral("900001"), QStringLiteral("Uji Satu"));
        insertUser(kFirstId + 1, QStringLiteral("900002"), QStringLiteral("Uji Dua"));
    }
    void cleanup()
    {
        execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID between %1 and %2")
                    .arg(kFirstId)
                    .arg(kLastId));
    }

    void listsOnEveryShowing()
    {
        Editor e;
        e.show();
        // Budi is in two teams; he is offered once.
        const QStringList sales{"Andi", "Budi", "Citra", "Dewi", "Eko", "Ma'ruf", "Fajar"};
        const QStringList teams{"Team Proyek", "Team Retail", "Team Solo", "Team Timur"};
        for (int showing = 0; showing < 2; ++showing) {
            const QStringList niks = e.items("cbnik");
            for (const char* nik : {"100001", "100003", "100007", "12345", "900001", "900002"})
                QCOMPARE(niks.count(QLatin1String(nik)), 1);
            // Comparing with a set of the same items proves no NIK appears twice, including after
            // the second showing.
            QCOMPARE(niks.size(), QSet<QString>(niks.begin(), niks.end()).size());
            QCOMPARE(e.items("cbsales1"), (QStringList{"1", "All Team"} + sales));
            QCOMPARE(e.items("cbsales2"), sales);
            for (const char* dept : {"cbdept1", "cbdept2", "cbdept3"}) {
                QStringList offered = e.items(dept);
                // Department lists are compared after sorting, so only their content is checked,
                // not their order.
                offered.sort();
                QCOMPARE(offered, teams);
            }
            // Hiding and showing again refills every list without duplicating any entry.
            e.dialog->hide();
            e.show();
        }
        QVERIFY(e.messages.shown.isEmpty());

        // The next showing takes the records as they are then; the fields start empty.
        e.choose(QStringLiteral("900001"));
        e.dialog->hide();
        // Done while hidden: the next showing must drop 900001, pick up 900003 and start with all
        // fields empty.
        execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = %1").arg(kFirstId));
        insertUser(kFirstId + 2, QStringLiteral("900003"), QStringLiteral("Uji Tiga"));
        e.show();
        QVERIFY(!e.items("cbnik").contains(QStringLiteral("900001")));
        QCOMPARE(e.items("cbnik").count(QStringLiteral("900003")), 1);
        for (const QString& f : e.fields())
            QCOMPARE(f, QString());
    }

    void typingLoadsNothingChoosingLoads()
    {
        Editor e;
        e.show();
        // Typing a complete NIK fills only the NIK field. Loading happens on a choice, not on
        // text.
        QTest::keyClicks(e.combo("cbnik")->lineEdit(), QStringLiteral("100003"));
        QCOMPARE(e.fields(), QStringList{"100003"} + QStringList(12));
        e.choose(QStringLiteral("100003"));
        // NIK, name, then Cek Online, Admin, Item to Buy, PO / HPP, Print, Old Stock, lists.
        QCOMPARE(e.fields(), (QStringList{"100003", "Rina Campuran", "", "", "1", "Y", "1", "0",
                                          "Budi", "Citra", "", "", ""}));
        QVERIFY(e.messages.shown.isEmpty());
    }

    void roundTrip()
    {
        Editor e;
        e.show();
        // Taken before any edit, so every slot that is not listed in written must come back
        // unchanged.
        const QStringList before = row(kFirstId);
        e.choose(QStringLiteral("900001"));
        QCOMPARE(e.text("edname"), QStringLiteral("Uji Satu"));
        e.setText("edname", QStringLiteral("Uji Satu Baru"));
        for (const char* f : kRightFields) {
            QLineEdit* field = e.edit(f);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            // edcekpo, index 3, gets a space and the other five get "1". This shows a blank right
            // is stored as a space, in INFO18.
            QTest::keyClick(field, f == kRightFields[3] ? Qt::Key_Space : Qt::Key_1);
        }
        e.setText("cbsales1", QStringLiteral("All Team"));
        e.setText("cbsales2", QStringLiteral("Dewi"));
        e.setText("cbdept1", QStringLiteral("Team Proyek"));
        e.setText("cbdept2", QStringLiteral("Team Baru"));
        e.setText("cbdept3", QString());
        const QStringList edited = e.fields();

        e.press("Button1");
        QCOMPARE(e.messages.texts(), (QStringList{"Yakin update profile sudah benar ?",
                                                  "User profile berhasil diupdate"}));
        QCOMPARE(e.messages.shown[0].kind, Messages::Kind::Confirmation);
        QCOMPARE(e.messages.shown[1].kind, Messages::Kind::Information);
        for (const QString& f : e.fields())
            QCOMPARE(f, QString());
        QVERIFY(e.items("cbnik").contains(QStringLiteral("900001")));

        QStringList expected = before;
        // Pairs of INFO slot and stored text. Example: {9, "Uji Satu Baru"} sets index 10, the
        // name. An empty cbdept3 is stored as an empty string in INFO17.
        const QList<QPair<int, QString>> written{{5, "1"},          {9, "Uji Satu Baru"},
                                                 {10, "1"},         {11, "1"},
                                                 {12, "1"},         {13, "All Team"},
                                                 {14, "Dewi"},      {15, "Team Proyek"},
                                                 {16, "Team Baru"}, {17, ""},
                                                 {18, " "},         {19, "1"}};
        for (const auto& [info, text] : written)
            expected[info + 1] = text;
        QCOMPARE(row(kFirstId), expected); // the NIK and the status slots stay
        e.messages.clear();
        // Choosing the user again reads back exactly the texts that were saved.
        e.choose(QStringLiteral("900001"));
        QCOMPARE(e.fields(), edited);

        e.press("Button2");
        QCOMPARE(e.messages.texts(),
                 (QStringList{"Yakin Hapus NIK 900001 ? ", "User profile berhasil dihapus"}));
        QCOMPARE(e.messages.shown[0].kind, Messages::Kind::Confirmation);
        QCOMPARE(e.messages.shown[1].kind, Messages::Kind::Information);
        QVERIFY(row(kFirstId).isEmpty());
        // The neighbouring row keeps its NIK at index 2, INFO1, so the delete touched only 900001.
        QCOMPARE(row(kFirstId + 1).value(2), QStringLiteral("900002"));
        for (const QString& f : e.fields())
            QCOMPARE(f, QString());
        // The list keeps the deleted NIK until the next showing.
        QVERIFY(e.items("cbnik").contains(QStringLiteral("900001")));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "Button1";
        QTest::newRow("delete") << "Button2";
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, button);
        Editor e;
        e.show();
        e.choose(QStringLiteral("900001"));
        e.setText("edname", QStringLiteral("Tidak Jadi"));
        e.setText("edprint", QStringLiteral("1"));
        const QStringList users = allUsers();
        const QStringList fields = e.fields();
        // Answering no to the confirmation must leave both the database and the typed fields as
        // they were.
        e.press(button.toLatin1().constData(), false);
        QCOMPARE(e.messages.shown.size(), 1);
        QCOMPARE(e.messages.shown[0].kind, Messages::Kind::Confirmation);
        QCOMPARE(allUsers(), users);
        QCOMPARE(e.fields(), fields);
    }

    void nikGoneSinceTheList()
    {
        Editor e;
        e.show();
        e.choose(QStringLiteral("900002"));
        const QStringList shown = e.fields();
        // The row is removed after the list was built, so the choice below finds no record.
        execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = %1").arg(kFirstId));
        e.choose(QStringLiteral("900001"));
        QCOMPARE(e.messages.texts(), QStringList{"NIK tidak ditemukan"});
        QCOMPARE(e.messages.shown[0].caption, QStringLiteral("Error"));
        // What the fields showed was 900002's: it is not shown under 900001.
        QVERIFY(shown.at(1) == QStringLiteral("Uji Dua"));
        // The NIK stays, and the twelve other fields are emptied rather than keeping 900002's
        // values.
        QCOMPARE(e.fields(), QStringList{"900001"} + QStringList(12));

        // Save of a NIK without a record says so; Delete says nothing more; neither writes.
        const QStringList users = allUsers();
        for (const char* button : {"Button1", "Button2"}) {
            e.messages.clear();
            e.press(button);
            QCOMPARE(e.messages.shown[0].kind, Messages::Kind::Confirmation);
            // After the confirmation, Save reports the missing NIK and Delete adds no message.
            QCOMPARE(e.messages.texts().mid(1), QString(button) == "Button1"
                                                    ? QStringList{"NIK tidak ditemukan"}
                                                    : QStringList());
            QCOMPARE(allUsers(), users);
        }
    }

    // Part of a NIK is never completed to another one: Enter loads nothing, Save finds no
    // user; editing the NIK of a loaded user empties that user's fields.
    void partOfANikIsNoNik()
    {
        Editor e;
        e.show();
        QLineEdit* nik = e.combo("cbnik")->lineEdit();
        QTest::keyClicks(nik, QStringLiteral("90000"));
        QTest::keyClick(nik, Qt::Key_Return);
        // Enter on a partial NIK loads nothing and shows no message.
        QCOMPARE(e.fields(), QStringList{"90000"} + QStringList(12));
        QVERIFY(e.messages.shown.isEmpty());
        e.setText("edname", QStringLiteral("Siapa"));
        const QStringList users = allUsers();
        e.press("Button1");
        QCOMPARE(e.messages.texts().mid(1), QStringList{"NIK tidak ditemukan"});
        QCOMPARE(allUsers(), users);

        // Typed in full, Enter loads that user.
        e.messages.clear();
        // Adding the last digit makes 900001, and Enter loads that user.
        QTest::keyClick(nik, Qt::Key_1);
        QTest::keyClick(nik, Qt::Key_Return);
        QCOMPARE(e.text("cbnik"), QStringLiteral("900001"));
        QCOMPARE(e.text("edname"), QStringLiteral("Uji Satu"));
        QTest::keyClick(nik, Qt::Key_Backspace);
        QTest::keyClick(nik, Qt::Key_2);
        // Editing the NIK of a loaded user empties its fields without loading 900002.
        QCOMPARE(e.fields(), QStringList{"900002"} + QStringList(12));
        QVERIFY(e.messages.shown.isEmpty());
    }

    void failedWriteLeavesTheRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("unreachable"); // otherwise the server refuses the write
        QTest::addColumn<QString>("warning");
        QTest::newRow("save, server unreachable") << "Button1" << true << kSaveFailed;
        QTest::newRow("save, server refuses") << "Button1" << false << kSaveFailed;
        QTest::newRow("delete, server unreachable") << "Button2" << true << kDeleteFailed;
        QTest::newRow("delete, server refuses") << "Button2" << false << kDeleteFailed;
    }
    void failedWriteLeavesTheRow()
    {
        QFETCH(QString, button);
        QFETCH(bool, unreachable);
        QFETCH(QString, warning);
        const bool save = button == QLatin1String("Button1");
        // The refuse-delete case marks the row before the editor opens, so the trigger blocks the
        // delete.
        if (!unreachable && !save)
            execute(QStringLiteral("update EXTENDEDDET set INFO9 = 'Tolak Hapus' where "
                                   "EXTENDEDDETID = %1")
                        .arg(kFirstId));
        Editor e;
        e.show();
        e.choose(QStringLiteral("900001"));
        e.setText("edonline", QStringLiteral("1"));
        // The refuse-save case sends the trigger's marker as the new name.
        if (!unreachable && save)
            e.setText("edname", QStringLiteral("Tolak Simpan"));
        // Switched after the user is loaded, so only the write itself meets the dead server.
        if (unreachable)
            e.useServer(WindowFixture::deadAddress());
        // Taken after the choice and the edits: a failed write must leave both the row and the
        // fields unchanged.
        const QStringList before = row(kFirstId);
        const QStringList fields = e.fields();

        e.press(button.toLatin1().constData());
        // Exactly two messages appear: the confirmation and one warning.
        QCOMPARE(e.messages.texts(Messages::Kind::Warning), QStringList{warning});
        QCOMPARE(e.messages.shown.size(), 2);
        QCOMPARE(row(kFirstId), before);
        QCOMPARE(e.fields(), fields);
        // No override cursor may be left behind after the failure.
        QVERIFY(!QGuiApplication::overrideCursor());

        // Once the fault is gone the same window does it.
        if (unreachable)
            e.useServer(TestServers::lan());
        else if (save)
            e.setText("edname", QStringLiteral("Boleh Simpan"));
        else
            execute(QStringLiteral("update EXTENDEDDET set INFO9 = 'Boleh' where "
                                   "EXTENDEDDETID = %1")
                        .arg(kFirstId));
        e.messages.clear();
        e.press(button.toLatin1().constData());
        QCOMPARE(e.messages.texts().value(1),
                 save ? QStringLiteral("User profile berhasil diupdate")
                      : QStringLiteral("User profile berhasil dihapus"));
        if (save)
            QCOMPARE(slot(kFirstId, 10), QStringLiteral("1"));
        else
            QVERIFY(row(kFirstId).isEmpty());
    }

    void unreachableOnShowingAndChoosing()
    {
        Editor e;
        e.useServer(WindowFixture::deadAddress());
        // dialog->show() is called directly instead of Editor::show, so the error from the dead
        // server is kept.
        e.dialog->show();
        QCOMPARE(e.messages.texts(Messages::Kind::Error).size(), 1);
        QVERIFY(!e.messages.texts(Messages::Kind::Error)[0].isEmpty());
        // A failed showing leaves the NIK list empty.
        QCOMPARE(e.combo("cbnik")->count(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());

        e.useServer(TestServers::lan());
        e.dialog->hide();
        e.show();
        e.choose(QStringLiteral("900001"));
        QCOMPARE(e.text("edname"), QStringLiteral("Uji Satu"));
        e.useServer(WindowFixture::deadAddress());
        // A failed choice reports one error and keeps the previous user's fields.
        e.choose(QStringLiteral("900002"));
        QCOMPARE(e.messages.texts(Messages::Kind::Error).size(), 1);
        QCOMPARE(e.text("edname"), QStringLiteral("Uji Satu"));
    }

    // The lists come from the statements of the system, word for word; the column widths
    // are read once, at the first showing only.
    void statementsOfAShowing()
    {
        Editor e;
        // The dialog's query is found by its object name, and each opened statement is recorded.
        auto* query = e.dialog->findChild<FbQuery*>(QStringLiteral("Zprofile"));
        QVERIFY(query);
        QStringList sent;
        connect(query, &FbQuery::opened, this, [&] { sent << query->sqlText(); });
        const QStringList lists{
            QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=2"),
            QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=8"),
            QStringLiteral("select distinct(INFO1) from EXTENDEDDET where EXTENDEDTYPEID=8")};
        e.show();
        QCOMPARE(sent.mid(0, 3), lists);
        // The fourth statement is the column-width read, sent only at the first showing. The
        // second showing sends exactly the three list statements.
        QCOMPARE(sent.size(), 4);
        sent.clear();
        e.dialog->hide();
        e.show();
        QCOMPARE(sent, lists);
    }

    // The column widths are a read of the program's own, after the lists: when it fails the
    // lists are there all the same, and the next showing reads the widths again.
    void listsWithoutTheColumnWidths()
    {
        Editor e;
        auto* query = e.dialog->findChild<FbQuery*>(QStringLiteral("Zprofile"));
        QVERIFY(query);
        bool gone = false;
        connect(query, &FbQuery::closed, this, [&] {
            // Once the third list statement closes, the server is switched to a dead address, so
            // only the following width read fails.
            if (!gone && query->sqlText().contains(QLatin1String("distinct(INFO1)"))) {
                gone = true;
                e.useServer(WindowFixture::deadAddress());
            }
        });
        e.dialog->show();
        QVERIFY(gone);
        // A failed width read shows no message at all.
        QCOMPARE(e.messages.texts(), QStringList());
        QVERIFY(e.items("cbnik").contains(QStringLiteral("900001")));
        QVERIFY(!e.items("cbdept1").isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());

        e.useServer(TestServers::lan());
        e.dialog->hide();
        e.show();
        e.choose(QStringLiteral("900001"));
        e.setText("edname", QString(101, u'a'));
        e.press("Button1");
        // The length refusal is the only message, with no confirmation before it. This shows the
        // widths were read again on this showing.
        QCOMPARE(e.messages.texts(),
                 QStringList{QStringLiteral(
                     "Isian \"User\" terlalu panjang: paling banyak 100 karakter, terisi 101.")});
    }

    void hostileTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("info");
        QTest::addColumn<QString>("text");
        // An empty refusal means the text must be stored exactly and read back unchanged.
        QTest::addColumn<QString>("refusal"); // empty: stored exactly
        QTest::newRow("quotes and a statement")
            << "edname" << 9 << "O'Neil \"Bos\" ''; delete from EXTENDEDDET; --"
            << "";
        QTest::newRow("full column of non-ASCII letters")
            << "cbsales1" << 13 << QString(100, u'é') << "";
        QTest::newRow("WIN1252 letters") << "cbdept3" << 17 << "Ñoño Ø ½ € Š"
                                         << "";
        QTest::newRow("2000 characters")
            << "edname" << 9 << QString(2000, u'a')
            << "Isian \"User\" terlalu panjang: paling banyak 100 karakter, terisi 2000.";
        QTest::newRow("one over the column")
            << "cbsales2" << 14 << QString(101, u'b')
            << "Isian \"Sales 2\" terlalu panjang: paling banyak 100 karakter, terisi 101.";
        QTest::newRow("letters outside WIN1252")
            << "cbdept1" << 15 << "Tim Жуков"
            << "Isian \"Dept 1\" berisi huruf \"Ж\" yang tidak dapat disimpan.";
    }
    void hostileTexts()
    {
        QFETCH(QString, field);
        QFETCH(int, info);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Editor e;
        e.show();
        e.choose(QStringLiteral("900001"));
        e.setText(field.toLatin1().constData(), text);
        // Taken after setText, so a refusal must keep both the row and the typed text.
        const QStringList before = row(kFirstId);
        const QStringList fields = e.fields();
        e.press("Button1");
        if (!refusal.isEmpty()) {
            QCOMPARE(e.messages.texts(), QStringList{refusal});
            // A refusal comes as a single warning, before any confirmation is asked.
            QCOMPARE(e.messages.shown[0].kind, Messages::Kind::Warning);
            QCOMPARE(row(kFirstId), before);
            QCOMPARE(e.fields(), fields);
            return;
        }
        QCOMPARE(e.messages.texts().value(1), QStringLiteral("User profile berhasil diupdate"));
        // The slot holds the exact text, and choosing the user again shows it in the same field.
        QCOMPARE(slot(kFirstId, info), text);
        e.choose(QStringLiteral("900001"));
        QCOMPARE(e.text(field.toLatin1().constData()), text);
    }

    void hostileNiks_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::newRow("quotes") << "O'Neil \"9\" ''";
        // The blanks at both ends are part of the NIK and must survive the round trip.
        QTest::newRow("non-ASCII and blanks") << " Ñandú 900004 ";
        QTest::newRow("full column") << QString(100, u'9');
    }
    void hostileNiks()
    {
        QFETCH(QString, nik);
        insertUser(kFirstId + 10, nik, QStringLiteral("Nama Lama"));
        Editor e;
        e.show();
        e.choose(nik);
        QCOMPARE(e.text("edname"), QStringLiteral("Nama Lama"));
        e.setText("edname", QStringLiteral("Nama Baru"));
        e.press("Button1");
        QCOMPARE(e.messages.texts().value(1), QStringLiteral("User profile berhasil diupdate"));
        // INFO1 still holds the NIK exactly, so the save matched the row without rewriting the
        // key.
        QCOMPARE(slot(kFirstId + 10, 1), nik);
        QCOMPARE(slot(kFirstId + 10, 9), QStringLiteral("Nama Baru"));
        e.messages.clear();
        e.choose(nik);
        e.press("Button2");
        QCOMPARE(e.messages.texts(),
                 (QStringList{"Yakin Hapus NIK " + nik + " ? ", "User profile berhasil dihapus"}));
        QVERIFY(row(kFirstId + 10).isEmpty());
    }

    void typedNiksWithoutRecord_data()
    {
        QTest::addColumn<QString>("nik");
        QTest::newRow("quotes") << "900001' or '1'='1";
        QTest::newRow("2000 characters") << QString(2000, u'9');
        // A row with NIK "abc" exists, so "ABC" only finds no record if case is respected.
        QTest::newRow("case counts") << "ABC";
        QTest::newRow("blanks count") << "900001 ";
    }
    void typedNiksWithoutRecord()
    {
        QFETCH(QString, nik);
        insertUser(kFirstId + 10, QStringLiteral("abc"), QStringLiteral("Huruf Kecil"));
        Editor e;
        e.show();
        e.setText("cbnik", nik);
        e.setText("edname", QStringLiteral("Siapa"));
        const QStringList users = allUsers();
        for (const char* button : {"Button1", "Button2"}) {
            e.messages.clear();
            e.press(button);
            // Save shows the confirmation and a not-found message. Delete shows only the
            // confirmation, and neither writes.
            QCOMPARE(e.messages.shown.size(), QString(button) == "Button1" ? 2 : 1);
            QCOMPARE(allUsers(), users);
        }
    }

    void menuOpensTheEditorForAdministrators()
    {
        WindowFixture f(WindowFixture::testServers());
        // User 100001 is expected to be an administrator, since the entry has to be visible.
        QVERIFY(f.login(QStringLiteral("100001")));
        auto* entry = f.window->findChild<QAction*>(QStringLiteral("UserProfile1"));
        QVERIFY(entry->isVisible());
        bool opened = false;
        // The zero timer fires inside the event loop that the entry runs while the editor is open.
        // reject() ends that loop so trigger() can return.
        QTimer::singleShot(0, f.profile.get(), [&] {
            opened =
                f.profile->isVisible() && f.profile->findChild<QComboBox*>(QStringLiteral("cbnik"))
                                                  ->findText(QStringLiteral("100001")) >= 0;
            f.profile->reject();
        });
        entry->trigger();
        QVERIFY(opened);
    }
};

QTEST_MAIN(TestUserProfile)
#include "tst_user_profile.moc"
