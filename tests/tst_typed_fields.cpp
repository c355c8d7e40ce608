// vid_test: DB
#include "admin/UserProfileDialog.h"
#include "app/MainWindow.h"
#include "app/MainWindowObjectNames.h"
#include "firebird/DbError.h"
#include "firebird/FbQuery.h"
#include "firebird/TextCodec.h"
#include "presentation/QueryTableModel.h"
#include "sales/SalesAchievementDialog.h"
#include "stock/StockObjectNames.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/SalesTotals.h"
#include "tests/support/TestServers.h"
#include "tests/support/WindowFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Every field a user types into, with the texts that break hand-made statements: nothing
// breaks, no database changes but by the action's own write, and the program finds what a
// direct statement with the text bound as a parameter finds. Where the database cannot hold
// the text, the direct statement fails too, and the user is told.
namespace
{

namespace StockNames = StockObjectNames;

// Each pair is a data-row tag and the text typed. The texts cover quotes, LIKE wildcards, comment
// and statement markers, letters outside ASCII, a letter of two UTF-16 units, a tab, texts longer
// than any column seeded here, and the empty text.
QList<QPair<const char*, QString>> inputs()
{
    return {{"quotes", QStringLiteral("O'Neil \"9\" ''")},
            {"percent", QStringLiteral("%")},
            {"underscore", QStringLiteral("_")},
            {"double dash", QStringLiteral("-- x")},
            {"semicolon", QStringLiteral("; delete from ITEM")},
            {"block comment", QStringLiteral("/* */")},
            {"e acute u umlaut", QStringLiteral("é ü")},
            {"Cyrillic", QStringLiteral("Жуков")},
            {"emoji", QStringLiteral("😀")},
            {"tab", QStringLiteral("a\tb")},
            {"2 000 characters", QString(2000, QLatin1Char('k'))},
            {"20 000 characters", QString(20000, QLatin1Char('k'))},
            {"empty", QString()}};
}

// typed_data crosses each of these nine fields with every input, giving 9 × 13 = 117 rows. typed()
// picks its branch by this name, and the three "profile" names share its last branch.
const char* const kFields[] = {"NIK",          "description",  "code",
                               "type",         "sales name",   "sales date",
                               "profile name", "profile list", "profile NIK"};

// Rows of this test alone, one per input, holding the input where the column can.
constexpr int kFirstUserId = 9600;   // users with NIK "10000" + input
// One below kFirstUserId. The seeded users take kFirstUserId + n for n from 1 to 13 (9601 to
// 9613), so this id never collides with them.
constexpr int kProfileUserId = 9599; // the user the profile editor changes
const QString kProfileNik = QStringLiteral("955599");
// Put before every typed NIK. Its five characters make the empty input a five-character NIK, which
// typed() expects to be too short to look up.
const QString kNikPrefix = QStringLiteral("10000");

// What a direct statement gives: its first column, or the database's refusal.
struct Direct {
    // Sorted by direct(), so it compares as a whole with gridItems, which sorts too.
    QStringList rows;
    // Empty when the statement ran; otherwise the DbError message. Tests read this to decide
    // whether the program must show an error.
    QString error;
};

} // namespace

// All data rows share one private server on slot 71. m_desk keeps one window per field across
// rows, so every row of a field after the first finds it already logged in.
class TestTypedFields : public QObject
{
    Q_OBJECT
    PrivateServer server{71};
    // Built by desk() and dropped in cleanupTestCase before the server stops.
    std::unique_ptr<WindowFixture> m_desk;
    QString m_deskField;

    // With an empty charset the server's defaults stay. direct() passes "UTF8" only for text that
    // TextCodec cannot encode.
    ConnectionParams params(const QString& database, const QString& charset = {}) const
    {
        ConnectionParams p = server.params(database);
        if (!charset.isEmpty())
            p.charset = charset;
        return p;
    }
    QString krt() const { return ConnectionSet::krtDatabase(QStringLiteral("2025")); }
    // The suffixes are read from the control database. The three connections go, in this order, to
    // SalesTotals::achieved for the expected sales figure.
    SalesTotals::Companies companies() const
    {
        const TestServers::Suffixes s =
            TestServers::suffixes(params(ConnectionSet::controlDatabase()));
        return {params(ConnectionSet::krtDatabase(s.krt)),
                params(ConnectionSet::sokaDatabase(s.soka)),
                params(ConnectionSet::kwDatabase(s.kw))};
    }

    // The text bound as it was typed, on a UTF8 connection: the database itself says
    // whether its character set holds the text.
    Direct direct(const QString& database, const QString& sql, const QString& text)
    {
        Direct out;
        // Text the database's character set holds goes as such; other text goes in UTF8,
        // for the database to refuse.
        const bool holds = TextCodec().firstUnencodable(text).isNull();
        FbConnection c;
        // Text the codec cannot encode goes in UTF8 instead, so the refusal comes from the
        // database's own conversion and not from the client.
        c.setParams(params(database, holds ? QString() : QStringLiteral("UTF8")));
        FbQuery q(&c);
        q.setSql(sql);
        // Statements without :TEXT are left unbound, such as the stored-value lookup, which passes
        // an empty text.
        if (!q.paramNames().isEmpty())
            q.setParam(QStringLiteral("TEXT"), text);
        // A refusal may come at open or at a later fetch. Either way the message is kept and the
        // loop stops, and the rows read so far stay.
        try {
            for (q.open(); !q.eof(); q.next())
                out.rows << q.value(q.currentRow(), 0).toString();
        } catch (const DbError& e) {
            out.error = e.message();
        }
        out.rows.sort();
        return out;
    }

    // Opens a new connection on each call and uses the server's default character set. It is used
    // only for seeding rows in initTestCase.
    void execute(const QString& database, const QString& sql, const QVariantMap& values)
    {
        FbConnection c;
        c.setParams(params(database));
        c.execute(sql, values);
    }

    // Every row the program could change or a statement could damage, by table and key.
    QMap<QString, QString> fingerprint()
    {
        // Each key is prefixed with its table name, so equal keys from different tables stay
        // apart. Each value joins the remaining columns with "|".
        QMap<QString, QString> rows;
        const QPair<QString, QString> tables[] = {
            {ConnectionSet::controlDatabase(),
             QStringLiteral("select 'EXTENDEDDET:' || EXTENDEDDETID, a.* from EXTENDEDDET a")},
            {krt(), QStringLiteral("select 'ITEM:' || ITEMNO, a.* from ITEM a")},
            {krt(), QStringLiteral("select 'SALESMAN:' || SALESMANID, a.* from SALESMAN a")},
            {krt(), QStringLiteral("select 'ARINV:' || ARINVOICEID, a.* from ARINV a")},
            {ConnectionSet::oldStockDatabase(),
             QStringLiteral("select 'OLD:' || ITEMNO, a.* from ITEM a")}};
        for (const auto& [database, sql] : tables) {
            FbConnection c;
            c.setParams(params(database));
            FbQuery q(&c);
            q.setSql(sql);
            for (q.open(); !q.eof(); q.next()) {
                QStringList values;
                // Starts at 1 because column 0 is the key built by the statement.
                for (int i = 1; i < q.fieldCount(); ++i)
                    values << q.value(q.currentRow(), i).toString();
                rows.insert(q.value(q.currentRow(), 0).toString(), values.join(QLatin1Char('|')));
            }
        }
        return rows;
    }
    // The keys of the rows that differ.
    static QStringList changed(const QMap<QString, QString>& before,
                               const QMap<QString, QString>& after)
    {
        // The first loop finds rows that changed or disappeared: a missing key reads back as an
        // empty value. The second loop finds rows that were added.
        QStringList keys;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (after.value(it.key()) != it.value())
                keys << it.key();
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()))
                keys << it.key();
        return keys;
    }

    // A logged-in window for the field's rows, reused while the field stays the same.
    WindowFixture& desk(const QString& field, bool fresh = false)
    {
        // NIK rows always ask for a fresh window, so each login attempt starts from a window
        // nobody is logged into.
        if (fresh || !m_desk || m_deskField != field) {
            // Reset first so the old window is destroyed before the new one connects.
            m_desk.reset();
            m_desk = std::make_unique<WindowFixture>(WindowFixture::Servers{
                server.address(), WindowFixture::deadAddress(), WindowFixture::deadAddress()});
            m_deskField = field;
        }
        // Messages left over from a previous row must not count against this one.
        m_desk->messages.clear();
        return *m_desk;
    }

    // The window for a field's row: started for the NIK, else logged in, with the sales
    // window up for its fields.
    WindowFixture& prepared(const QString& field)
    {
        const bool nik = field == QLatin1String("NIK");
        WindowFixture& d = desk(field, nik);
        if (nik) {
            d.start();
        } else if (!d.window->loggedIn()) {
            d.login(QStringLiteral("100001"));
            if (field.startsWith(QLatin1String("sales"))) {
                d.omset->show();
                // The list is filled once the window is up.
                auto* names = byName<QComboBox>(d.omset.get(), "cbnamasales");
                // QTest::qWaitFor gives up after its default five seconds. The test is then
                // failed, and no sales field is checked against an empty list.
                if (!QTest::qWaitFor([names] { return names->count() > 0; }))
                    QTest::qFail("the sales list stayed empty", __FILE__, __LINE__);
            }
        }
        d.messages.clear();
        return d;
    }

    static QStringList gridItems(WindowFixture& d)
    {
        QueryTableModel* model = d.window->stockView().dataSource(0);
        // The model fetches in batches, so rowCount counts only fetched rows until canFetchMore
        // turns false.
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList items;
        for (int r = 0; r < model->rowCount(); ++r)
            items << model->query()->value(r, 0).toString();
        items.sort();
        return items;
    }

    // Key by key, as a keyboard types: letters beyond ASCII included.
    static void typeKeys(QWidget* widget, const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A high surrogate starts a pair that makes one letter. Both units go out as one key.
            // The emoji has size 2: at i = 0 the length is 2, i becomes 1, and the loop's ++i ends
            // the text.
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            const QString key = text.mid(i, length);
            i += length - 1;
            // Key_unknown with text makes the widget receive only the letters, as a keyboard
            // layout would deliver them.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QCoreApplication::sendEvent(widget, &press);
            QCoreApplication::sendEvent(widget, &release);
        }
    }

    // The division, sales, target and percent labels joined by "|". This lets the figures after
    // two searches compare in one string.
    static QString salesFigures(WindowFixture& d)
    {
        QStringList out;
        for (const char* label : {"lbldivisi", "lblomset", "lbltarget", "lblpersen"})
            out << byName<QLabel>(d.omset.get(), label)->text();
        return out.join(QLatin1Char('|'));
    }
    static void typeSalesName(WindowFixture& d, const QString& text)
    {
        QLineEdit* edit = byName<QComboBox>(d.omset.get(), "cbnamasales")->lineEdit();
        edit->setText(text);
        // setText emits no textEdited, so the signal is raised by hand for the completer to act
        // on.
        emit edit->textEdited(text); // as typing does: the list completes the text
    }

    // What a stock search finds and what the same condition finds directly.
    void stockSearch(WindowFixture& d, const QString& input, const char* source,
                     const char* fieldName, const QString& database, const QString& condition)
    {
        auto* field = byName<QLineEdit>(d.window.get(), fieldName);
        byName<QRadioButton>(d.window.get(), source)->setChecked(true);
        field->setText(input);
        // Read back from the field, since the field may have changed the input, for example by a
        // maximum length. The direct statement must use what the program got.
        const QString typed = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        // containing '' matches every row, so the only condition that narrows the result is the
        // one being tested. The item type and first-letter filter keep the grid's other limits.
        const Direct expected = direct(
            database,
            QStringLiteral("select a.ITEMNO from ITEM a where a.ITEMDESCRIPTION containing '' "
                           "and a.ITEMNO containing '' and ") +
                condition +
                QStringLiteral(" and a.ITEMTYPE=0 and left(a.ITEMNO,1) in ('3','5','7','9')"),
            typed);
        const QStringList errors = d.messages.texts(Messages::Kind::Error);
        // When the database refuses the text, the program must show exactly one error and an empty
        // grid.
        if (!expected.error.isEmpty()) {
            QCOMPARE(errors.size(), 1);
            QVERIFY(gridItems(d).isEmpty());
            return;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(gridItems(d), expected.rows);
    }

private slots:
    // Seeds, for each input, the rows a search should find, in the control, krt and old-stock
    // databases, plus one profile user.
    void initTestCase()
    {
        QVERIFY2(server.start(), "the private server did not start");
        // Rows that hold each input where the column can: the searches must find exactly
        // these, as the direct statement does.
        const TextCodec codec;
        int n = 0;
        for (const auto& [tag, text] : inputs()) {
            // n counts every input, skipped ones included, so ids and item numbers stay tied to
            // the input's place in the list.
            ++n;
            // Text the codec cannot encode cannot be stored at all, so no row holds it.
            if (!codec.firstUnencodable(text).isNull())
                continue;
            const QString nik = kNikPrefix + text;
            // The same 100-character limit that the profile check later casts to. The 2 000- and
            // 20 000-character inputs are left out here.
            if (nik.size() <= 100)
                execute(ConnectionSet::controlDatabase(),
                        QStringLiteral("insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, "
                                       "INFO1, INFO9, INFO13) values (:ID, 2, :NIK, :NAME, '1')"),
                        {{QStringLiteral("ID"), kFirstUserId + n},
                         {QStringLiteral("NIK"), nik},
                         {QStringLiteral("NAME"), QStringLiteral("Uji %1").arg(n)}});
            const QString description = QStringLiteral("Uji ") + text + QStringLiteral(" Barang");
            // "Uji " plus the text plus " Barang" adds 11 characters, so only inputs up to 89
            // characters are seeded.
            if (description.size() <= 100)
                execute(krt(),
                        QStringLiteral("insert into ITEM (ITEMNO, ITEMDESCRIPTION) values (:NO, "
                                       ":TEXT)"),
                        {{QStringLiteral("NO"), QStringLiteral("3-U%1").arg(n)},
                         {QStringLiteral("TEXT"), description}});
            const QString code = QStringLiteral("3-V%1").arg(n) + text;
            // The item-number limit is 30. With "3-V" and n taking 4 or 5 characters, inputs of up
            // to about 25 characters fit.
            if (code.size() <= 30)
                execute(krt(),
                        QStringLiteral("insert into ITEM (ITEMNO, ITEMDESCRIPTION) values (:NO, "
                                       "'Uji kode')"),
                        {{QStringLiteral("NO"), code}});
            if (text.size() < 190)
                execute(ConnectionSet::oldStockDatabase(),
                        QStringLiteral("insert into ITEM (ITEMNO, ITEMDESCRIPTION, NOTES) values "
                                       "(:NO, 'Uji tipe', :TEXT)"),
                        {{QStringLiteral("NO"), QStringLiteral("3-W%1").arg(n)},
                         {QStringLiteral("TEXT"), QStringLiteral("Uji ") + text}});
        }
        // A question mark stands in for every letter a character set lacks: a search for
        // such letters must not find it.
        execute(krt(),
                QStringLiteral("insert into ITEM (ITEMNO, ITEMDESCRIPTION) values ('3-Q1', "
                               "'Tanya ?? ? Barang')"),
                {});
        // The profile editor changes only this user. typed() allows only this row's key to differ
        // for the profile name and list fields.
        execute(ConnectionSet::controlDatabase(),
                QStringLiteral("insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, INFO1, "
                               "INFO9) values (:ID, 2, :NIK, 'Belum')"),
                {{QStringLiteral("ID"), kProfileUserId}, {QStringLiteral("NIK"), kProfileNik}});
    }
    // The window goes first, while the server can still answer it.
    void cleanupTestCase()
    {
        m_desk.reset();
        server.stop();
    }

    // Row names read "field / tag", for example "code / quotes".
    void typed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        for (const char* field : kFields)
            for (const auto& [tag, text] : inputs())
                QTest::addRow("%s / %s", field, tag) << QString::fromLatin1(field) << text;
    }
    void typed()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        WindowFixture& d = prepared(field);
        // Taken before the action. Only rows listed in mayChange may differ afterwards.
        const QMap<QString, QString> before = fingerprint();
        QStringList mayChange; // the rows the action itself writes

        if (field == QLatin1String("NIK")) {
            auto* nik = byName<QLineEdit>(d.window.get(), MainWindowObjectNames::nikEdit);
            nik->setText(kNikPrefix + input);
            const QString typed = nik->text();
            QTest::keyClick(nik, Qt::Key_Return);
            const Direct user = direct(
                ConnectionSet::controlDatabase(),
                QStringLiteral("select EXTENDEDDETID from EXTENDEDDET where EXTENDEDTYPEID=2 and "
                               "INFO1 = cast(:TEXT as varchar(32000) character set WIN1252)"),
                typed);
            // Includes the empty input, which gives "10000" of five characters. The program then
            // must neither speak nor log in.
            if (typed.size() < 6) {
                // Too short to be looked up.
                QCOMPARE(d.messages.texts(), QStringList());
                QVERIFY(!d.window->loggedIn());
            } else if (!user.error.isEmpty()) {
                QCOMPARE(d.messages.texts(Messages::Kind::Error).size(), 1);
                QVERIFY(!d.window->loggedIn());
            } else if (user.rows.isEmpty()) {
                QCOMPARE(d.messages.texts(), QStringList());
                QVERIFY(!d.window->loggedIn());
            } else {
                QCOMPARE(user.rows.size(), 1);
                QVERIFY(d.window->loggedIn());
                QCOMPARE(d.window->loginState().nik, typed);
                // The login writes this user's status, time and date, so its row may change.
                mayChange << QStringLiteral("EXTENDEDDET:") + user.rows.first();
            }
        } else if (field == QLatin1String("description")) {
            stockSearch(d, input, StockNames::krtOnlyButton, StockNames::descriptionEdit, krt(),
                        QStringLiteral("a.ITEMDESCRIPTION containing cast(:TEXT as "
                                       "varchar(32000) character set WIN1252)"));
        } else if (field == QLatin1String("code")) {
            stockSearch(
                d, input, StockNames::krtOnlyButton, StockNames::codeEdit, krt(),
                QStringLiteral(
                    "a.ITEMNO containing cast(:TEXT as varchar(32000) character set WIN1252)"));
        } else if (field == QLatin1String("type")) {
            stockSearch(
                d, input, StockNames::oldStockButton, StockNames::typeEdit,
                ConnectionSet::oldStockDatabase(),
                QStringLiteral(
                    "a.NOTES containing cast(:TEXT as varchar(32000) character set WIN1252)"));
        } else if (field == QLatin1String("sales name")) {
            // A name no team and no salesman has: what every such name must give.
            typeSalesName(d, QStringLiteral("Tidak Ada Siapapun"));
            // The baseline figures for a name that matches nothing. Every unmatched input must
            // give the same figures.
            byName<QPushButton>(d.omset.get(), "btncek")->click();
            const QString nobody = salesFigures(d);
            d.messages.clear();
            typeSalesName(d, input);
            // Read after the completer has had its turn, since it may have replaced the input.
            const QString typed = byName<QComboBox>(d.omset.get(), "cbnamasales")->currentText();
            byName<QPushButton>(d.omset.get(), "btncek")->click();
            Direct found = direct(
                ConnectionSet::controlDatabase(),
                QStringLiteral("select INFO2 from EXTENDEDDET where "
                               "EXTENDEDTYPEID=8 and (INFO1 = cast(:TEXT as "
                               "varchar(32000) character set WIN1252) or INFO2 = cast(:TEXT as "
                               "varchar(32000) character set WIN1252))"),
                typed);
            const Direct salesmen = direct(krt(),
                                           QStringLiteral("select FIRSTNAME from SALESMAN where "
                                                          "FIRSTNAME = cast(:TEXT as "
                                                          "varchar(32000) character set WIN1252)"),
                                           typed);
            found.rows += salesmen.rows;
            // The inputs must match no team or salesman; otherwise equal figures would not show
            // that the search found nothing.
            QVERIFY2(found.rows.isEmpty(), qPrintable(found.rows.join(QLatin1Char(','))));
            if (typed.isEmpty()) {
                QCOMPARE(d.messages.texts(), QStringList());
            } else if (!found.error.isEmpty() || !salesmen.error.isEmpty()) {
                QCOMPARE(d.messages.texts(Messages::Kind::Error).size(), 1);
            } else {
                QVERIFY2(d.messages.texts().isEmpty(),
                         qPrintable(d.messages.texts().join(QLatin1Char('\n')).left(300)));
                QCOMPARE(salesFigures(d), nobody);
            }
        } else if (field == QLatin1String("sales date")) {
            // A period with sales, the text typed over its first day: the figure is what the
            // tables give for the period the fields then show.
            auto* box = byName<QComboBox>(d.omset.get(), "cbnamasales");
            box->setCurrentIndex(box->findText(QStringLiteral("Andi")));
            auto* start = byName<QDateEdit>(d.omset.get(), "DateAwal");
            auto* end = byName<QDateEdit>(d.omset.get(), "DateAkhir");
            // January 2026 is expected to hold sales for Andi, which the check on expected > 0
            // confirms.
            start->setDate(QDate(2026, 1, 1));
            end->setDate(QDate(2026, 1, 31));
            start->setFocus();
            // The date edit accepts only keys that fit its format. The date therefore stays valid,
            // and the expected figure follows whatever period the fields show afterwards.
            typeKeys(start, input);
            QVERIFY(start->date().isValid());
            byName<QPushButton>(d.omset.get(), "btncek")->click();
            QCOMPARE(d.messages.texts(Messages::Kind::Error), QStringList());
            const double expected = SalesTotals::achieved(companies(), {QStringLiteral("Andi")},
                                                          start->date(), end->date(), false);
            QVERIFY(expected > 0);
            QCOMPARE(byName<QLabel>(d.omset.get(), "lblomset")->text(),
                     SalesTotals::rupiah(expected));
        } else {
            // The profile editor: the name, a list field, or the NIK typed instead of chosen.
            d.profile->show();
            auto* niks = byName<QComboBox>(d.profile.get(), "cbnik");
            const bool typedNik = field == QLatin1String("profile NIK");
            if (typedNik) {
                // A name is set so that saving has content. The NIK is typed, not chosen from the
                // list.
                niks->setEditText(kNikPrefix + input);
                byName<QLineEdit>(d.profile.get(), "edname")->setText(QStringLiteral("Disimpan"));
            } else {
                const int index = niks->findText(kProfileNik);
                niks->setCurrentIndex(index);
                // setCurrentIndex does not emit activated, so the signal is raised by hand for the
                // dialog to load the user.
                emit niks->activated(index);
            }
            QString typed;
            if (field == QLatin1String("profile name")) {
                auto* name = byName<QLineEdit>(d.profile.get(), "edname");
                name->setText(input);
                typed = name->text();
            } else if (field == QLatin1String("profile list")) {
                auto* list = byName<QComboBox>(d.profile.get(), "cbdept1");
                list->setEditText(input);
                typed = list->currentText();
            } else {
                typed = niks->currentText();
            }
            d.messages.clear();
            // Answers the confirmation question with yes.
            d.messages.answers = {true};
            byName<QPushButton>(d.profile.get(), "Button1")->click();
            // What the column takes, by the database's own conversion.
            const Direct fits = direct(
                ConnectionSet::controlDatabase(),
                QStringLiteral("select cast(cast(:TEXT as varchar(32000) character set WIN1252) "
                               "as varchar(100)) from RDB$DATABASE"),
                typed);
            if (typedNik) {
                const Direct user =
                    direct(ConnectionSet::controlDatabase(),
                           QStringLiteral("select EXTENDEDDETID from EXTENDEDDET "
                                          "where EXTENDEDTYPEID=2 and INFO1 = "
                                          "cast(:TEXT as varchar(32000) character set WIN1252)"),
                           typed);
                // A typed NIK saves only when that user exists. Its row is then the only one that
                // may change.
                if (!user.rows.isEmpty()) {
                    QCOMPARE(d.messages.texts(Messages::Kind::Information),
                             QStringList{QStringLiteral("User profile berhasil diupdate")});
                    mayChange << QStringLiteral("EXTENDEDDET:") + user.rows.first();
                } else {
                    // Nobody to save: nothing written, at most a refusal of the text.
                    QVERIFY(d.messages.texts(Messages::Kind::Information).isEmpty());
                }
            } else if (fits.error.isEmpty()) {
                QCOMPARE(d.messages.texts(Messages::Kind::Information),
                         QStringList{QStringLiteral("User profile berhasil diupdate")});
                mayChange << QStringLiteral("EXTENDEDDET:%1").arg(kProfileUserId);
                const Direct stored = direct(
                    ConnectionSet::controlDatabase(),
                    QStringLiteral("select %1 from EXTENDEDDET where EXTENDEDDETID = %2")
                        .arg(field == QLatin1String("profile name") ? QStringLiteral("INFO9")
                                                                    : QStringLiteral("INFO15"))
                        .arg(kProfileUserId),
                    QString());
                QCOMPARE(stored.rows.value(0), typed);
            } else {
                // A text the column cannot take must give one warning and no save.
                QCOMPARE(d.messages.texts(Messages::Kind::Warning).size(), 1);
            }
            QCOMPARE(d.messages.texts(Messages::Kind::Error), QStringList());
            d.profile->hide();
        }

        // Rows the action wrote itself are removed from the list. Anything left changed without
        // reason.
        QStringList differ = changed(before, fingerprint());
        for (const QString& key : std::as_const(mayChange))
            differ.removeAll(key);
        QCOMPARE(differ, QStringList());
        // No busy cursor may be left set after the action.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// QTEST_MAIN builds the application object and runs every slot of TestTypedFields.
QTEST_MAIN(TestTypedFields)
#include "tst_typed_fields.moc"
