#pragma once

#include "tests/support/WindowFixture.h"

#include <functional>

class PreparedReport;
class StockView;

// The program's windows on the test servers with a user logged in by NIK; the welcome is
// cleared, so what a test reads is what its own steps showed.
class LoggedInSession
{
public:
    explicit LoggedInSession(const QString& nik);

    StockView& stockView();
    // Runs the command with the messages cleared first; the report it previewed, or null.
    const PreparedReport* previewed(const std::function<void()>& command);
    // The main window's action of that object name, as previewed() runs it.
    const PreparedReport* trigger(const char* action);

    WindowFixture fixture{WindowFixture::testServers()};
    bool ok = false; // the login went through
};
