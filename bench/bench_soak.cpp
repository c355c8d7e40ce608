// A day of use in one process: stock checks with varied filters and sources, reports, and
// logins and closings of new main windows, against a server with the demo databases. Prints
// the resident memory at the start, after a tenth of the work and at the end, and the
// attachments the server shows for this process beside the connections the program holds.
//
//   bench_soak [HOST [CHECKS [REPORTS [LOGINS]]]]   default 127.0.0.1 2000 50 100
//
// HOST serves the demo databases on the LAN port 3051 (bench/README.md, "A day of use").

#include "app/MainWindow.h"
#include "bench/Workstation.h"
#include "records/ConnectionSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The program's connections that are attached now.
int openConnections(Desk& desk)
{
    ConnectionSet& c = desk.window->connections();
    int open = 0;
    for (FbConnection* connection : {&c.control, &c.krt, &c.soka, &c.kw, &c.oldStock})
        open += connection->isOpen() ? 1 : 0;
    return open;
}

// Attachments of this process that the server lists, over the five databases.
int serverAttachments(const QString& host)
{
    int count = 0;
    for (const QString& database : demoDatabases())
        count += AttachmentProbe(host, database)
                     .count(QStringLiteral("MON$REMOTE_PID = ") + QString::number(getpid()));
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString host = args.value(1, QStringLiteral("127.0.0.1"));
    const int checks = args.value(2, QStringLiteral("2000")).toInt();
    const int reports = args.value(3, QStringLiteral("50")).toInt();
    const int logins = args.value(4, QStringLiteral("100")).toInt();

    Workstation workstation(host);
    AppContext& context = workstation.context;
    CountingMessages& messages = workstation.messages;
    CountingViewer& viewer = workstation.viewer;

    const QString niks[] = {QStringLiteral("100001"), QStringLiteral("100004"),
                            QStringLiteral("100005"), QStringLiteral("100006")};
    auto desk = std::make_unique<Desk>(context);
    login(*desk, niks[0]);

    // The three kinds spread evenly over the day: each at the middles of its own shares.
    enum class Step { Check, Report, Login };
    QList<QPair<double, Step>> day;
    for (const auto& [count, kind] :
         {std::pair{checks, Step::Check}, {reports, Step::Report}, {logins, Step::Login}})
        for (int i = 0; i < count; ++i)
            day.append({(i + 0.5) / count, kind});
    std::stable_sort(day.begin(), day.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const double atStart = residentMb();
    double atTenth = 0;
    int doneChecks = 0, doneReports = 0, doneLogins = 0;
    QElapsedTimer timer;
    timer.start();
    for (int step = 0; step < day.size(); ++step) {
        switch (day[step].second) {
        case Step::Login:
            // Close this window (question, settings, status stamp) and log in on a new one.
            desk->window->close();
            desk = std::make_unique<Desk>(context);
            login(*desk, niks[++doneLogins % std::size(niks)]);
            break;
        case Step::Report:
            report(*desk, doneReports++);
            break;
        case Step::Check:
            search(*desk, kDaySearches[doneChecks++ % std::size(kDaySearches)]);
            // The grids fetch what they show; scroll company A's to its end as a user might.
            scrollToEnd(*desk);
            break;
        }
        QCoreApplication::processEvents();
        if (step + 1 == day.size() / 10)
            atTenth = residentMb();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double atEnd = residentMb();
    const int open = openConnections(*desk);
    const int attached = serverAttachments(host);

    std::printf("day of use: %d stock checks, %d reports, %d logins and closings in %.0f s\n",
                doneChecks, doneReports, doneLogins, seconds);
    std::printf("reports previewed: %d (%d pages); errors shown: %d\n", viewer.reports,
                viewer.pages, messages.errors);
    std::printf("resident MB: start %.1f, after 10%% %.1f, end %.1f (end / after 10%%: %.3f)\n",
                atStart, atTenth, atEnd, atTenth > 0 ? atEnd / atTenth : 0.0);
    std::printf("attachments the server shows for this process: %d; connections the program "
                "holds open: %d\n",
                attached, open);
    const bool memoryKept = atTenth > 0 && atEnd <= atTenth * 1.10;
    return memoryKept && attached == open && messages.errors == 0 ? 0 : 1;
}
