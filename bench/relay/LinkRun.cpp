/*
 * Takes the link options out of a benchmark's arguments, keeps one relay listening on the server's
 * port, and runs each case once per round-trip time, printing a row as each finishes.
 * takeLinkOptions must build the plan before LinkBench starts the relay. Rows are measured in plan
 * order, so the zero-delay timing is stored before later rows subtract it.
 */
#include "bench/relay/LinkRun.h"

#include <algorithm>
#include <cstdio>
#include <vector>

LinkPlan takeLinkOptions(QStringList& args, const LoopbackEndpoint& server)
{
    LinkPlan plan;
    plan.server = server;
    // Matched pairs are removed in place, so i only moves past arguments that stay. A trailing
    // option without a value is left in args.
    for (int i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--relay-host")) {
            plan.relayHost = args[i + 1];
        } else if (args[i] == QLatin1String("--rtt")) {
            plan.roundTripsMs.clear();
            // Any entry that is not a number becomes 0 through toInt.
            for (const QString& ms : args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                plan.roundTripsMs << ms.toInt();
        } else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (plan.roundTripsMs.isEmpty() || plan.roundTripsMs.first() != 0)
        plan.roundTripsMs.prepend(0);
    return plan;
}

LinkBench::LinkBench(const LinkPlan& plan) : m_plan(plan)
{
    const QString failed = m_relay.start({plan.relayHost, plan.server.port}, plan.server);
    if (!failed.isEmpty())
        qFatal("relay: %s", qPrintable(failed));
}

void LinkBench::measure(const QString& caseName, const LinkMeasure& measure)
{
    LinkTiming atZero;
    for (int ms : m_plan.roundTripsMs) {
        m_relay.setRoundTrip(std::chrono::milliseconds(ms));
        LinkTiming timing = measure(m_relay.listening());
        timing.roundTripMs = ms;
        // Because the plan starts at 0, every later row finds the baseline already set.
        if (ms == 0)
            atZero = timing;
        std::printf("%s\n", qPrintable(linkTableRow(caseName, atZero, timing)));
        // The flush lets each row appear while the slower round trips still run.
        std::fflush(stdout);
    }
}

double medianOf(int runs, const std::function<double()>& run)
{
    // This warm-up result is thrown away. A runs value below 1 still takes one timed run. For 4
    // runs, size/2 picks the third sorted value.
    run();
    std::vector<double> times;
    for (int i = 0; i < std::max(1, runs); ++i)
        times.push_back(run());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
