// A loopback relay that makes a server look as far away as one across a WAN.
//
//   latency_relay --listen 127.0.0.9:3051 --target 127.0.0.5:3051 --rtt-ms 50 [--rate-kbit 2000]
//
// Runs until SIGINT or SIGTERM (bench/README.md, "Latency relay").

#include "bench/relay/LatencyRelay.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace
{

// The relay's settings from the command line; a rateKbit of 0 leaves the rate unlimited.
struct Options {
    LoopbackEndpoint listen;
    LoopbackEndpoint target;
    double roundTripMs = 0;
    quint64 rateKbit = 0;
};

// Reads flag and value pairs; a later repeat of a flag wins, and an unknown flag, a bad value or a
// missing --listen, --target or --rtt-ms gives nullopt.
std::optional<Options> readOptions(int argc, char** argv)
{
    Options options;
    bool hasListen = false;
    bool hasTarget = false;
    bool hasRoundTrip = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        bool ok = true;
        if (std::strcmp(argv[i], "--listen") == 0 || std::strcmp(argv[i], "--target") == 0) {
            const std::optional<LoopbackEndpoint> endpoint = parseEndpoint(value);
            ok = endpoint.has_value();
            // Both flags have already matched, so the third character tells --listen from
            // --target.
            if (ok && argv[i][2] == 'l') {
                options.listen = *endpoint;
                hasListen = true;
            } else if (ok) {
                options.target = *endpoint;
                hasTarget = true;
            }
        } else if (std::strcmp(argv[i], "--rtt-ms") == 0) {
            options.roundTripMs = value.toDouble(&ok);
            ok = ok && options.roundTripMs >= 0;
            hasRoundTrip = true;
        } else if (std::strcmp(argv[i], "--rate-kbit") == 0) {
            options.rateKbit = value.toULongLong(&ok);
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    // An even argc leaves a flag without its value, which the loop stopped before reading.
    if (argc % 2 == 0 || !hasListen || !hasTarget || !hasRoundTrip)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::fputs("usage: latency_relay --listen 127.x.x.x:PORT --target 127.x.x.x:PORT "
                   "--rtt-ms MS [--rate-kbit KBIT]\n"
                   "  PORT 0 for --listen chooses a free port; the rate is per direction\n",
                   stderr);
        return 2;
    }
    // Blocked before the relay's thread starts, so the signals wait for sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LatencyRelay relay;
    // For example 50 ms becomes 50000 us, of which setRoundTrip keeps half, 25000 us, for each
    // way.
    relay.setRoundTrip(std::chrono::microseconds(qint64(options->roundTripMs * 1000)));
    // Kilobits to bits per second, 2000 to 2000000; 0 stays 0, meaning unlimited.
    relay.setRate(options->rateKbit * 1000);
    const QString error = relay.start(options->listen, options->target);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "latency_relay: %s\n", qPrintable(error));
        return 1;
    }
    // listening() gives the port actually bound, which differs from the one asked for when that
    // was 0.
    std::printf("listening on %s, relaying to %s, round trip %g ms, rate %s\n",
                qPrintable(endpointText(relay.listening())),
                qPrintable(endpointText(options->target)), options->roundTripMs,
                options->rateKbit ? qPrintable(QStringLiteral("%1 kbit/s").arg(options->rateKbit))
                                  : "unlimited");
    std::fflush(stdout);
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives, since both are blocked and so never run a default
    // handler.
    sigwait(&stopSignals, &received);
    relay.stop();
    return 0;
}
