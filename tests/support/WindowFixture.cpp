/*
 * Builds a throwaway program folder and the program's windows on it for UI tests. The constructor
 * writes Config.ini and installs a stub updater first. Only after that does it fill the AppContext
 * with the fixture's fakes and create ProgramWindows, so the windows see that config and those
 * services. start and login drive the main window through its start-up and the NIK field, the way
 * a user would.
 */
#include "tests/support/WindowFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/TestServers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

WindowFixture::Servers WindowFixture::testServers()
{
    return {TestServers::lan(), TestServers::headOffice(), TestServers::fallback()};
}

WindowFixture::WindowFixture(const Servers& servers, bool lanReplies,
                             const QByteArray& configSection)
    : pinger(lanReplies)
{
    QFile ini(configPath());
    ini.open(QIODevice::WriteOnly);
    ini.write("[Server]\r\nLAN=" + servers.lan.toUtf8() + "\r\nHO=" + servers.headOffice.toUtf8() +
              "\r\nFallback=" + servers.fallback.toUtf8() + "\r\nConnectTimeout=3\r\n");
    // Nothing listens on the discard port: a download that was not meant to happen fails.
    ini.write("[Update]\r\nHost=127.0.0.1:9\r\nFirstFolder=" + updaterFolder().toUtf8() +
              "\r\nSecondFolder=" + dir.filePath(QStringLiteral("second")).toUtf8() +
              "\r\nTimeout=5\r\n");
    if (!configSection.isEmpty())
        ini.write("[Config]\r\n" + configSection);
    ini.close();
    QDir().mkpath(updaterFolder());
    QFile updater(QDir(updaterFolder()).filePath(QStringLiteral("AutoUpdate.exe")));
    updater.open(QIODevice::WriteOnly);
    updater.write("installed updater");
    updater.flush(); // a later flush would stamp the file again
    updater.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)),
                        QFileDevice::FileModificationTime);
    updater.close();
    context.messages = &messages;
    context.clock = &clock;
    context.pinger = &pinger;
    context.reportViewer = &viewer;
    context.downloader = &downloader;
    context.launcher = &launcher;
    context.programDir = dir.path();
    windows = std::make_unique<ProgramWindows>(context);
    // These refs point into windows, which owns the three windows.
    window = WindowRef<MainWindow>(windows->main());
    omset = WindowRef<SalesAchievementDialog>(windows->sales());
    profile = WindowRef<UserProfileDialog>(windows->profile());
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::start()
{
    window->runStartup();
    // Messages from start-up are dropped, so a test sees only the messages its own steps cause.
    messages.clear();
}

bool WindowFixture::login(const QString& nik)
{
    // Start-up runs only if it has not run yet, so login can follow an explicit start.
    if (!window->startupDone())
        start();
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("nik"));
    field->setText(nik);
    // Pressing Return in the NIK field submits the login, as a user would.
    QTest::keyClick(field, Qt::Key_Return);
    return window->loggedIn();
}

QString WindowFixture::configPath() const
{
    return dir.filePath(QStringLiteral("Config.ini"));
}

QString WindowFixture::updaterFolder() const
{
    return dir.filePath(QStringLiteral("updater"));
}

QByteArray WindowFixture::configText() const
{
    QFile f(configPath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
