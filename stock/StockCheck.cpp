#include "stock/StockCheck.h"

#include "firebird/DbError.h"
#include "firebird/FbQuery.h"
#include "platform/BusyWindow.h"
#include "platform/Messages.h"
#include "platform/WindowScaler.h"
#include "presentation/QueryTableModel.h"
#include "stock/StockGrid.h"
#include "stock/StockLayout.h"
#include "stock/StockViewRules.h"

#include <QGroupBox>
#include <QScopeGuard>

namespace
{

const QString kMoneyFormat = QStringLiteral("#,#0.00;(#,#0.00);#,#0.00 ");
const QString kNothingFound = QStringLiteral("Pastikan keyword filter benar");

} // namespace

StockCheck::StockCheck(const std::array<StockPanel, 3>& panels,
                       const StockLookupService::Queries& queries, WindowScaler& scaler,
                       Messages& messages, QWidget* area)
    : m_panels(panels), m_service(queries), m_scaler(scaler), m_messages(messages), m_area(area)
{
}

void StockCheck::run(const StockSearch& search, const LoginState& session)
{
    if (m_running || !StockLookupService::allowed(search, session))
        return;
    m_running = true;
    const auto done = qScopeGuard([this] { m_running = false; });
    // Company A's panel names the source it shows.
    m_panels[0].box->setTitle(search.source == StockSource::OldStock ? kSourceCaptionOld
                                                                     : kSourceCaptionKrt);
    try {
        StockResults results;
        {
            BusyWindow busy(m_area->window());
            QObject::connect(&busy, &BusyWindow::closing, &m_service, &StockLookupService::cancel);
            // The grid's first screen comes with the result.
            results = m_service.check(search, session, QueryTableModel::kRowsPerFetch);
            if (busy.closed())
                return;
        }
        if (results.ran)
            present(search, results);
    } catch (const DbError& e) {
        m_messages.error(e.message());
    }
}

void StockCheck::present(const StockSearch& search, const StockResults& results)
{
    for (const CompanyResult& r : results.companies) {
        if (!r.failed())
            bindColumns(search.source, r);
        m_panels[namesOf(r.company).panel].grid->source()->setQuery(r.query);
    }
    // A company that failed counts as one with rows, so its panel stays in view; when all
    // failed the panels stay as they were.
    StockLayout layout;
    if (results.failures() < results.companies.size()) {
        const QVector<CompanyResult>& c = results.companies;
        layout = c.size() == 1 ? singleLayout(c[0].empty)
                               : threeCompanyLayout(c[0].empty, c[1].empty, c[2].empty);
        arrange(layout);
    }
    // A message box waits for the user: the grids behind it show the new results first.
    // Without one the grids' own updates paint them once, on the next turn of the loop.
    if (results.failures() > 0 || layout.warn)
        m_area->repaint();
    showErrors(results);
    if (layout.warn)
        m_messages.warning(kNothingFound);
}

void StockCheck::bindColumns(StockSource source, const CompanyResult& result)
{
    const QString suffix = namesOf(result.company).suffix;
    StockGrid* grid = m_panels[namesOf(result.company).panel].grid;
    for (const QString& money :
         {QStringLiteral("UNITPRICE"), QStringLiteral("PURCHPRICE"), costColumn(source, suffix)})
        grid->source()->setDisplayFormat(money, kMoneyFormat);
    const QVector<GridColumnSpec> columns = companyColumns(source, suffix);
    for (int c = 0; c < columns.size(); ++c) {
        grid->bindColumn(c, columns[c].field, columns[c].title);
        if (columns[c].width > 0)
            grid->setDesignWidth(c, columns[c].width);
    }
}

void StockCheck::showErrors(const StockResults& results)
{
    // In company order; a server that fails all three says so once.
    QStringList shown;
    for (const CompanyResult& r : results.companies) {
        if (!r.failed() || shown.contains(r.error))
            continue;
        shown << r.error;
        m_messages.error(r.error);
    }
}

void StockCheck::arrange(const StockLayout& layout)
{
    for (int i = 0; i < int(m_panels.size()); ++i) {
        const PanelPlacement& p = layout.panels[i];
        QGroupBox* box = m_panels[i].box;
        if (p.visible)
            box->setVisible(*p.visible);
        if (p.top)
            m_scaler.setDesignTop(box, *p.top);
        if (p.height)
            m_scaler.setDesignHeight(box, *p.height);
        if (p.gridHeight)
            m_scaler.setDesignHeight(m_panels[i].grid, *p.gridHeight);
    }
}
