/*
 * Serves one fixed body over HTTP on the loopback address, answering each request in the way the
 * public answer field selects when that request's head completes. listen creates either a plain or
 * a TLS server. accept adopts each pending socket and routes its data to serve, which gathers the
 * request head across reads, records the request line and writes the chosen reply once per socket.
 * Sockets that the Silent and Held answers leave open are kept in m_silent, and every socket is
 * parented to this object.
 */
#include "tests/support/TestHttpServer.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpSocket>

TestHttpServer::TestHttpServer(const QByteArray& body, QObject* parent)
    : QObject(parent), body(body)
{
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::listen()
{
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &TestHttpServer::accept);
    return m_server->listen(QHostAddress::LocalHost);
}

bool TestHttpServer::listen(const QSslConfiguration& tls)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    // A connection is handed over once its handshake is done.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::accept);
    m_server = std::move(server);
    return m_server->listen(QHostAddress::LocalHost);
}

void TestHttpServer::accept()
{
    // Drains every queued connection. A socket may already hold request bytes when it is taken, so
    // serve also runs right away in that case rather than waiting for a readyRead.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

QString TestHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

// Binds an ephemeral port, reads its number and releases it, so nothing listens there afterwards
// unless another process claims the port in the meantime.
QString TestHttpServer::deadHost()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void TestHttpServer::serve(QTcpSocket* socket)
{
    // The whole request head first; the downloader sends no body.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // Waits for the blank line that ends the head, and answers each socket only once even if more
    // data arrives later.
    if (!head.contains("\r\n\r\n") || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    const QString line = QString::fromLatin1(head.left(head.indexOf("\r\n")));
    requests << line;

    // Builds the status line and headers. A negative length leaves out Content-Length, as Unsized
    // needs, and every reply asks for the connection to close.
    auto header = [](const char* status, qsizetype length) {
        QByteArray h =
            QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: application/octet-stream";
        if (length >= 0)
            h += "\r\nContent-Length: " + QByteArray::number(length);
        return h + "\r\nConnection: close\r\n\r\n";
    };
    Answer given = answer;
    // Only a request for the updater path is redirected, so any other path, a redirect target for
    // example, gets the whole body.
    if (given == Answer::Redirect &&
        line.section(QLatin1Char(' '), 1, 1) != QLatin1String("/vidarera/AutoUpdate.exe"))
        given = Answer::Whole;
    switch (given) {
    case Answer::Whole:
        socket->write(header("200 OK", body.size()) + body);
        socket->disconnectFromHost();
        break;
    case Answer::NotFound:
        socket->write(header("404 Not Found", 9) + "Not Found");
        socket->disconnectFromHost();
        break;
    case Answer::CutHalfway:
        // Announces the full length but sends only half; for example, a 10-byte body sends 5 bytes
        // and then closes, so the client sees a short read.
        socket->write(header("200 OK", body.size()) + body.left(body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Answer::Silent:
        m_silent << socket;
        break;
    case Answer::Unsized:
        socket->write(header("200 OK", -1) + body);
        socket->disconnectFromHost();
        break;
    case Answer::Held:
        socket->write(header("200 OK", body.size()) + body.left(heldAt));
        m_silent << socket;
        break;
    case Answer::Redirect:
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirectTo +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        break;
    }
}
