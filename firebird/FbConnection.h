#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

struct FbStatistics;
class FbTransaction;

// Matches FB_API_HANDLE of the client headers, which this header does not include.
#ifdef _WIN32
using FbApiHandle = void*;
#else
using FbApiHandle = unsigned int;
#endif

struct ConnectionParams {
    QString host;
    int port = 3050;
    QString database;
    QString user = QStringLiteral("sysdba");
    QString password;
    QString charset = QStringLiteral("WIN1252");
    int connectTimeoutSeconds = 10;
    // Asks for compressed traffic; a server older than Firebird 3 ignores it.
    bool wireCompression = true;
    // Counts what connections with these parameters ask of the server; may be null.
    std::shared_ptr<FbStatistics> statistics;
};

// One attachment to a Firebird database through the client's C API.
// Opens by itself when a query on it opens and stays attached until it is destroyed,
// re-pointed or detached: a drop() closes every query on it (dropping()) and the next
// statement reads afresh on the same attachment, which saves the round trips of a new one.
// Reads share one read-only read-committed transaction, started at the first of them and
// ended with the attachment; it sees every committed change and holds nothing back.
//
// The client library is safe per attachment: one thread at a time may use a connection, and
// it may pass from thread to thread. A worker may open(), detach() and run statements on a
// connection while the thread that owns it (and its queries) leaves both alone; only
// cancelOperation() may be called from another thread meanwhile.
class FbConnection : public QObject
{
    Q_OBJECT
public:
    explicit FbConnection(QObject* parent = nullptr);
    ~FbConnection() override;

    void setParams(const ConnectionParams& params);
    const ConnectionParams& params() const { return m_params; }
    // "host/port:path", the string the client attaches to.
    QString connectString() const;

    // Creates an empty database at params.database (character set: params.charset).
    static void createDatabase(const ConnectionParams& params);

    void open(); // throws DbError
    void drop(); // never throws: closes every query on it; the attachment stays
    bool isOpen() const { return m_handle != 0; }
    // Which attachment this is, counted from 1 at each attach: a statement allocated on an
    // earlier one must be allocated again.
    quint64 attachment() const { return m_attachment; }

    void closeQueries(); // what drop() does, for the thread that owns the queries
    // Ends the read transaction and the attachment. Closes no query: the thread that owns
    // them closes them first, a worker may then detach. Never throws.
    void detach();

    // One round trip to learn that the attachment still answers. Throws DbError; a lost
    // attachment is forgotten first (see markLost()).
    void ping();

    // Stops what a worker is running on this connection: the call it waits in fails with
    // "operation was cancelled"; with `abort` the client also closes its side of the link,
    // for a server that no longer answers. Safe from any thread; nothing when not attached.
    void cancelOperation(bool abort = false);

    // Runs one statement that returns no rows in its own read-write transaction,
    // committed on success and rolled back on error. Parameters by name (":NAME").
    // Returns the rows it changed.
    int execute(const QString& sql, const QVariantMap& params = {});

    // Internal, for FbQuery and the statement helpers.
    FbApiHandle* handlePtr() { return &m_handle; }
    // The transaction read-only statements run in; they start it when it is not active.
    FbTransaction& readTransaction() { return *m_reads; }
    void markLost();

signals:
    // The attachment is about to end: whatever is open on it must close now.
    void dropping();

private:
    ConnectionParams m_params;
    FbApiHandle m_handle = 0;
    std::unique_ptr<FbTransaction> m_reads;
    // The attachment was found dead: the next one replaces it.
    bool m_lost = false;
    quint64 m_attachment = 0;
    // Guards m_handle against cancelOperation() from another thread.
    QMutex m_handleLock;
};
