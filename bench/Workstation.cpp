/*
 * Sets up a benchmark workstation: a temporary program folder holding Config.ini and an updater
 * file, plus seams that answer messages, previews, pings, downloads and launches with no user
 * involved. Desk builds the program's windows from that context, runs start-up and shows them. The
 * free functions then act as a user would, finding widgets by object name and sending them Enter
 * or clicks. AttachmentProbe keeps a separate connection to count server attachments.
 */
#include "bench/Workstation.h"

#include "app/MainWindow.h"
#include "app/MainWindowObjectNames.h"
#include "firebird/FbTransaction.h"
#include "presentation/QueryTableModel.h"
#include "records/ConnectionSet.h"
#include "report/ReportPrepared.h"
#include "sales/SalesAchievementDialog.h"
#include "stock/StockObjectNames.h"
#include "stock/StockView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

// Every message of any kind returns true; only errors are printed and counted.
bool CountingMessages::show(Kind kind, const QString& text, const QString&)
{
    if (kind == Kind::Error) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++errors;
    }
    return true; // every question answered OK
}

// The pages of all previewed reports are summed.
void CountingViewer::preview(const PreparedReport& report)
{
    ++reports;
    pages += report.pageCount();
}

QString NoDownload::download(const QUrl&, const QString&, const Terms&, const Progress&)
{
    // Writes no file and returns the same non-empty text on every call.
    return QStringLiteral("not in a benchmark");
}

Workstation::Workstation(const QString& host)
{
    QFile ini(m_dir.filePath(QStringLiteral("Config.ini")));
    ini.open(QIODevice::WriteOnly);
    // Lines end in CRLF. LAN is set to the given host, HO and Fallback to another loopback
    // address, and both update folders point to this temporary folder; the [Update] section has no
    // Host key.
    ini.write("[Server]\r\nLAN=" + host.toUtf8() + "\r\nHO=127.0.0.99\r\nFallback=127.0.0.99" +
              "\r\nConnectTimeout=5\r\n[Update]\r\nFirstFolder=" + m_dir.path().toUtf8() +
              "\r\nSecondFolder=" + m_dir.path().toUtf8() + "\r\n");
    QFile updater(m_dir.filePath(QStringLiteral("AutoUpdate.exe")));
    updater.open(QIODevice::WriteOnly);
    updater.write("updater");
    // The buffer is flushed first so that no later write, when the file closes, overwrites the
    // modification time set below; installed() reports that time.
    updater.flush();
    updater.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)),
                        QFileDevice::FileModificationTime);

    // The context points at this object's members, which is why Workstation cannot be copied; it
    // must outlive every Desk built from its context.
    context.messages = &messages;
    context.clock = &m_clock;
    context.pinger = &m_pinger;
    context.reportViewer = &viewer;
    context.downloader = &m_downloader;
    context.launcher = &m_launcher;
    context.programDir = m_dir.path();
}

// window and sales are declared after windows, so windows is already built when they take pointers
// from it.
Desk::Desk(AppContext& context) : windows(context), window(&windows.main()), sales(&windows.sales())
{
    window->runStartup();
    window->show();
}

const Search kDaySearches[10] = {
    {StockObjectNames::allCompaniesButton, StockObjectNames::descriptionEdit, "kabel"},
    {StockObjectNames::krtOnlyButton, StockObjectNames::descriptionEdit, ""},
    {StockObjectNames::allCompaniesButton, StockObjectNames::codeEdit, "3-9"},
    {StockObjectNames::oldStockButton, StockObjectNames::typeEdit, "MCB"},
    {StockObjectNames::krtOnlyButton, StockObjectNames::codeEdit, "5-0"},
    {StockObjectNames::allCompaniesButton, StockObjectNames::descriptionEdit, "lampu"},
    {StockObjectNames::oldStockButton, StockObjectNames::descriptionEdit, "bekas"},
    {StockObjectNames::allCompaniesButton, StockObjectNames::descriptionEdit, "ing"},
    {StockObjectNames::krtOnlyButton, StockObjectNames::descriptionEdit, "pipa"},
    {StockObjectNames::allCompaniesButton, StockObjectNames::descriptionEdit, "zzz"},
};

namespace
{

void pressEnter(QWidget* widget)
{
    // sendEvent delivers the event synchronously, so the field's Enter handling is finished when
    // this returns; no key release is sent.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

void login(Desk& desk, const QString& nik)
{
    auto* field = desk.window->findChild<QLineEdit*>(QLatin1String(MainWindowObjectNames::nikEdit));
    field->setText(nik);
    pressEnter(field);
}

void search(Desk& desk, const Search& s)
{
    // The source is checked before the text is entered, so the search uses that source.
    desk.window->findChild<QRadioButton*>(QLatin1String(s.source))->setChecked(true);
    auto* field = desk.window->findChild<QLineEdit*>(QLatin1String(s.field));
    field->setText(QLatin1String(s.text));
    pressEnter(field);
}

void scrollToEnd(Desk& desk)
{
    QueryTableModel* model = desk.window->stockView().dataSource(0);
    // Fetches batch after batch until the model has nothing more; an empty result stops at once.
    while (model->canFetchMore({}))
        model->fetchMore({});
}

void report(Desk& desk, int which)
{
    auto trigger = [&desk](const char* name) {
        desk.window->findChild<QAction*>(QLatin1String(name))->trigger();
    };
    auto inSales = [&desk](const char* name, const char* button) {
        // processEvents lets the dialog finish showing before its controls are used.
        desk.sales->show();
        QCoreApplication::processEvents();
        auto* box = desk.sales->findChild<QComboBox*>(QStringLiteral("cbnamasales"));
        // If the name is missing, findText gives -1 and the combo box has no selection, but the
        // edit text still carries the name.
        box->setCurrentIndex(box->findText(QLatin1String(name)));
        box->setEditText(QLatin1String(name));
        desk.sales->findChild<QPushButton*>(QLatin1String(button))->click();
        desk.sales->hide();
    };
    // For example, which = 7 gives 1 (Item to Buy). A negative which leaves a negative remainder
    // and falls through to default.
    switch (which % 6) {
    case 0:
        // The search and scroll come first so that Print Stock covers company A's whole grid.
        search(desk, kDaySearches[0]);
        scrollToEnd(desk);
        trigger(MainWindowObjectNames::printStock);
        break;
    case 1:
        trigger(MainWindowObjectNames::itemToBuy);
        break;
    case 2:
        inSales("All Sales", "btncek");
        break;
    case 3:
        inSales("Andi", "btndetail");
        break;
    case 4:
        trigger(MainWindowObjectNames::receivablesSummary);
        break;
    default:
        trigger(MainWindowObjectNames::receivablesDetail);
        break;
    }
}

AttachmentProbe::AttachmentProbe(const QString& host, const QString& database)
    : m_query(&m_connection)
{
    ConnectionParams p;
    p.host = host;
    p.port = ConnectionSet::kLanPort;
    p.database = database;
    p.password = QStringLiteral("plumtrees");
    m_connection.setParams(p);
}

int AttachmentProbe::count(const QString& condition)
{
    // The monitoring tables are a snapshot per transaction: the connection's read transaction
    // ends before each count, so that the count is the server's now.
    m_query.close();
    m_connection.readTransaction().end();
    // Leaves out this probe's own attachment and system attachments. A condition is appended with
    // " and ", so count("MON$USER = 'X'") adds that test.
    m_query.setSql(QStringLiteral("select count(*) from MON$ATTACHMENTS where "
                                  "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                                  "MON$SYSTEM_FLAG = 0") +
                   (condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition));
    m_query.open();
    // The count is the single value in the first row and column.
    return m_query.value(0, 0).toInt();
}

QStringList demoDatabases()
{
    return {ConnectionSet::controlDatabase(), ConnectionSet::krtDatabase(QStringLiteral("2025")),
            ConnectionSet::sokaDatabase(QStringLiteral("2024")),
            ConnectionSet::kwDatabase(QStringLiteral("25")), ConnectionSet::oldStockDatabase()};
}
