// Leaving the program: the question, the view settings, the status stamp.
#include "app/MainWindow.h"

#include "firebird/DbError.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "stock/StockSettings.h"
#include "stock/StockView.h"

namespace
{
const QString kCloseQuestion = QStringLiteral("Anda yakin ingin menutup aplikasi ini ?");
} // namespace

bool MainWindow::confirmClose()
{
    if (!m_context.messages->confirm(kCloseQuestion))
        return false;
    const QString failure =
        IniFile(m_context.configPath()).write(kSettingsSection, m_stock->settingsToSave());
    if (!failure.isEmpty()) {
        m_context.messages->error(failure);
        return false;
    }
    stampDisconnected();
    m_leaving = true;
    return true;
}

void MainWindow::exitChosen()
{
    if (!m_context.messages->confirm(kCloseQuestion))
        return;
    stampDisconnected();
    m_leaving = true;
    close();
}

void MainWindow::stampDisconnected()
{
    // Only this workstation's own session: the login field may hold any NIK, also when
    // nobody logged in, and stamping it would mark another user offline.
    if (!m_session.loggedIn)
        return;
    const QString nik = m_session.nik;
    // The program ends whatever happens here; a row left "Online" is the known cost.
    try {
        WaitCursor wait;
        ControlRecords::stampStatus(m_control, nik, ControlRecords::Status::Disconnected,
                                    m_context.clock->now());
    } catch (const DbError&) {
    }
}
