#pragma once

#include <QGroupBox>
#include <optional>

class FbConnection;
class FbQuery;
class Messages;
class QLabel;
class QPushButton;
class QTableView;
class QueryTableModel;
class WindowScaler;
struct UserRights;

// The panel "Cek Online": the users marked online in the control database, from the stamps
// of every login and closing. The list only reads; nothing typed in it reaches a row.
class OnlineUsersPanel : public QGroupBox
{
    Q_OBJECT
public:
    // `statusQuery` is the main window's query on the control database; the grid shows its
    // rows from the first opening on, whatever later reuses it. Opening and refreshing need
    // the logged-in user's online-list right.
    OnlineUsersPanel(QWidget* mainPanel, WindowScaler& scaler, FbQuery& statusQuery,
                     FbConnection& control, const UserRights& rights, Messages& messages);

    // Shows the panel with the users who went online on the login date ("dd/MM/yyyy") and
    // have not closed since.
    void open(const QString& loginDate);

private:
    void refresh();
    // The users stamped online on the date, or every user online.
    void load(const std::optional<QString>& date);
    void applyColumnWidths();
    bool eventFilter(QObject* watched, QEvent* event) override;

    WindowScaler& m_scaler;
    FbQuery& m_query;
    FbConnection& m_control;
    const UserRights& m_rights;
    Messages& m_messages;
    QLabel* m_close;
    QTableView* m_grid;
    QPushButton* m_refresh;
    QueryTableModel* m_source;
};
