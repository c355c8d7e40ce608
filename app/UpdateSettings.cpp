/*
 * Reads the Update section of Config.ini into UpdateSettings, falling back to defaults that differ
 * by platform. On Windows the host defaults to loopback and the folders are fixed paths; elsewhere
 * the host defaults to empty text, the first folder is the program directory and the second lies
 * under the generic data location.
 */
#include "app/UpdateSettings.h"

#include "platform/IniFile.h"

#include <QStandardPaths>

namespace
{
const QString kSection = QStringLiteral("Update");
constexpr int kDefaultTimeoutSeconds = 30;

#ifdef Q_OS_WIN
// Loopback until Config.ini names the real host, as for the database servers.
const QString kDefaultHost = QStringLiteral("127.0.0.1");
// On Windows the program directory is ignored.
QString defaultFirstFolder(const QString&)
{
    return QStringLiteral("C:\\Program Files (x86)\\VadIdudiRara");
}
QString defaultSecondFolder()
{
    return QStringLiteral("C:\\Program Files\\VadIdudiRara");
}
#else
const QString kDefaultHost;
QString defaultFirstFolder(const QString& programDir)
{
    return programDir;
}
QString defaultSecondFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vidarera");
}
#endif
} // namespace

UpdateSettings UpdateSettings::read(const IniFile& ini, const QString& programDir)
{
    // A value made only of whitespace counts as missing and falls back to the default.
    auto text = [&](const char* key, const QString& fallback) {
        const QString v = ini.read(kSection, QLatin1String(key)).trimmed();
        return v.isEmpty() ? fallback : v;
    };
    UpdateSettings s;
    s.host = text("Host", kDefaultHost);
    s.firstFolder = text("FirstFolder", defaultFirstFolder(programDir));
    s.secondFolder = text("SecondFolder", defaultSecondFolder());
    bool ok = false;
    const int timeout = ini.read(kSection, QStringLiteral("Timeout")).toInt(&ok);
    // Example: "45" gives 45, while "0", "-5" or "abc" give 30.
    s.timeoutSeconds = ok && timeout > 0 ? timeout : kDefaultTimeoutSeconds;
    // The hash is trimmed, lowercased and kept as Latin-1 bytes; it has no default and stays empty
    // when the key is missing.
    s.sha256 = ini.read(kSection, QStringLiteral("Sha256")).trimmed().toLower().toLatin1();
    return s;
}
