#pragma once

#include "bench/relay/LatencyRelay.h"
#include "bench/relay/LinkFigures.h"

#include <QList>
#include <QStringList>
#include <functional>

// Where a benchmark runs its cases over a slow link: the server, the loopback address the relay
// listens on in its place (on the server's port, so a program that knows only the port finds
// it), and the round-trip times, the first of them 0.
struct LinkPlan {
    LoopbackEndpoint server;
    QString relayHost = QStringLiteral("127.0.0.9");
    QList<int> roundTripsMs{0, 10, 50};
};

// Takes "--relay-host A" and "--rtt 0,10,50" out of `args`; the rest stays for the benchmark.
// A round trip list that does not start at 0 gets a 0 in front: the round trips a figure costs
// are counted from its time at 0.
LinkPlan takeLinkOptions(QStringList& args, const LoopbackEndpoint& server);

// One figure and its reference, measured against `through`; seconds.
using LinkMeasure = std::function<LinkTiming(const LoopbackEndpoint& through)>;

// One relay for a whole benchmark, so attachments a program keeps survive from case to case.
class LinkBench
{
public:
    // Starts the relay; exits the benchmark with the reason when it cannot.
    explicit LinkBench(const LinkPlan& plan);

    // Runs `measure` at every round trip of the plan and prints a table row for each.
    void measure(const QString& caseName, const LinkMeasure& measure);

private:
    LinkPlan m_plan;
    LatencyRelay m_relay;
};

// The median of what `run` returns over `runs` runs, after one more that warms the caches.
double medianOf(int runs, const std::function<double()>& run);
