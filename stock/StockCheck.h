#pragma once

#include "stock/StockLookupService.h"
#include "stock/StockPanel.h"

#include <array>

class Messages;
struct LoginState;
struct StockLayout;
class QWidget;
class WindowScaler;

// The stock check in the window: the lookup service runs the statements while the window
// keeps painting, shows the wait cursor and ignores the user's input (a second Enter
// included) but can be closed, which stops the check; then each result is bound to its grid
// and the panels are arranged by which results are empty.
class StockCheck
{
public:
    // `panels` are those of companies A, B and C; `area` is repainted when a check is done.
    StockCheck(const std::array<StockPanel, 3>& panels, const StockLookupService::Queries& queries,
               WindowScaler& scaler, Messages& messages, QWidget* area);

    // A database error is shown; a company whose statement failed keeps an empty grid in its
    // visible panel while the others show their rows. A check asked for while one runs is
    // ignored, and so is one the session may not run.
    void run(const StockSearch& search, const LoginState& session);
    bool isRunning() const { return m_running; }

private:
    void present(const StockSearch& search, const StockResults& results);
    void bindColumns(StockSource source, const CompanyResult& result);
    void showErrors(const StockResults& results);
    void arrange(const StockLayout& layout);

    std::array<StockPanel, 3> m_panels;
    StockLookupService m_service;
    WindowScaler& m_scaler;
    Messages& m_messages;
    QWidget* m_area;
    bool m_running = false;
};
