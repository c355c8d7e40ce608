#pragma once

#include "platform/Downloader.h"

// Downloads over HTTP or HTTPS (the certificate verified as the system trusts it) into a file
// that takes the target's place only when the server said yes, no redirect left the origin,
// the whole body arrived within the size limit and, when a digest is expected, matches it.
class HttpDownloader : public Downloader
{
public:
    QString download(const QUrl& url, const QString& target, const Terms& terms,
                     const Progress& progress = {}) override;
};
