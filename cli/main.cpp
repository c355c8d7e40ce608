// vidarera-stock: the stock check of Vid Arera on the command line.
#include "app/ServerSettings.h"
#include "cli/LookupOptions.h"
#include "cli/StockLookup.h"
#include "firebird/DbError.h"
#include "platform/ConfigLocation.h"
#include "platform/IcmpPinger.h"
#include "platform/IniFile.h"
#include "records/ConnectionSet.h"

#include <QCoreApplication>
#include <cstdio>

namespace
{
// 0 when rows were found and also for help and version, 1 when the lookup found none, 2 for bad
// arguments or a refused NIK, 3 for a database failure.
enum ExitStatus { kRows = 0, kNoRows = 1, kBadUsage = 2, kDatabaseError = 3 };

void print(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Each write is flushed at once, so stderr and stdout text appear in the order it was written.
    std::fflush(stream);
}

void complain(const QString& text)
{
    print(stderr, (QStringLiteral("vidarera-stock: ") + text + QLatin1Char('\n')).toUtf8());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's name, so that both find the same Config.ini in the user's folder.
    nameApplication();
    QCoreApplication::setApplicationVersion(QStringLiteral(VID_VERSION));

    LookupOptions options;
    // mid(1) drops the program's own path; a non-empty result is the usage error to report.
    const QString error = parseLookupOptions(app.arguments().mid(1), &options);
    if (!error.isEmpty()) {
        complain(error + QStringLiteral(" (lihat --help)"));
        return kBadUsage;
    }
    if (options.help) {
        print(stdout, lookupUsage().toUtf8());
        return kRows;
    }
    if (options.version) {
        print(stdout, QByteArrayLiteral("vidarera-stock " VID_VERSION "\n"));
        return kRows;
    }

    // The config file is looked for using the executable's folder and the user's config folder.
    const IniFile config(
        locateConfigFile(QCoreApplication::applicationDirPath(), userConfigFolder()));
    ConnectionSet connections;
    IcmpPinger pinger;
    LookupTable table;
    // Every way out of the lookup detaches all connections before it prints or returns.
    try {
        table = StockLookup(connections, pinger).run(options, ServerSettings::read(config));
    } catch (const LookupRefused& e) {
        connections.detachAll();
        complain(QString::fromStdString(e.what()));
        return kBadUsage;
    } catch (const DbError& e) {
        connections.detachAll();
        complain(e.message());
        return kDatabaseError;
    }
    connections.detachAll();
    switch (options.format) {
    case OutputFormat::Table:
        print(stdout, tableText(table));
        break;
    case OutputFormat::Csv:
        print(stdout, csvText(table));
        break;
    case OutputFormat::Json:
        print(stdout, jsonText(table));
        break;
    }
    // An empty result is still printed in the chosen format, but the exit status is then 1.
    return table.rows.isEmpty() ? kNoRows : kRows;
}
