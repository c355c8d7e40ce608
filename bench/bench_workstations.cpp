// Many workstations at once: N processes of the program against one server, each a short
// working day (login, 20 stock checks over the three sources, the receivables summary,
// closing), all started together; beside it N loops of isql-fb running the same statements
// at the same concurrency.
//
//   bench_workstations [HOST [N...]]     default 127.0.0.1 10 30
//
// HOST serves the demo databases on the LAN port 3051 (bench/README.md, "Many
// workstations"). Every workstation logs in as a user of its own: the benchmark adds them to
// the control database (NIK 910000 and up, with the rights of 100001) and removes them at
// the end, and at the start those an interrupted run left. The workers are this executable run
// again with --worker; each prints a line per step (login, every check, the report, the closing)
// with its seconds and the error messages shown, which BENCH_STEPS=1 passes on.

#include "app/MainWindow.h"
#include "bench/Workstation.h"
#include "records/ConnectionSet.h"
#include "records/ControlRecords.h"
#include "records/DateRules.h"
#include "sales/ReceivablesReports.h"
#include "stock/StockView.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <sys/resource.h>
#include <vector>

namespace
{

constexpr int kChecks = 20;
constexpr int kReceivablesSummary = 4; // as report() counts
const QString kWorkerFlag = QStringLiteral("--worker");
const QString kFirstNik = QStringLiteral("910000");

QString benchNik(int workstation)
{
    return QString::number(kFirstNik.toInt() + workstation);
}

// CPU seconds of this process, or of its ended child processes, so far.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One workstation's day, timed step by step: "<step> <seconds> <errors shown>" per line.
int runWorker(const QString& host, const QString& nik)
{
    Workstation workstation(host);
    Desk desk(workstation.context);
    QCoreApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    const double cpuAtStart = cpuSeconds(RUSAGE_SELF);

    auto step = [&](const char* name, auto&& action) {
        const int before = workstation.messages.errors;
        QElapsedTimer timer;
        timer.start();
        action();
        QCoreApplication::processEvents();
        std::printf("%s %.6f %d\n", name, timer.nsecsElapsed() / 1e9,
                    workstation.messages.errors - before);
        std::fflush(stdout);
    };
    step("login", [&] { login(desk, nik); });
    if (!desk.window->loggedIn()) {
        std::fprintf(stderr, "%s: not logged in\n", qPrintable(nik));
        return 1;
    }
    for (int i = 0; i < kChecks; ++i)
        step("check", [&] { search(desk, kDaySearches[i % std::size(kDaySearches)]); });
    step("report", [&] { report(desk, kReceivablesSummary); });
    step("close", [&] { desk.window->close(); });
    // The day's CPU, without the start-up before "ready".
    std::printf("cpu %.6f 0\n", cpuSeconds(RUSAGE_SELF) - cpuAtStart);
    return 0;
}

// The users of the workstations, copies of 100001 under their own NIK.
void removeBenchUsers(FbConnection& control)
{
    control.execute(QStringLiteral("delete from EXTENDEDDET where EXTENDEDTYPEID=2 and INFO1 "
                                   "between '910000' and '910999'"));
}

void addBenchUsers(FbConnection& control, int count)
{
    removeBenchUsers(control);
    for (int i = 0; i < count; ++i)
        control.execute(
            QStringLiteral(
                "insert into EXTENDEDDET (EXTENDEDDETID, EXTENDEDTYPEID, INFO1, INFO5, INFO6, "
                "INFO7, INFO8, INFO9, INFO10, INFO11, INFO12, INFO13, INFO14, INFO15, INFO16, "
                "INFO17, INFO18, INFO19) select (select max(EXTENDEDDETID) from EXTENDEDDET) + "
                "1, 2, cast(:NIK as varchar(100)), INFO5, 'Disconnected', INFO7, INFO8, "
                "cast(:NAME as varchar(100)), INFO10, INFO11, INFO12, INFO13, INFO14, INFO15, "
                "INFO16, INFO17, INFO18, INFO19 from EXTENDEDDET where EXTENDEDTYPEID=2 and "
                "INFO1='100001'"),
            {{QStringLiteral("NIK"), benchNik(i)},
             {QStringLiteral("NAME"), QStringLiteral("Meja %1").arg(i)}});
}

QString connectLine(const FbConnection& c)
{
    return QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\n")
        .arg(c.connectString(), c.params().user, c.params().password);
}

// What isql-fb runs for one workstation's day: the scripts of the login, the checks and the
// report, in the order the program runs them.
struct Day {
    QString charset;
    QString loginTemplate; // %1 the NIK, %2 its record's key
    QStringList checks;
    QString report;
};

// The day once in this process: warms the server's cache and gives the statements as run.
Day dayAsRun(const QString& host)
{
    Workstation workstation(host);
    Desk desk(workstation.context);
    login(desk, kFirstNik);
    if (!desk.window->loggedIn())
        qFatal("%s cannot log in on %s", qPrintable(kFirstNik), qPrintable(host));
    ConnectionSet& db = desk.window->connections();
    Day day;
    day.charset = db.control.params().charset;

    // Looking the user up, looking it up again for the stamp, and the stamp.
    const QString lookUp =
        ControlRecords::userByNikSql().replace(QStringLiteral(":NIK"), QStringLiteral("'%1'"));
    const QDateTime now = QDateTime::currentDateTime();
    day.loginTemplate = connectLine(db.control) + lookUp + ";\n" + lookUp + ";\n" +
                        QStringLiteral("update EXTENDEDDET set INFO7 = '%1', INFO8 = '%2', INFO6 "
                                       "= 'Online' where EXTENDEDDETID = %3;\ncommit;\n")
                            .arg(now.time().toString(QLatin1String(kTimeFormat)),
                                 shortDate(now.date()), QStringLiteral("%2"));

    StockView& view = desk.window->stockView();
    for (int i = 0; i < kChecks; ++i) {
        search(desk, kDaySearches[i % std::size(kDaySearches)]);
        StockSearch read;
        read.source = view.activeSource();
        QString script;
        for (Company company : read.companies()) {
            const FbQuery& q = view.query(company);
            script += connectLine(*q.connection()) +
                      QStringLiteral("SET ROWCOUNT %1;\n").arg(q.fetchedRows()) + q.sqlText() +
                      ";\n";
        }
        day.checks << script;
    }
    report(desk, kReceivablesSummary);
    auto* reports = desk.window->findChild<ReceivablesReports*>();
    for (int company = 0; company < 3; ++company) {
        const FbQuery& q = reports->companyQuery(company);
        day.report += connectLine(*q.connection()) + q.sqlText() + ";\n";
    }
    desk.window->close();
    if (workstation.messages.errors > 0 || workstation.viewer.reports != 1)
        qFatal("the day in this process went wrong");
    return day;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// The times of one side's steps, by step name, and the errors.
struct Round {
    std::map<QString, std::vector<double>> seconds;
    int errors = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0; // of its processes once released
    void absorb(const Round& other)
    {
        for (const auto& [step, times] : other.seconds)
            seconds[step].insert(seconds[step].end(), times.begin(), times.end());
        errors += other.errors;
        wallSeconds += other.wallSeconds;
        cpuSeconds += other.cpuSeconds;
    }
    std::vector<double> checks() const
    {
        const auto it = seconds.find(QStringLiteral("check"));
        return it == seconds.end() ? std::vector<double>{} : it->second;
    }
    double median(const QString& step) const
    {
        const auto it = seconds.find(step);
        return it == seconds.end() ? 0 : percentile(it->second, 0.5);
    }
};

// The attachments of user processes on the five databases, each read on a probe of its own;
// the busiest moment is the one with the most over all five.
class Attachments
{
public:
    explicit Attachments(const QString& host)
    {
        for (const QString& database : demoDatabases())
            m_probes.push_back(std::make_unique<AttachmentProbe>(host, database));
    }
    QVector<int> now()
    {
        QVector<int> counts;
        for (auto& probe : m_probes)
            counts << probe->count();
        return counts;
    }
    void sample()
    {
        const QVector<int> counts = now();
        if (total(counts) > total(busiest))
            busiest = counts;
    }
    static int total(const QVector<int>& counts)
    {
        return std::accumulate(counts.begin(), counts.end(), 0);
    }
    QVector<int> busiest;

private:
    std::vector<std::unique_ptr<AttachmentProbe>> m_probes;
};

QString joined(const QVector<int>& counts)
{
    QStringList texts;
    for (int c : counts)
        texts << QString::number(c);
    return texts.join(QLatin1Char('/'));
}

// N workers started together: each says "ready", all are released at once, then every line
// they print is a step's time.
Round runPrograms(const QString& host, int n, Attachments& attachments)
{
    Round round;
    std::vector<std::unique_ptr<QProcess>> workers;
    int ready = 0, ended = 0;
    bool released = false;
    QEventLoop loop;
    const bool echo = qEnvironmentVariableIsSet("BENCH_STEPS");
    auto readLines = [&](QProcess* p, int workstation) {
        while (p->canReadLine()) {
            const QByteArray line = p->readLine().trimmed();
            if (echo)
                std::printf("workstation %d: %s\n", workstation, line.constData());
            const QList<QByteArray> f = line.split(' ');
            if (f.value(0) == "ready") {
                ++ready;
            } else if (f.size() == 3) {
                round.seconds[QString::fromLatin1(f[0])].push_back(f[1].toDouble());
                round.errors += f[2].toInt();
            }
        }
    };
    auto wake = [&] {
        if (ended == n || (!released && ready + ended == n))
            loop.quit();
    };
    for (int i = 0; i < n; ++i) {
        QProcess* p = workers.emplace_back(std::make_unique<QProcess>()).get();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(p, &QProcess::readyReadStandardOutput, [&, p, i] {
            readLines(p, i + 1);
            wake();
        });
        QObject::connect(p, &QProcess::finished, [&, p, i](int code, QProcess::ExitStatus status) {
            readLines(p, i + 1);
            if (code != 0 || status != QProcess::NormalExit)
                ++round.errors;
            ++ended;
            wake();
        });
        p->start(QCoreApplication::applicationFilePath(), {kWorkerFlag, host, benchNik(i + 1)});
    }
    loop.exec();
    released = true;
    QElapsedTimer wall;
    wall.start();
    for (auto& p : workers)
        p->write("go\n");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { attachments.sample(); });
    poll.start(200);
    if (ended < n)
        loop.exec();
    round.wallSeconds = wall.nsecsElapsed() / 1e9;
    const std::vector<double>& cpu = round.seconds[QStringLiteral("cpu")];
    round.cpuSeconds = std::accumulate(cpu.begin(), cpu.end(), 0.0);
    return round;
}

// N loops at once, each running the day's scripts one isql-fb process after the other.
Round runIsql(int n, const Day& day, const QVector<int>& userKeys, const QTemporaryDir& dir)
{
    auto write = [&dir](const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(text.toUtf8());
        return path;
    };
    QList<QPair<QString, QString>> common; // step, script
    for (int i = 0; i < day.checks.size(); ++i)
        common.append(
            {QStringLiteral("check"), write(QStringLiteral("check%1.sql").arg(i), day.checks[i])});
    common.append({QStringLiteral("report"), write(QStringLiteral("report.sql"), day.report)});

    Round round;
    int ended = 0;
    QEventLoop loop;
    std::vector<std::unique_ptr<QProcess>> loops;
    QVector<QElapsedTimer> timers(n);
    QVector<QList<QPair<QString, QString>>> queues(n);
    std::function<void(int)> next = [&](int i) {
        auto& queue = queues[i];
        if (queue.isEmpty()) {
            if (++ended == n)
                loop.quit();
            return;
        }
        timers[i].start();
        loops[size_t(i)]->start(QStringLiteral("isql-fb"),
                                {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                                 day.charset, QStringLiteral("-i"), queue.first().second,
                                 QStringLiteral("-o"), QStringLiteral("/dev/null")});
    };
    for (int i = 0; i < n; ++i) {
        const QString nik = benchNik(i + 1);
        queues[i] = {
            {QStringLiteral("login"), write(QStringLiteral("login%1.sql").arg(i),
                                            day.loginTemplate.arg(nik).arg(userKeys[i + 1]))}};
        queues[i] += common;
        QProcess* p = loops.emplace_back(std::make_unique<QProcess>()).get();
        // isql-fb says "Rolling back work." as it leaves each attachment: its stderr only
        // when it failed.
        QObject::connect(p, &QProcess::finished, [&, i, p](int code, QProcess::ExitStatus status) {
            auto& queue = queues[i];
            round.seconds[queue.first().first].push_back(timers[i].nsecsElapsed() / 1e9);
            if (code != 0 || status != QProcess::NormalExit) {
                ++round.errors;
                std::fprintf(stderr, "%s", p->readAllStandardError().constData());
            }
            queue.removeFirst();
            next(i);
        });
    }
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < n; ++i)
        next(i);
    loop.exec();
    round.wallSeconds = wall.nsecsElapsed() / 1e9;
    round.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    return round;
}

// The attachments until they are back at `baseline`, for at most ten seconds.
QVector<int> settled(Attachments& attachments, const QVector<int>& baseline)
{
    QElapsedTimer waited;
    waited.start();
    QVector<int> counts = attachments.now();
    while (counts != baseline && waited.elapsed() < 10000) {
        QThread::msleep(50);
        counts = attachments.now();
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.value(1) == kWorkerFlag)
        return runWorker(args.value(2), args.value(3));
    const QString host = args.value(1, QStringLiteral("127.0.0.1"));
    QList<int> counts;
    for (int i = 2; i < args.size(); ++i) {
        counts << args[i].toInt();
        if (counts.last() < 1 || counts.last() > 999)
            qFatal("N goes from 1 to 999, not %s", qPrintable(args[i]));
    }
    if (counts.isEmpty())
        counts = {10, 30};
    const int most = *std::max_element(counts.begin(), counts.end());

    ConnectionParams controlParams;
    controlParams.host = host;
    controlParams.port = ConnectionSet::kLanPort;
    controlParams.database = ConnectionSet::controlDatabase();
    controlParams.password = QStringLiteral("plumtrees");
    FbConnection control;
    control.setParams(controlParams);
    addBenchUsers(control, most + 1);
    QVector<int> userKeys;
    {
        FbQuery keys(&control);
        keys.setSql(QStringLiteral("select EXTENDEDDETID from EXTENDEDDET where EXTENDEDTYPEID=2 "
                                   "and INFO1 between '910000' and '910999' order by INFO1"));
        for (keys.open(); !keys.eof(); keys.next())
            userKeys << keys.field(QStringLiteral("EXTENDEDDETID")).toInt();
    }
    control.drop();

    const Day day = dayAsRun(host);
    QTemporaryDir dir;
    Attachments attachments(host);
    struct Row {
        int n;
        Round program, isql;
        QVector<int> baseline, busiest, after;
    };
    std::vector<Row> rows;
    bool ok = true;
    for (int n : counts) {
        Row row{n, {}, {}, attachments.now(), {}, {}};
        attachments.busiest = row.baseline;
        // Turn about (program, isql-fb, isql-fb, program), so that neither side always runs
        // while the machine's other work is lighter.
        for (bool programTurn : {true, false, false, true}) {
            if (!programTurn) {
                row.isql.absorb(runIsql(n, day, userKeys, dir));
                continue;
            }
            row.program.absorb(runPrograms(host, n, attachments));
            // Once a turn's attachments did not come back, that count is the one shown.
            if (row.after.isEmpty() || row.after == row.baseline)
                row.after = settled(attachments, row.baseline);
        }
        row.busiest = attachments.busiest;

        for (const auto& [label, r] :
             {std::pair{"program", &row.program}, {"isql-fb", &row.isql}}) {
            const std::vector<double> checks = r->checks();
            std::printf("N %d, %s: %zu checks in %.1f s (CPU %.1f s), %.1f checks/s, p50 %.3f s, "
                        "p95 %.3f s, errors %d; login %.3f s, report %.3f s",
                        n, label, checks.size(), r->wallSeconds, r->cpuSeconds,
                        checks.size() / r->wallSeconds, percentile(checks, 0.5),
                        percentile(checks, 0.95), r->errors, r->median(QStringLiteral("login")),
                        r->median(QStringLiteral("report")));
            if (r == &row.program)
                std::printf(", closing %.3f s", r->median(QStringLiteral("close")));
            std::printf(" (medians)\n");
        }
        std::printf("N %d, attachments control/A/B/C/old stock: before %s, busiest %s, after %s\n",
                    n, qPrintable(joined(row.baseline)), qPrintable(joined(row.busiest)),
                    qPrintable(joined(row.after)));
        std::fflush(stdout);
        ok = ok && row.program.errors == 0 && row.isql.errors == 0 && row.after == row.baseline &&
             int(row.program.checks().size()) == 2 * n * kChecks;
        rows.push_back(row);
    }
    control.open();
    removeBenchUsers(control);

    std::printf("\n| N | checks | checks/s | p50 s | p95 s | errors | attachments before / busiest "
                "/ after | isql checks/s | isql p50 s | isql p95 s | p95 ratio |\n"
                "|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|\n");
    for (const Row& r : rows) {
        const std::vector<double> checks = r.program.checks();
        const std::vector<double> isql = r.isql.checks();
        std::printf("| %d | %zu | %.1f | %.3f | %.3f | %d | %s / %s / %s | %.1f | %.3f | %.3f | "
                    "%.2f |\n",
                    r.n, checks.size(), checks.size() / r.program.wallSeconds,
                    percentile(checks, 0.5), percentile(checks, 0.95), r.program.errors,
                    qPrintable(joined(r.baseline)), qPrintable(joined(r.busiest)),
                    qPrintable(joined(r.after)), isql.size() / r.isql.wallSeconds,
                    percentile(isql, 0.5), percentile(isql, 0.95),
                    percentile(checks, 0.95) / percentile(isql, 0.95));
    }
    return ok ? 0 : 1;
}
