// Login by NIK: the user's session and rights, the online stamp, the receivables statements.
#include "app/MainWindow.h"

#include "app/LoginPanel.h"
#include "firebird/DbError.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "presentation/QueryTableModel.h"
#include "records/AuditLog.h"
#include "records/DateRules.h"
#include "records/SalesTeamRecords.h"
#include "sales/ReceivablesStatements.h"
#include "sales/SalesAchievementDialog.h"
#include "stock/StockView.h"

#include <QComboBox>
#include <QLineEdit>

// Nothing happens when a session is already open or the typed NIK is shorter than
// ControlRecords::kShortestNik, so pressing Enter again after a login changes nothing.
void MainWindow::nikEntered()
{
    if (m_session.loggedIn || m_loginPanel->nik().size() < ControlRecords::kShortestNik)
        return;
    // A start-up that stopped earlier, for example on an unreachable server or an unreadable
    // application record, is run again here, and the login goes on only if that run now completes.
    if (!m_startupComplete) {
        connectAndConfigure();
        if (!m_startupComplete)
            return;
    }
    // Any DbError from the login becomes a message; the session stays empty, because login fills
    // it only after the online stamp succeeds.
    try {
        login();
    } catch (const DbError& e) {
        m_context.messages->error(e.message());
    }
}

void MainWindow::login()
{
    const QString nik = m_loginPanel->nik();
    std::optional<ControlRecords::UserRecord> user;
    QStringList members;
    {
        WaitCursor wait;
        // An unknown NIK ends the login silently, with no message.
        user = ControlRecords::findUser(m_control, nik);
        if (!user)
            return;
        // Everything the login reads comes before the stamp: a connection lost on the way
        // leaves nobody online with half a session, and Enter may simply be pressed again.
        const SalesScope scope = ControlRecords::salesScopeOf(*user);
        // Scope members are read only when sales1 is not "1"; otherwise members stays empty.
        if (scope.sales1 != QLatin1String("1"))
            members = ControlRecords::scopeMembers(m_control, scope);
    }
    // The login date is set even when the stamp below finds no row and the login stops.
    m_session.loginDate = m_context.clock->today();
    {
        WaitCursor wait;
        // Gone since it was read: nobody logs in.
        if (ControlRecords::stampStatus(m_control, nik, ControlRecords::Status::Online,
                                        m_context.clock->now()) == 0)
            return;
    }
    // loggedIn turns true only after the row was stamped Online, and stampDisconnected relies on
    // exactly that.
    m_session.loggedIn = true;
    m_session.nik = user->nik;
    m_session.name = user->name;
    m_session.periodStart = m_application.periodStart;
    m_session.sales = ControlRecords::salesScopeOf(*user);
    m_session.rights = ControlRecords::rightsOf(*user);
    // applySalesFilter reads m_session.sales, so it must follow the assignment above.
    applySalesFilter(members);

    m_loginPanel->hide();
    m_stock->showCompanyPanels();
    applyRights();

    m_context.messages->information(QStringLiteral("Selamat Datang ") + user->name);
    if (m_offline)
        showOfflineBanner();
}

void MainWindow::showOfflineBanner()
{
    WaitCursor wait;
    // The krt connection is dropped before the audit read whenever it is open, and dropped again
    // after it, which leaves it closed as start-up configured it.
    FbConnection& krtConnection = m_db.krt;
    if (krtConnection.isOpen())
        krtConnection.drop();
    FbQuery& krt = m_stock->krt();
    const QString modified = QueryTableModel::displayText(AuditLog::newestEntryTime(krt));
    m_offlineBanner->setText(QStringLiteral("Update :") + modified);
    krtConnection.drop();
    m_offlineBanner->show();
}

void MainWindow::applySalesFilter(const QStringList& members)
{
    const SalesScope& scope = m_session.sales;
    // The sales list is cleared in the same case in which login read scope members; m_sales stays
    // null until setCompanions runs.
    if (scope.sales1 != QLatin1String("1") && m_sales)
        m_sales->clearSalesList();
    // Each statement is its fixed start followed by the filter lines built from the scope and
    // members; both are kept in the session for the receivables reports.
    const FilterLines lines = salesFilterLines(scope, members);
    m_session.receivablesSummarySql = summaryStatementStart() + lines.summary;
    m_session.receivablesDetailSql = detailStatementStart() + lines.detail;
}
