#pragma once

#include <QByteArray>
#include <QString>

class IniFile;

// Section "Update" of Config.ini: where the updater is installed, where new ones come from
// and what they must be.
struct UpdateSettings {
    // "address", "address:port" (plain HTTP) or "https://address[:port]"; empty: this
    // installation fetches no updater.
    QString host;
    QString firstFolder;     // looked in first for the updater, launched first
    QString secondFolder;    // looked in second, launched second, first choice for a new one
    int timeoutSeconds = 30; // a download gives up after this long without data
    QByteArray sha256;       // the updater's SHA-256 in hex; when set, no other file is
                             // stored or launched
    qint64 maxBytes = qint64(256) << 20; // a longer download is refused; not in Config.ini

    // Missing values take the defaults: on Windows the installation folders under
    // "Program Files (x86)" and "Program Files" and a host on this machine; elsewhere the
    // program's folder and the user's data folder, and no host: a packaged installation
    // is updated by its package, not by an updater.
    static UpdateSettings read(const IniFile& ini, const QString& programDir);
};
