/*
 * Formats Markdown rows that set a benchmark figure beside its reference at one round-trip time.
 * The round-trip columns come from a helper that subtracts the time measured at zero delay.
 */
#include "bench/relay/LinkFigures.h"

namespace
{

// A time of 0.35 s with 0.05 s at zero delay and a 50 ms round trip gives 0.30 / 0.05, printed as
// "6.0". A round trip of 0 or less gives "-", so the zero-delay row shows dashes.
QString roundTrips(double time, double timeAtZero, double roundTripMs)
{
    if (roundTripMs <= 0)
        return QStringLiteral("-");
    return QString::number((time - timeAtZero) / (roundTripMs / 1000), 'f', 1);
}

} // namespace

QString linkTableHeader(const QString& caseColumn)
{
    return QStringLiteral("| %1 | RTT ms | figure s | reference s | ratio | round trips | "
                          "reference round trips |\n|---|---:|---:|---:|---:|---:|---:|")
        .arg(caseColumn);
}

QString linkTableRow(const QString& caseName, const LinkTiming& atZero, const LinkTiming& timing)
{
    // A zero reference shows "-" instead of being divided by.
    const QString ratio = timing.reference > 0
                              ? QString::number(timing.figure / timing.reference, 'f', 2)
                              : QStringLiteral("-");
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
        .arg(caseName, QString::number(timing.roundTripMs, 'g', 4),
             QString::number(timing.figure, 'f', 3), QString::number(timing.reference, 'f', 3),
             ratio, roundTrips(timing.figure, atZero.figure, timing.roundTripMs),
             roundTrips(timing.reference, atZero.reference, timing.roundTripMs));
}
