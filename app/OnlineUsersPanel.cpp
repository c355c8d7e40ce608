#include "app/OnlineUsersPanel.h"

#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "platform/GridFont.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "platform/WindowScaler.h"
#include "presentation/QueryTableModel.h"
#include "records/ControlRecords.h"
#include "records/UserRights.h"
#include "stock/WheelRecordMover.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace
{
// Object names.
constexpr char kPanelName[] = "GroupBox9";
constexpr char kCloseName[] = "Label6";
constexpr char kGridName[] = "DBGrid5";
constexpr char kRefreshName[] = "Button4";

// Design geometry: the panel over the company grids, in the place of the other two
// floating panels; inside it, relative to it.
const QRect kPanelRect(232, 150, 480, 300);
const QRect kCloseRect(456, 2, 18, 16);
const QRect kGridRect(9, 20, 462, 238);
const QRect kRefreshRect(9, 265, 75, 25);

struct ColumnSpec {
    const char* field;
    const char* title;
    int width;
};
constexpr ColumnSpec kColumns[] = {
    {"INFO1", "NIK", 74},  {"INFO9", "Nama Login", 107}, {"INFO6", "Status", 74},
    {"INFO8", "Date", 95}, {"INFO7", "Last Seen", 90},
};
} // namespace

OnlineUsersPanel::OnlineUsersPanel(QWidget* mainPanel, WindowScaler& scaler, FbQuery& statusQuery,
                                   FbConnection& control, const UserRights& rights,
                                   Messages& messages)
    : QGroupBox(QStringLiteral("Cek Online"), mainPanel), m_scaler(scaler), m_query(statusQuery),
      m_control(control), m_rights(rights), m_messages(messages)
{
    setObjectName(QLatin1String(kPanelName));
    setAutoFillBackground(true); // floats over the grids
    hide();
    m_scaler.place(this, kPanelRect);

    m_close = new QLabel(QStringLiteral("[X]"), this);
    m_close->setObjectName(QLatin1String(kCloseName));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->installEventFilter(this);
    m_scaler.place(m_close, kCloseRect);

    m_source = new QueryTableModel(this);
    QVector<QueryTableModel::Column> columns;
    for (const ColumnSpec& c : kColumns)
        columns.append({QLatin1String(c.field), QLatin1String(c.title)});
    m_source->setColumns(columns);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QLatin1String(kGridName));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    // Set before the scaler records the design size of the grid's font.
    m_grid->setFont(gridFont());
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->installEventFilter(this);
    m_scaler.place(m_grid, kGridRect);
    auto* wheel = new WheelRecordMover(m_grid);

    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setObjectName(QLatin1String(kRefreshName));
    m_scaler.place(m_refresh, kRefreshRect);
    connect(m_refresh, &QPushButton::clicked, this, &OnlineUsersPanel::refresh);

    auto report = [this](const QString& text) { m_messages.error(text); };
    // Fetches start while the grid paints: report their errors afterwards.
    connect(m_source, &QueryTableModel::fetchFailed, this, report, Qt::QueuedConnection);
    connect(wheel, &WheelRecordMover::fetchFailed, this, report, Qt::QueuedConnection);
    connect(m_source, &QAbstractItemModel::modelReset, this, &OnlineUsersPanel::applyColumnWidths);
}

void OnlineUsersPanel::open(const QString& loginDate)
{
    if (!m_rights.onlineList)
        return;
    show();
    raise();
    // Bound at the first opening, so the grid costs nothing to a run that never opens it.
    if (!m_grid->model()) {
        m_source->setQuery(&m_query);
        m_grid->setModel(m_source);
        applyColumnWidths();
    }
    load(loginDate);
}

void OnlineUsersPanel::refresh()
{
    if (!m_rights.onlineList)
        return;
    // Everything read on the control database closes and the list is read afresh; an
    // attachment that died meanwhile is replaced by the read.
    m_control.drop();
    load(std::nullopt);
}

void OnlineUsersPanel::load(const std::optional<QString>& date)
{
    try {
        WaitCursor wait;
        if (date)
            ControlRecords::openOnlineList(m_query, *date);
        else
            ControlRecords::openOnlineList(m_query);
    } catch (const DbError& e) {
        m_query.close();
        m_messages.error(e.message());
    }
}

void OnlineUsersPanel::applyColumnWidths()
{
    if (!m_grid->model())
        return;
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        const int designed = qMax(1, qRound(kColumns[c].width * m_scaler.factorX()));
        m_grid->setColumnWidth(c, fittedSectionWidth(*m_grid->horizontalHeader(), c, designed));
    }
}

bool OnlineUsersPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_close && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        hide();
        return true;
    }
    // The scaler resizes the grid whenever the window's scale changes, and sets its font.
    if (watched == m_grid &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        if (event->type() == QEvent::FontChange)
            m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
        applyColumnWidths();
    }
    return QGroupBox::eventFilter(watched, event);
}
