// "Detail Invoice" for "All Sales": the three companies' invoice rows of a period fetched in
// full over a slow, narrow link, with the client's wire compression asked for and not, beside
// isql-fb fetching the same rows (isql-fb asks for none).
//
//   bench_compression [HOST [PORT [RUNS [FIRST LAST]]]] [--rate-kbit 2000] [--rtt-ms 10]
//                     default 127.0.0.6 3051 3 01/01/2026 31/01/2026
//
// Needs a server with the large sales set (bench/README.md, "Receivables reports").

#include "bench/BenchDatabases.h"
#include "bench/relay/LinkRun.h"
#include "firebird/ConcurrentQueries.h"
#include "firebird/FbQuery.h"
#include "records/ConnectionSet.h"
#include "records/DateRules.h"
#include "sales/SalesStatements.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// Removes the name and its value from args, so that the positional arguments read later keep their
// indexes. For example, [prog, --rtt-ms, 50, host] returns "50" and leaves [prog, host]. If the
// name is absent, or is last with no value after it, args is left unchanged and the fallback is
// returned.
QString optionValue(QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

// The three companies' rows fetched in full at the same time, as the report's workers do;
// seconds, and the rows in `rows`.
double fetchSeconds(ConnectionSet& set, bool compressed, QDate first, QDate last, int& rows)
{
    FbConnection* companies[3] = {&set.krt, &set.soka, &set.kw};
    for (FbConnection* c : companies) {
        ConnectionParams p = c->params();
        p.wireCompression = compressed;
        c->setParams(p); // a new attachment, with or without compression
    }
    // Each query runs on its own company connection, so the three fetches can proceed side by
    // side.
    FbQuery a(&set.krt), b(&set.soka), c(&set.kw);
    ConcurrentQueries queries;
    FbQuery::OpenOptions everything;
    everything.prefetchRows = -1;
    QElapsedTimer timer;
    // The timer starts after the reattachment above, so it measures statement set-up, execution
    // and the full fetch.
    timer.start();
    for (FbQuery* q : {&a, &b, &c}) {
        q->setSql(invoiceDetailStatement(true).join(QStringLiteral("\r\n")));
        q->setParam(QLatin1String(kPeriodFirstParam), first);
        q->setParam(QLatin1String(kPeriodLastParam), last);
        queries.add(*q, everything);
    }
    // The queries are checked for failure only after the clock has stopped, so the check is not
    // timed.
    queries.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // rows is cleared because medianOf calls this again with the same variable; the caller sees
    // the last run's count.
    rows = 0;
    for (int i = 0; i < 3; ++i)
        if (queries.failed(i))
            qFatal("%s", qPrintable(queries.error(i)));
    for (FbQuery* q : {&a, &b, &c})
        rows += q->fetchedRows();
    return seconds;
}

double isqlSeconds(const ConnectionSet& set, QDate first, QDate last, const QTemporaryDir& dir)
{
    QString statement = invoiceDetailStatement(true).join(QStringLiteral("\r\n"));
    // isql-fb takes no parameters, so the markers are replaced by quoted month/day/year literals
    // of the same dates.
    statement.replace(QStringLiteral(":FIRST"), QStringLiteral("'%1'").arg(monthDayYear(first)));
    statement.replace(QStringLiteral(":LAST"), QStringLiteral("'%1'").arg(monthDayYear(last)));
    IsqlScript script;
    // The script has one CONNECT and one statement per company; the charset of company A is used
    // for the whole script.
    for (const FbConnection* c : {&set.krt, &set.soka, &set.kw}) {
        script.connect(*c);
        script.statement(statement);
    }
    return script.run(dir.path(), set.krt.params().charset);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Options are taken out before the positional arguments are read, because optionValue removes
    // them from args.
    const int rateKbit =
        optionValue(args, QStringLiteral("--rate-kbit"), QStringLiteral("2000")).toInt();
    const int rttMs = optionValue(args, QStringLiteral("--rtt-ms"), QStringLiteral("10")).toInt();
    const LoopbackEndpoint server{args.value(1, QStringLiteral("127.0.0.6")),
                                  quint16(args.value(2, QStringLiteral("3051")).toInt())};
    // A RUNS value that is missing or not a number gives at least one run.
    const int runs = std::max(1, args.value(3, QStringLiteral("3")).toInt());
    const QDate first = QDate::fromString(args.value(4, QStringLiteral("01/01/2026")),
                                          QLatin1String(kShortDateFormat));
    const QDate last = QDate::fromString(args.value(5, QStringLiteral("31/01/2026")),
                                         QLatin1String(kShortDateFormat));

    LatencyRelay relay;
    const QString failed = relay.start({QStringLiteral("127.0.0.9"), server.port}, server);
    if (!failed.isEmpty())
        qFatal("relay: %s", qPrintable(failed));
    relay.setRoundTrip(std::chrono::milliseconds(rttMs));
    // Converts kbit/s to bit/s: the default 2000 becomes 2000000.
    relay.setRate(quint64(rateKbit) * 1000);
    ConnectionSet set;
    // The control record is also read through the relay, so every attachment crosses the slowed
    // link.
    pointAt(set, relay.listening());
    QTemporaryDir dir;

    std::printf("\"Detail Invoice\", \"All Sales\", %s - %s, over %d kbit/s and %d ms round trip "
                "(medians of %d runs)\n\n| wire compression | rows | program s | isql s | ratio "
                "|\n|---|---:|---:|---:|---:|\n",
                qPrintable(shortDate(first)), qPrintable(shortDate(last)), rateKbit, rttMs, runs);
    // isql-fb is timed once, and both table rows are compared against that figure.
    const double isql = medianOf(runs, [&] { return isqlSeconds(set, first, last, dir); });
    for (bool compressed : {false, true}) {
        int rows = 0;
        const double seconds =
            medianOf(runs, [&] { return fetchSeconds(set, compressed, first, last, rows); });
        // A ratio above 1 means the program took longer than isql-fb.
        std::printf("| %s | %d | %.2f | %.2f | %.2f |\n", compressed ? "asked" : "not asked", rows,
                    seconds, isql, seconds / isql);
        std::fflush(stdout);
    }
    return 0;
}
