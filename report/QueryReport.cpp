/*
 * Shows a report built over named queries. It loads the layout named by the caller and wraps each
 * query in a report source bound under its data-set name. It then prepares the report and passes
 * it to the viewer, or shows the error text through messages. A DbError thrown while the queries
 * are opened or fetched becomes that error text.
 */
#include "report/QueryReport.h"

#include "firebird/DbError.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "report/QueryReportSource.h"
#include "report/ReportLayoutReader.h"
#include "report/ReportViewer.h"

#include <memory>
#include <vector>

QueryReport::QueryReport(ReportViewer& viewer, Messages& messages, const QLocale& locale,
                         const Clock* clock)
    : m_viewer(viewer), m_messages(messages), m_locale(locale), m_clock(clock)
{
}

void QueryReport::preview(const QString& layoutName,
                          const QList<QPair<QString, FbQuery*>>& dataSets,
                          ReportEngine::MasterRowHandler onMasterRow) const
{
    std::optional<PreparedReport> report;
    QString error;
    try {
        WaitCursor wait;
        const std::optional<ReportLayout> layout =
            ReportLayoutReader::fromResource(layoutName, &error);
        if (layout) {
            // The engine keeps only raw pointers to these sources, so they must stay alive until
            // prepare() returns; the vector owns them for the whole block.
            std::vector<std::unique_ptr<QueryReportSource>> sources;
            ReportEngine engine(*layout);
            for (const auto& [name, query] : dataSets) {
                sources.push_back(std::make_unique<QueryReportSource>(*query));
                engine.bind(name, sources.back().get());
            }
            if (onMasterRow)
                engine.setMasterRowHandler(std::move(onMasterRow));
            engine.setLocale(m_locale);
            // Without a clock the engine stamps the report with the time prepare() starts.
            if (m_clock)
                engine.setPrintTime(m_clock->now());
            report = engine.prepare(&error);
        }
    } catch (const DbError& e) {
        error = e.message();
    }
    // The report is empty when the layout failed to load, a data set had no source, or the
    // database threw; error holds whatever text the failing step left.
    if (!report) {
        m_messages.error(error);
        return;
    }
    m_viewer.preview(*report);
}
