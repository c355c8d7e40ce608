#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <memory>

class QSslConfiguration;
class QTcpSocket;

// A one-file HTTP server on 127.0.0.1 for download tests, plain or over TLS. Every request
// gets the answer chosen beforehand; it runs on the test's own thread, served by whatever
// event loop the code under test spins.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Answer {
        Whole,      // 200 with the whole body
        NotFound,   // 404
        CutHalfway, // 200, Content-Length of the whole body, half of it, then the end
        Silent,     // the connection is taken and nothing ever comes back
        Unsized,    // 200 with the whole body and no Content-Length: the end tells its size
        Held,       // 200, Content-Length of the whole body, its first `heldAt` bytes, then
                    // nothing more
        Redirect,   // 302 to `redirectTo` for the updater's path; other paths get the body
    };

    explicit TestHttpServer(const QByteArray& body, QObject* parent = nullptr);
    ~TestHttpServer() override;
    bool listen();
    // Over TLS with the configuration's certificate and key.
    bool listen(const QSslConfiguration& tls);
    // "127.0.0.1:port", as the update host is configured.
    QString host() const;
    // A host where nothing listens: a port that was free a moment ago.
    static QString deadHost();

    Answer answer = Answer::Whole;
    QByteArray body;
    qsizetype heldAt = 0;
    QByteArray redirectTo; // a Location header's value
    QStringList requests;  // request lines, "GET /path HTTP/1.1"

private:
    void accept();
    void serve(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    QList<QTcpSocket*> m_silent;
};
