/*
 * Fetches one URL into a ReplacementFile, blocking on a local event loop until the reply finishes.
 * Each arriving chunk is checked against the size limit, written, hashed and reported to the
 * progress callback, and the first failure is kept while the reply is aborted. After the loop the
 * network error, status, declared length, emptiness and digest are judged in that order. Only a
 * download with no failure is committed over the target. An empty returned string means success,
 * and any other text is the reason.
 */
#include "platform/HttpDownloader.h"

#include "platform/ReplacementFile.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QString HttpDownloader::download(const QUrl& url, const QString& target, const Terms& terms,
                                 const Progress& progress)
{
    const QString scheme = url.scheme();
    // Rejected before the replacement is opened, so a bad address touches no file.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QStringLiteral("Not an HTTP address: %1").arg(url.toString());

    ReplacementFile file(target);
    if (!file.open())
        return file.errorString();

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // This limits a stall with no bytes moving, not the length of the whole download.
    request.setTransferTimeout(terms.timeoutMs);
    // Whoever answers for the host may send us elsewhere only on the same host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    QString failure;
    qint64 received = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Keeps only the first reason, so the abort's own error, seen later through reply->error(),
    // cannot replace it; the abort also ends the loop through finished.
    auto fail = [&](const QString& text) {
        if (failure.isEmpty())
            failure = text;
        reply->abort();
    };
    auto tooLong = [&](qint64 size) {
        return QStringLiteral("The file is larger than %1 bytes (%2)")
            .arg(terms.maxBytes)
            .arg(size);
    };
    auto store = [&] {
        const QByteArray chunk = reply->readAll();
        // After a failure the remaining data is read and dropped, so nothing more reaches the file
        // or the hash.
        if (chunk.isEmpty() || !failure.isEmpty())
            return;
        // Checked before writing: with a limit of 1000 and 900 received, a 200-byte chunk fails as
        // 1100 and none of it is written.
        if (received + chunk.size() > terms.maxBytes)
            return fail(tooLong(received + chunk.size()));
        if (!file.write(chunk))
            return fail(file.errorString());
        hash.addData(chunk);
        received += chunk.size();
        // Told per chunk stored: the network layer's own progress signal is rationed and may
        // stay behind what has come.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (progress && !progress(received, length.isValid() ? length.toLongLong() : -1))
            fail(QStringLiteral("Download cancelled"));
    };
    QEventLoop loop;
    // A declared length above the limit fails before any body arrives; without that header the
    // per-chunk check is the only guard.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > terms.maxBytes)
            fail(tooLong(length.toLongLong()));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, store);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Drains data left after the last readyRead, so received is complete before the checks below.
    store();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    // A reply without an HTTP status reads as 0 here and fails too.
    if (failure.isEmpty() && (status < 200 || status > 299))
        failure = QStringLiteral("HTTP status %1").arg(status);
    // A connection closed early may still end without an error of the network layer.
    if (failure.isEmpty() && length.isValid() && length.toLongLong() != received)
        failure = QStringLiteral("Received %1 of %2 bytes").arg(received).arg(length.toLongLong());
    // No program is empty.
    if (failure.isEmpty() && received == 0)
        failure = QStringLiteral("Empty file");
    // toHex yields lowercase, so the expected digest is lowered to match even when given in
    // capitals.
    if (failure.isEmpty() && !terms.sha256.isEmpty() &&
        hash.result().toHex() != terms.sha256.toLower())
        failure =
            QStringLiteral("SHA-256 %1 differs from the expected %2")
                .arg(QString::fromLatin1(hash.result().toHex()), QString::fromLatin1(terms.sha256));
    reply->deleteLater();

    if (!failure.isEmpty())
        return failure; // the replacement is dropped unnamed, the target untouched
    // Even a complete download can fail here; the reason is returned and the target keeps its old
    // contents.
    if (!file.commit())
        return file.errorString();
    return {};
}
