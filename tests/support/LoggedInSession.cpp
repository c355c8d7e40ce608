/*
 * A WindowFixture on the test servers with one login by NIK; previewed() sees a report by the
 * viewer's count growing during the command, and trigger() runs a named action that way.
 */
#include "tests/support/LoggedInSession.h"

#include "app/MainWindow.h"
#include "stock/StockView.h"
#include "tests/support/ByName.h"

#include <QAction>

LoggedInSession::LoggedInSession(const QString& nik)
{
    ok = fixture.login(nik);
    fixture.messages.clear();
}

StockView& LoggedInSession::stockView()
{
    return fixture.window->stockView();
}

const PreparedReport* LoggedInSession::previewed(const std::function<void()>& command)
{
    fixture.messages.clear();
    const int before = fixture.viewer.count();
    command();
    return fixture.viewer.count() > before ? &fixture.viewer.last() : nullptr;
}

const PreparedReport* LoggedInSession::trigger(const char* action)
{
    return previewed([this, action] { byName<QAction>(fixture.window.get(), action)->trigger(); });
}
