#pragma once

#include <memory>

class MainWindow;
class QWidget;
class SalesAchievementDialog;
class UserProfileDialog;
struct AppContext;

// Sizes the main window to nine tenths of its screen in the proportions of its design.
void fitToScreen(QWidget& window);

// Program entry: the three windows in their order, then the event loop.
int runProgram(int argc, char** argv);

// The program's three windows, created in their order and kept until the end: the main window
// and the two dialogs it opens on its connections and login. The program, its tests and
// benchmarks all make them here.
class ProgramWindows
{
public:
    explicit ProgramWindows(AppContext& context);
    ~ProgramWindows();

    MainWindow& main() const { return *m_main; }
    SalesAchievementDialog& sales() const { return *m_sales; }
    UserProfileDialog& profile() const { return *m_profile; }

private:
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<SalesAchievementDialog> m_sales;
    std::unique_ptr<UserProfileDialog> m_profile;
};
