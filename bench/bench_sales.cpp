// The sales window's commands, from the button to the figures shown or the prepared report,
// beside isql-fb running the same statements and fetching the same rows.
//
//   bench_sales [HOST [PORT [RUNS [FIRST LAST]]]]   default 127.0.0.5 3051 3 01/01/2026 31/01/2026
//
// Needs a server with the demo databases (bench/README.md, "Sales window").

#include "firebird/FbQuery.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "records/DateRules.h"
#include "records/LoginState.h"
#include "records/SalesTeamRecords.h"
#include "report/ReportPrepared.h"
#include "report/ReportViewer.h"
#include "sales/SalesAchievementDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace
{

// Prints error messages to stderr and counts them, and answers every message with true, so any
// question the dialog asks is taken as accepted; main's exit status depends on `errors`.
class CountingMessages : public Messages
{
public:
    // Only Kind::Error is printed and counted; every other kind is accepted silently.
    bool show(Kind kind, const QString& text, const QString&) override
    {
        if (kind == Kind::Error) {
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
            ++errors;
        }
        return true;
    }
    int errors = 0;
};

// Stops the clock when the report is ready to show; keeps how many rows it printed.
class TimingViewer : public ReportViewer
{
public:
    void preview(const PreparedReport& report) override
    {
        // The timer is started in main just before the button click, so this is click-to-preview
        // time; main first sets `seconds` to -1, so a report that never reaches preview leaves it
        // negative.
        seconds = timer.nsecsElapsed() / 1e9;
        // Every row shows its company's code once, as the layout's own words; numbers are
        // passed by, since formatting half a million of them would double the run.
        rows = 0;
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& item : page.items)
                rows += item.fixedText && kCodes.contains(item.text) ? 1 : 0;
    }
    QElapsedTimer timer;
    double seconds = 0;
    int rows = 0;

private:
    const QStringList kCodes{QStringLiteral("KRT"), QStringLiteral("BSM"), QStringLiteral("TWSP")};
};

// One benchmarked command: `label` is printed, `entry` is the text chosen in the names combo box,
// `button` is the object name clicked, and `report` says whether the viewer's preview time and row
// count are used.
struct Case {
    const char* label;
    QString entry;
    const char* button;
    bool report;
};

// The process's peak resident memory so far, MB.
double peakMegabytes()
{
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Takes its own copy to sort. With an even count it picks the upper middle: for {1, 2, 3, 4} it
// returns v[2] = 3. Callers pass at least one value, since runs is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Quotes text as an SQL string by doubling inner quotes, e.g. O'Brien becomes 'O''Brien'.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The statement as isql gets it: parameters as literals.
QString withValues(QString sql, QDate first, QDate last, const QString& salesman)
{
    // Plain text replacement of the named parameters; dates become ISO literals such as
    // '2026-01-31'.
    sql.replace(QStringLiteral(":FIRST"), literal(first.toString(Qt::ISODate)));
    sql.replace(QStringLiteral(":LAST"), literal(last.toString(Qt::ISODate)));
    sql.replace(QStringLiteral(":nmsalesman"), literal(salesman));
    return sql;
}

// isql-fb attaching to the control database and the three companies and running the
// statements; `rows` 0 fetches everything. Seconds.
double isqlSeconds(const ConnectionSet& set, const QStringList& controlStatements,
                   const QStringList& companyStatements, int rows, const QTemporaryDir& dir)
{
    // The same script path in the temporary directory is truncated and rewritten on each call.
    const QString path = dir.filePath(QStringLiteral("sales.sql"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&file);
    // Writes the CONNECT line with the sysdba user and the connection's own password, so each
    // attachment that follows in the script is a fresh one.
    auto connect = [&](const FbConnection& c) {
        out << "CONNECT '" << c.connectString() << "' USER 'sysdba' PASSWORD '"
            << c.params().password << "';\n";
    };
    // Report cases pass no control statements, and then the control database is not attached at
    // all.
    if (!controlStatements.isEmpty()) {
        connect(set.control);
        for (const QString& sql : controlStatements)
            out << sql << ";\n";
    }
    // The order krt, soka, kw must match the order of companyStatements, which main builds from
    // Zkrt, Zbsm and Ztwsp; at least three statements are needed.
    const FbConnection* companies[3] = {&set.krt, &set.soka, &set.kw};
    for (int i = 0; i < 3; ++i) {
        connect(*companies[i]);
        out << "SET ROWCOUNT " << rows << ";\n" << companyStatements[i] << ";\n";
    }
    out.flush();
    file.close();
    QProcess isql;
    QElapsedTimer timer;
    timer.start();
    // The timing covers the process launch, every attachment and every fetch. Output goes to
    // /dev/null, and the character set comes from the krt connection.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-ch"), set.krt.params().charset,
                QStringLiteral("-i"), path, QStringLiteral("-o"), QStringLiteral("/dev/null")});
    // Waits at most 600000 ms (ten minutes); a timeout or a non-zero exit aborts the whole
    // benchmark.
    if (!isql.waitForFinished(600000) || isql.exitCode() != 0)
        qFatal("isql-fb failed: %s", isql.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString host = args.value(1, QStringLiteral("127.0.0.5"));
    const int port = args.value(2, QStringLiteral("3051")).toInt();
    // A missing or non-numeric count gives 0, which is raised to 1.
    const int runs = std::max(1, args.value(3, QStringLiteral("3")).toInt());
    const QString format = QLatin1String(kShortDateFormat);
    // Dates are parsed with the application's short date format, the same one shortDate prints in
    // the header line.
    const QDate first = QDate::fromString(args.value(4, QStringLiteral("01/01/2026")), format);
    const QDate last = QDate::fromString(args.value(5, QStringLiteral("31/01/2026")), format);

    ConnectionSet connections;
    connections.setControlServer(host, port);
    // The application record is read from the control database first, because it supplies the
    // company suffixes and the period start used below.
    FbQuery appRecord(&connections.control);
    appRecord.setSql(ControlRecords::applicationRecordSql());
    appRecord.open();
    const ControlRecords::ApplicationRecord record =
        ControlRecords::readApplicationRecord(appRecord);
    // The server address and port are set before configureCompanies builds the company connections
    // from the suffixes.
    connections.serverAddress = host;
    connections.serverPort = port;
    connections.configureCompanies(record.suffixKrt, record.suffixSoka, record.suffixKw);

    CountingMessages messages;
    Clock clock;
    TimingViewer viewer;
    AppContext context;
    context.messages = &messages;
    context.clock = &clock;
    context.reportViewer = &viewer;
    LoginState login;
    login.loggedIn = true;
    login.rights.sales = true;
    login.periodStart = record.periodStart;
    login.sales.sales1 = QStringLiteral("1");

    SalesAchievementDialog dialog(connections, context, login);
    QEvent activate(QEvent::WindowActivate);
    // The dialog receives a window activation as if it had been shown; the combo box and the
    // queries are looked up only after this event.
    QCoreApplication::sendEvent(&dialog, &activate);
    auto* names = dialog.findChild<QComboBox*>(QStringLiteral("cbnamasales"));
    // Found by object name; the array order must stay the same as isqlSeconds' krt, soka, kw.
    FbQuery* companies[3] = {dialog.findChild<FbQuery*>(QStringLiteral("Zkrt")),
                             dialog.findChild<FbQuery*>(QStringLiteral("Zbsm")),
                             dialog.findChild<FbQuery*>(QStringLiteral("Ztwsp"))};

    // The first combo item is taken as the team, which decides below whether the team or the
    // salesman target statements are used.
    const QString team = names->itemText(0);
    const QString salesman = QStringLiteral("Andi");
    const Case cases[] = {
        {"Cek team", team, "btncek", false},
        {"Cek salesman", salesman, "btncek", false},
        {"All Sales ranking", QStringLiteral("All Sales"), "btncek", true},
        {"Detail Invoice All Sales", QStringLiteral("All Sales"), "btndetail", true},
    };

    QTemporaryDir dir;
    std::printf("period %s - %s on %s:%d\n", qPrintable(shortDate(first)),
                qPrintable(shortDate(last)), qPrintable(host), port);
    std::printf("%-26s %-14s %7s %9s %9s %6s %8s\n", "command", "entry", "rows", "window s",
                "isql s", "ratio", "peak MB");
    for (const Case& c : cases) {
        std::vector<double> windowTimes, isqlTimes;
        int rows = 0;
        // Runs runs + 1 times; run 0 is measured but left out of the medians.
        for (int run = 0; run <= runs; ++run) { // run 0 warms the server's cache
            // If the entry is not in the list, findText gives -1, and setCurrentIndex(-1) clears
            // the selection.
            names->setCurrentIndex(names->findText(c.entry));
            dialog.findChild<QDateEdit*>(QStringLiteral("DateAwal"))->setDate(first);
            dialog.findChild<QDateEdit*>(QStringLiteral("DateAkhir"))->setDate(last);
            auto* button = dialog.findChild<QPushButton*>(QLatin1String(c.button));
            viewer.seconds = -1;
            viewer.timer.start();
            QElapsedTimer timer;
            timer.start();
            button->click();
            // Reports are timed until preview; checks are timed until click() returns.
            const double seconds = c.report ? viewer.seconds : timer.nsecsElapsed() / 1e9;
            // A command refused or failed would time nothing.
            if (c.report && seconds < 0)
                qFatal("%s: no report was shown", c.label);

            // The same statements: a check reads the first row of each company, a report
            // every row; the checks also read the control database.
            QStringList control, statements;
            // Each query's SQL text after the click is the statement it just ran, with its
            // parameters filled in for isql.
            for (FbQuery* q : companies)
                statements << withValues(q->sqlText(), first, last, c.entry);
            // A check shows one row per company, hence 3.
            rows = c.report ? viewer.rows : 3;
            // A team check reads the members and the team target; a salesman check reads only that
            // salesman's target.
            if (!c.report)
                control << (c.entry == team
                                ? QStringList{ControlRecords::teamMembersSql(team),
                                              ControlRecords::teamTargetSql(team)}
                                : QStringList{ControlRecords::salesmanTargetSql(c.entry)});
            const double isql =
                isqlSeconds(connections, control, statements, c.report ? 0 : 1, dir);
            if (run > 0) {
                windowTimes.push_back(seconds);
                isqlTimes.push_back(isql);
            }
        }
        const double w = median(windowTimes);
        const double i = median(isqlTimes);
        // The ratio is window time over isql time, so 1.2 s against 0.8 s prints 1.50; the peak
        // memory is for the whole process so far, not just this case.
        std::printf("%-26s %-14s %7d %9.3f %9.3f %6.2f %8.1f\n", c.label, qPrintable(c.entry), rows,
                    w, i, w / i, peakMegabytes());
        std::fflush(stdout);
    }
    // Any error message shown during any run makes the exit status 1.
    return messages.errors == 0 ? 0 : 1;
}
