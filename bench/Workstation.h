#pragma once

// One workstation in a benchmark process: the program's windows as the program entry makes
// them, with the world outside answered at once (every question OK, previews counted, no
// updater), and the user's commands as a user gives them.

#include "app/Program.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/Downloader.h"
#include "platform/FileLauncher.h"
#include "platform/Messages.h"
#include "platform/Pinger.h"
#include "report/ReportViewer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class MainWindow;
class SalesAchievementDialog;

class CountingMessages : public Messages
{
public:
    bool show(Kind kind, const QString& text, const QString& caption) override;
    int errors = 0;
};

class CountingViewer : public ReportViewer
{
public:
    void preview(const PreparedReport& report) override;
    int reports = 0;
    int pages = 0;
};

class LanReplies : public Pinger
{
public:
    bool echo(const QString&, int) override { return true; }
};

class NoDownload : public Downloader
{
public:
    QString download(const QUrl&, const QString&, const Terms&, const Progress&) override;
};

class NoLaunch : public FileLauncher
{
public:
    bool launch(const QString&) override { return false; }
};

// The program folder (Config.ini with HOST as the LAN server, an updater newer than any
// release) and the seams the windows are given.
class Workstation
{
public:
    explicit Workstation(const QString& host);
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    CountingMessages messages;
    CountingViewer viewer;
    AppContext context;

private:
    QTemporaryDir m_dir;
    Clock m_clock;
    LanReplies m_pinger;
    NoDownload m_downloader;
    NoLaunch m_launcher;
};

// One workstation's windows, started and shown.
struct Desk {
    explicit Desk(AppContext& context);
    ProgramWindows windows;
    MainWindow* const window;
    SalesAchievementDialog* const sales;
};

// A stock check: source, search field and text (object names of the stock view).
struct Search {
    const char* source;
    const char* field;
    const char* text;
};

// Ten checks over the three sources and the three fields: one finds nothing, one lists every
// item of company A.
extern const Search kDaySearches[10];

// Every user may be the one at the desk: the features run whatever the menus show.
void login(Desk& desk, const QString& nik);
// Enter in the field: returns when the grids are bound with their first screen.
void search(Desk& desk, const Search& s);
// Company A's grid scrolled to its end, as a user might.
void scrollToEnd(Desk& desk);
// The reports in turn: Print Stock, Item to Buy, the "All Sales" ranking, Andi's invoice
// detail, the receivables summary and detail.
void report(Desk& desk, int which);

// A connection of its own to one database on HOST's LAN port that counts the attachments the
// server lists there besides itself: user processes only, and those a condition on
// MON$ATTACHMENTS picks.
class AttachmentProbe
{
public:
    AttachmentProbe(const QString& host, const QString& database);
    int count(const QString& condition = {});

private:
    FbConnection m_connection;
    FbQuery m_query;
};

// The five databases of the demo data: control, the three companies, old stock.
QStringList demoDatabases();
