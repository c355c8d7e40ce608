#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// Fetches one file over the network into a local path.
class Downloader
{
public:
    // How many bytes came of how many (-1 while unknown); returning false cancels.
    using Progress = std::function<bool(qint64 received, qint64 total)>;

    // What a body must meet before it may take the target's place.
    struct Terms {
        int timeoutMs = 30000;               // gives up when nothing arrives for this long
        qint64 maxBytes = qint64(256) << 20; // a longer body is refused as it comes
        QByteArray sha256;                   // expected digest in hex; empty takes any body
    };

    virtual ~Downloader() = default;
    // Replaces `target` only with a whole file that meets the terms; after any failure it is
    // exactly as it was. Returns the failure's text, or empty text when the file was replaced.
    virtual QString download(const QUrl& url, const QString& target, const Terms& terms,
                             const Progress& progress = {}) = 0;
};
