/*
 * Picks the database server and attaches to it. An echo answered by the LAN address within five
 * seconds selects the LAN on its own port; otherwise the head office and then the fallback are
 * tried on the remote port, decided only by whether the attach succeeds. Each outcome is recorded
 * in the choice's message and passed to tell when one is given.
 */
#include "app/ServerChoice.h"

#include "app/ServerSettings.h"
#include "platform/Pinger.h"
#include "records/ConnectionSet.h"

namespace
{
constexpr int kPingTimeoutMs = 5000;
} // namespace

ServerChoice chooseServer(Pinger& pinger, const ServerSettings& servers, const AttachServer& attach,
                          const TellUser& tell)
{
    ServerChoice choice;
    const auto say = [&](const QString& message) {
        choice.message = message;
        // The message is recorded even when no tell callback is given.
        if (tell)
            tell(message);
    };
    if (pinger.echo(servers.lan, kPingTimeoutMs)) {
        choice.server = ServerChoice::Server::Lan;
        choice.address = servers.lan;
        choice.port = ConnectionSet::kLanPort;
        say(QStringLiteral("Akses Lokal Terhubung"));
        // The LAN is chosen on the echo alone: a failed attach is returned with attached false,
        // and neither other server is tried.
        choice.attached = attach(choice.address, choice.port);
        return choice;
    }
    choice.port = ConnectionSet::kRemotePort;
    // With no server at all the head office stays recorded: the one the user normally reaches.
    choice.address = servers.headOffice;
    if (attach(servers.headOffice, choice.port)) {
        choice.server = ServerChoice::Server::HeadOffice;
        choice.attached = true;
        say(QStringLiteral("Database terkoneksi HO"));
        return choice;
    }
    if (attach(servers.fallback, choice.port)) {
        choice.server = ServerChoice::Server::Fallback;
        choice.address = servers.fallback;
        choice.attached = true;
        say(QStringLiteral("Database terkoneksi ke Dediz (Mode Offline)"));
        return choice;
    }
    // When all three fail, server keeps its default and attached stays false, while the head
    // office address remains recorded.
    say(QStringLiteral("Koneksi server bermasalah"));
    return choice;
}
