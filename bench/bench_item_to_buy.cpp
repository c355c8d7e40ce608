// "Item to Buy" from the menu command to the prepared report, beside isql-fb running the
// master statement alone and fetching all its rows.
//
//   bench_item_to_buy [HOST [PORT [RUNS]]] [--rtt 0,10,50] [--relay-host 127.0.0.9]
//                                              default 127.0.0.5 3051 3
//
// Needs a server with the large demo databases (bench/README.md, "Item to buy").

#include "bench/BenchDatabases.h"
#include "bench/relay/LinkRun.h"
#include "firebird/FbQuery.h"
#include "firebird/FbStatistics.h"
#include "platform/Messages.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "records/UserRights.h"
#include "report/ReportPrepared.h"
#include "report/ReportViewer.h"
#include "stock/ItemToBuyReport.h"
#include "stock/ItemToBuyStatements.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace
{

// Counts every message of any kind; a single message makes the benchmark exit with 1.
class CountingMessages : public Messages
{
public:
    bool show(Kind kind, const QString& text, const QString&) override
    {
        if (kind == Kind::Error)
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++shown;
        return true;
    }
    int shown = 0;
};

// Stops the clock when the report is ready to preview.
class TimingViewer : public ReportViewer
{
public:
    // Records the time since the run started its timer, and the page count of the prepared report.
    void preview(const PreparedReport& report) override
    {
        seconds = timer.nsecsElapsed() / 1e9;
        pages = report.pageCount();
    }
    QElapsedTimer timer;
    double seconds = 0;
    int pages = 0;
};

// isql-fb attaching to company A and fetching every row of the master statement; seconds.
double isqlSeconds(const FbConnection& krt, const QTemporaryDir& dir)
{
    IsqlScript script;
    script.connect(krt);
    script.statement(itemToBuyMasterStatement().join(QStringLiteral("\r\n")));
    return script.run(dir.path(), krt.params().charset);
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless the caller has already chosen a Qt platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const LoopbackEndpoint server{args.value(1, QStringLiteral("127.0.0.5")),
                                  quint16(args.value(2, QStringLiteral("3051")).toInt())};
    LinkBench link(takeLinkOptions(args, server));
    const int runs = std::max(1, args.value(3, QStringLiteral("3")).toInt());

    ConnectionSet connections;
    QWidget window;
    window.resize(943, 698);
    window.show();
    CountingMessages messages;
    TimingViewer viewer;
    UserRights rights;
    rights.itemToBuy = true;
    auto* report =
        new ItemToBuyReport(connections, rights, viewer, messages, QLocale(), nullptr, &window);
    QTemporaryDir dir;

    std::printf("Item to buy, from the command to the prepared report, beside isql-fb fetching the "
                "master alone (medians of %d runs)\n\n%s\n",
                runs, qPrintable(linkTableHeader(QStringLiteral("case"))));
    qint64 prepares = 0, executions = 0;
    link.measure(QStringLiteral("item to buy"), [&](const LoopbackEndpoint& through) {
        // The set is redirected for each link case, so both the report and isql-fb use this
        // endpoint.
        pointAt(connections, through);
        const double seconds = medianOf(runs, [&] {
            // The statistics before and after each run give that run's prepares and executions;
            // the values kept are those of the last run.
            const qint64 preparesBefore = connections.statistics().prepares;
            const qint64 executionsBefore = connections.statistics().executions;
            // Zeroing the seconds first lets a run that produced no preview be caught below.
            viewer.seconds = 0;
            viewer.timer.start();
            report->run();
            if (viewer.seconds == 0)
                qFatal("no report");
            prepares = connections.statistics().prepares - preparesBefore;
            executions = connections.statistics().executions - executionsBefore;
            return viewer.seconds;
        });
        // connections.krt already points through the current endpoint, so isql-fb crosses the same
        // link.
        const double isql = medianOf(runs, [&] { return isqlSeconds(connections.krt, dir); });
        return LinkTiming{0, seconds, isql};
    });
    // The row count, pages, prepares and executions printed here come from the last run of the
    // last link case.
    std::printf("\n%d master rows, %d pages, %lld prepares and %lld executions per report\n",
                report->krtItems().fetchedRows(), viewer.pages, static_cast<long long>(prepares),
                static_cast<long long>(executions));
    // The exit code is 1 when any message was shown during the runs.
    return messages.shown == 0 ? 0 : 1;
}
