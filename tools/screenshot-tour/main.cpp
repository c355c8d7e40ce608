// screenshot-tour: the pictures of the user guide, taken from the program's own windows.
//
//   screenshot-tour <output dir> <LAN address> <HO address> <fallback address> <dead address>
//                   [--fit-screen] [--only <name>,<name>,...]
//
// --fit-screen sizes the main window to its screen as the program does (otherwise it keeps
// its design size, as the guide's pictures show it); --only saves just the named pictures.
// Run by scripts/screenshots under Xvfb against private servers. Windows, menu entries and
// controls are found by their object names, as a user finds them by their captions, so a
// window that later joins the program needs only its chapter here.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ConfigLocation.h"
#include "platform/FileLauncher.h"
#include "platform/HttpDownloader.h"
#include "platform/IcmpPinger.h"
#include "platform/QtMessages.h"
#include "report/ReportDialogViewer.h"
#include "tools/screenshot-tour/Tour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace
{

// The echo that never comes back: the program then goes to the head office.
class SilentPinger : public Pinger
{
public:
    bool echo(const QString&, int) override { return false; }
};

// The tour never hands over to an updater.
class NoLauncher : public FileLauncher
{
public:
    bool launch(const QString&) override { return false; }
};

// Fills the [Server] and [Update] sections of Config.ini; main passes the dead address as
// updateHost.
struct Servers {
    QString lan, headOffice, fallback;
    QString updateHost; // serves no updater
};

// Read from the arguments after the five positional ones.
struct Options {
    bool fitScreen = false;
    QStringList only;
};

// One run of the program, composed as the program entry composes it, with its own Config.ini.
class Session
{
public:
    // Without an updater beside the program the start-up fetches one first.
    Session(const Servers& servers, bool lanAnswers, bool updaterPresent, bool fitScreen)
        : m_messages(QStringLiteral("Vid Arera")), m_viewer(m_messages),
          m_pinger(lanAnswers ? static_cast<Pinger*>(&m_echo) : &m_silence)
    {
        // Config.ini is written into the temporary directory that programDir later points to,
        // before the program is composed on the context. Lines end in CRLF.
        QFile ini(m_dir.filePath(QStringLiteral("Config.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Server]\r\nLAN=" + servers.lan.toUtf8() +
                  "\r\nHO=" + servers.headOffice.toUtf8() +
                  "\r\nFallback=" + servers.fallback.toUtf8() + "\r\nConnectTimeout=3\r\n" +
                  "[Update]\r\nHost=" + servers.updateHost.toUtf8() + "\r\nTimeout=3\r\n");
        ini.close();
        // Only an empty AutoUpdate.exe is created; nothing is written into it, and it is closed
        // when updater leaves scope.
        if (updaterPresent) {
            QFile updater(m_dir.filePath(QStringLiteral("AutoUpdate.exe")));
            updater.open(QIODevice::WriteOnly);
        }
        // Wires the context to this Session's own services. The pinger is the IcmpPinger only when
        // lanAnswers is true; otherwise every echo fails.
        m_context.messages = &m_messages;
        m_context.clock = &m_clock;
        m_context.pinger = m_pinger;
        m_context.reportViewer = &m_viewer;
        m_context.downloader = &m_downloader;
        m_context.launcher = &m_launcher;
        m_context.programDir = m_dir.path();
        m_windows = std::make_unique<ProgramWindows>(m_context);
        if (fitScreen)
            fitToScreen(window());
        // Placed at the screen's origin, where Tour::save compares the window's frame with the
        // screen's available area.
        window().move(0, 0);
        window().show();
    }

    // Looks among the main window's descendants by object name. T narrows the type, and the result
    // is nullptr when no descendant of that name and type exists.
    template <class T = QWidget> T* find(const char* name) const
    {
        return window().findChild<T*>(QLatin1String(name));
    }

    MainWindow& window() const { return m_windows->main(); }

private:
    // Members are declared in the order they must be built and torn down. m_viewer is given
    // m_messages, declared before it, and m_pinger and m_context point at members above them.
    // m_windows, declared last, is destroyed first, before the services it was composed with.
    QTemporaryDir m_dir;
    QtMessages m_messages;
    Clock m_clock;
    IcmpPinger m_echo;
    SilentPinger m_silence;
    ReportDialogViewer m_viewer;
    HttpDownloader m_downloader;
    NoLauncher m_launcher;
    Pinger* m_pinger;
    AppContext m_context;
    std::unique_ptr<ProgramWindows> m_windows;
};

// Turns the guide's chapters into Tour steps before the tour runs. The steps capture this, and the
// Session lives in m_session, so the Guide must outlive Tour::run, as it does in main.
class Guide
{
public:
    Guide(Tour& tour, const Servers& servers, const QString& dead, bool fitScreen)
        : m_tour(tour), m_servers(servers), m_dead(dead), m_fitScreen(fitScreen)
    {
    }

    void build()
    {
        startupMessages();
        mainTour();
    }

private:
    // Null before the first start step has run and after the session is reset.
    QMainWindow* window() const { return m_session ? &m_session->window() : nullptr; }

    void start(const Servers& servers, bool lanAnswers, bool updaterPresent = true)
    {
        // The old session is destroyed before the new one is built, so no earlier window is still
        // open while the new start-up shows its messages. Should the Session constructor sit in a
        // modal dialog, m_session stays empty until it returns, and find and window give null
        // meanwhile.
        m_tour.act([this, servers, lanAnswers, updaterPresent] {
            m_session.reset();
            m_session = std::make_unique<Session>(servers, lanAnswers, updaterPresent, m_fitScreen);
        });
    }

    // Types into a field found by object name and presses Enter, as the user does.
    void typeAndEnter(const char* field, const QString& text)
    {
        // Skips the chapter when the field is missing. field is a string literal, so capturing the
        // pointer is enough.
        m_tour.require(QLatin1String(field), [this, field] { return find(field); });
        m_tour.act([this, field, text] {
            auto* edit = qobject_cast<QLineEdit*>(find(field));
            edit->setFocus();
            edit->clear();
            // Keys go through QTest so the field's own key handling runs, and Return sets off
            // whatever Enter does in the program.
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    QWidget* find(const char* name) const { return m_session ? m_session->find(name) : nullptr; }

    QAction* action(const char* name) const
    {
        return m_session ? m_session->window().findChild<QAction*>(QLatin1String(name)) : nullptr;
    }

    // A menu entry the user can see and choose.
    void choose(const char* entry)
    {
        // A hidden or disabled entry skips the chapter instead of being triggered.
        m_tour.require(QLatin1String(entry), [this, entry] {
            QAction* a = action(entry);
            return a && a->isVisible() && a->isEnabled();
        });
        m_tour.act([this, entry] { action(entry)->trigger(); });
    }

    void click(const char* button)
    {
        // Only visibility is checked here, not whether the button is enabled.
        m_tour.require(QLatin1String(button), [this, button] {
            auto* b = qobject_cast<QAbstractButton*>(find(button));
            return b && b->isVisible();
        });
        m_tour.act([this, button] { qobject_cast<QAbstractButton*>(find(button))->click(); });
    }

    void chooseFromList(const char* combo, const QString& text)
    {
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so it is emitted here to run the program's response to picking an entry. Text not in the
        // list gives index -1.
        m_tour.act([this, combo, text] {
            auto* c = qobject_cast<QComboBox*>(find(combo));
            const int entry = c->findText(text);
            c->setCurrentIndex(entry);
            emit c->activated(entry);
        });
    }

    void shootWindow(const QString& name)
    {
        m_tour.shoot(name, [this] { return window(); });
    }

    void startupMessages()
    {
        // deadHo keeps the LAN and fallback but puts the dead address in for the head office and
        // the update host; nothing puts it in for all four.
        const Servers deadHo{m_servers.lan, m_dead, m_servers.fallback, m_dead};
        const Servers nothing{m_dead, m_dead, m_dead, m_dead};
        m_tour.chapter(QStringLiteral("start-up on the head office"));
        // Each start-up chapter begins with its own session, replacing the one before, and a LAN
        // that never answers.
        start(m_servers, false);
        m_tour.shootDialog(QStringLiteral("mulai-ho"));
        m_tour.closeDialog(QStringLiteral("OK"));

        m_tour.chapter(QStringLiteral("start-up in offline mode"));
        start(deadHo, false);
        m_tour.shootDialog(QStringLiteral("mulai-offline"));
        m_tour.closeDialog(QStringLiteral("OK"));
        typeAndEnter("nik", QStringLiteral("100002"));
        m_tour.closeDialog(QStringLiteral("OK"));
        shootWindow(QStringLiteral("utama-offline"));

        m_tour.chapter(QStringLiteral("start-up without servers"));
        start(nothing, false);
        m_tour.shootDialog(QStringLiteral("mulai-gagal"));
        m_tour.closeDialog(QStringLiteral("OK"));
        // A second message is expected after the first in this configuration, photographed and
        // closed in turn.
        m_tour.shootDialog(QStringLiteral("mulai-gagal-error"));
        m_tour.closeDialog(QStringLiteral("OK"));
    }

    void mainTour()
    {
        m_tour.chapter(QStringLiteral("start-up and login"));
        // The main session uses the IcmpPinger and has no updater beside the program, so a second
        // message is expected after the first. Every later chapter runs in this session.
        start(m_servers, true, false);
        m_tour.shootDialog(QStringLiteral("mulai-lan"));
        m_tour.closeDialog(QStringLiteral("OK"));
        m_tour.shootDialog(QStringLiteral("mulai-updater"));
        m_tour.closeDialog(QStringLiteral("OK"));
        shootWindow(QStringLiteral("login"));
        typeAndEnter("nik", QStringLiteral("100001"));
        m_tour.shootDialog(QStringLiteral("selamat-datang"));
        m_tour.closeDialog(QStringLiteral("OK"));
        shootWindow(QStringLiteral("utama"));

        m_tour.chapter(QStringLiteral("stock check"));
        typeAndEnter("vidarera", QStringLiteral("kabel"));
        shootWindow(QStringLiteral("cek-stok"));

        m_tour.chapter(QStringLiteral("menus"));
        m_tour.act([this] {
            auto* menu = window()->findChild<QMenu*>(QStringLiteral("MainMenu1"));
            // Opens the main menu just below the menu bar; as a popup it becomes the top window
            // that shootDialog waits for.
            menu->popup(window()->mapToGlobal(QPoint(0, window()->menuWidget()->height())));
        });
        m_tour.shootDialog(QStringLiteral("menu-action"));
        m_tour.closeDialog();
        m_tour.act([this] {
            auto* menu = window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
            menu->popup(window()->mapToGlobal(QPoint(400, 300)));
        });
        m_tour.shootDialog(QStringLiteral("menu-konteks"));
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("panels"));
        choose("PilihGudang1");
        shootWindow(QStringLiteral("pilih-gudang"));
        click("Button1");
        choose("Setting1");
        shootWindow(QStringLiteral("setting"));
        click("Button2");

        m_tour.chapter(QStringLiteral("KRT alone"));
        choose("PilihGudang1");
        click("rb1");
        click("Button1");
        typeAndEnter("vidarera", QStringLiteral("kabel nya"));
        shootWindow(QStringLiteral("cek-stok-krt"));

        m_tour.chapter(QStringLiteral("nothing found"));
        typeAndEnter("vidarera", QStringLiteral("tidak ada"));
        m_tour.shootDialog(QStringLiteral("tidak-ditemukan"));
        m_tour.closeDialog(QStringLiteral("OK"));

        m_tour.chapter(QStringLiteral("stock print"));
        typeAndEnter("vidarera", QStringLiteral("kabel"));
        click("btnPrint");
        m_tour.shootDialog(QStringLiteral("pratinjau-stok"));
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("item to buy"));
        choose("ItemtoBuy1");
        m_tour.shootDialog(QStringLiteral("item-to-buy"));
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("old stock"));
        choose("PilihGudang1");
        click("rb3");
        click("Button1");
        chooseFromList("ComboBox1", QStringLiteral("Filter Tipe"));
        typeAndEnter("cektipe", QStringLiteral("PANEL"));
        shootWindow(QStringLiteral("old-stock"));
        choose("PilihGudang1");
        click("rb2");
        click("Button1");
        chooseFromList("ComboBox1", QStringLiteral("Filter Deskripsi"));
        typeAndEnter("vidarera", QStringLiteral("kabel"));

        m_tour.chapter(QStringLiteral("online users"));
        choose("CekOnline1");
        m_tour.require(QStringLiteral("the online list"), [this] {
            QWidget* list = find("DBGrid5");
            return list && list->isVisible();
        });
        shootWindow(QStringLiteral("user-online"));

        m_tour.chapter(QStringLiteral("about"));
        choose("About1");
        m_tour.shootDialog(QStringLiteral("tentang"));
        m_tour.closeDialog(QStringLiteral("OK"));

        m_tour.chapter(QStringLiteral("sales achievement"));
        choose("SalesReport2");
        // The window must be up before its combo box is looked for. The require then waits for
        // nothing: it skips the chapter at once if the name is not listed.
        m_tour.awaitDialog();
        m_tour.require(QStringLiteral("the sales list"), [this] {
            auto* names = qobject_cast<QComboBox*>(find("cbnamasales"));
            return names && names->findText(QStringLiteral("Andi")) >= 0;
        });
        m_tour.act([this] {
            auto* names = qobject_cast<QComboBox*>(find("cbnamasales"));
            names->setCurrentIndex(names->findText(QStringLiteral("Andi")));
            qobject_cast<QDateEdit*>(find("DateAwal"))->setDate(QDate(2026, 1, 1));
            qobject_cast<QDateEdit*>(find("DateAkhir"))->setDate(QDate(2026, 1, 31));
        });
        click("btncek");
        m_tour.shootDialog(QStringLiteral("penjualan-selamat"));
        m_tour.closeDialog(QStringLiteral("OK"));
        m_tour.shoot(QStringLiteral("penjualan"), [this] { return find("Omset"); });
        click("btndetail");
        m_tour.shootDialog(QStringLiteral("penjualan-detail"));
        // Two closes: the detail window, then the one it was opened from.
        m_tour.closeDialog();
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("receivables summary"));
        choose("Summary1");
        m_tour.shootDialog(QStringLiteral("piutang-summary"));
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("receivables detail"));
        choose("Detail1");
        m_tour.shootDialog(QStringLiteral("piutang-detail"));
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("user profile"));
        choose("UserProfile1");
        // Waits for the dialog before its NIK list is looked for.
        m_tour.awaitDialog();
        m_tour.require(QStringLiteral("the NIK list"), [this] {
            auto* niks = qobject_cast<QComboBox*>(find("cbnik"));
            return niks && niks->findText(QStringLiteral("100003")) >= 0;
        });
        // Picks the NIK through activated, so the dialog responds as to a user's choice before the
        // shot.
        chooseFromList("cbnik", QStringLiteral("100003"));
        m_tour.shoot(QStringLiteral("profil-user"), [this] { return find("frmuserprofile"); });
        m_tour.closeDialog();

        m_tour.chapter(QStringLiteral("closing"));
        // Closing the main window is expected to ask for confirmation. Pressing Cancel keeps it
        // open, and the session is then destroyed directly.
        m_tour.act([this] { window()->close(); });
        m_tour.shootDialog(QStringLiteral("tutup"));
        m_tour.closeDialog(QStringLiteral("Cancel"));
        // With this last step done, the next tick ends the event loop.
        m_tour.act([this] { m_session.reset(); });
    }

    Tour& m_tour;
    Servers m_servers;
    QString m_dead;
    bool m_fitScreen;
    std::unique_ptr<Session> m_session;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    nameApplication();
    QStringList args = app.arguments();
    Options options;
    // args[0] is the program and args[1] to args[5] the positionals. An unknown option clears
    // args, so the size check below prints the usage; --only with nothing after it counts as
    // unknown, and --only a,,b keeps a and b.
    for (int i = 6; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--fit-screen"))
            options.fitScreen = true;
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            options.only = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else
            args.clear();
    }
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: screenshot-tour <output dir> <LAN> <HO> <fallback> <dead> "
                             "[--fit-screen] [--only <name>,...]\n");
        // Status 2 for bad arguments, apart from the tour's 0 and 1.
        return 2;
    }
    Tour tour(args[1]);
    tour.keepOnly(options.only);
    // The fifth argument serves both as updateHost and as the dead address the start-up chapters
    // use.
    Guide guide(tour, {args[2], args[3], args[4], args[5]}, args[5], options.fitScreen);
    // The whole step list is queued before run starts the timer.
    guide.build();
    const int status = tour.run();
    // The counts are printed after the loop ends, whatever the status.
    std::fprintf(stderr,
                 "screenshot-tour: %d pictures, %d chapters skipped, %d windows larger "
                 "than the screen\n",
                 int(tour.saved().size()), int(tour.skipped().size()), int(tour.tooLarge().size()));
    return status;
}
