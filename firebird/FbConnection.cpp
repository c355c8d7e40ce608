/*
 * Keeps one attachment handle to a Firebird database and the shared read transaction that lives
 * with it. open() builds the attach parameter buffer and attaches only when no handle is held.
 * detach() ends the read transaction, then takes the handle out under m_handleLock and releases
 * it, so cancelOperation() on another thread never reaches a handle being freed. A lost attachment
 * is recorded in m_lost so the next open() counts as a reattachment. execute() maps named values
 * to positional ones and runs one write statement, retrying once on a fresh attachment only while
 * preparing.
 */
#include "firebird/FbConnection.h"

#include "firebird/DbError.h"
#include "firebird/FbStatement.h"
#include "firebird/FbStatistics.h"
#include "firebird/FbTransaction.h"
#include "firebird/SqlParameters.h"
#include "firebird/SqlText.h"
#include "firebird/TextCodec.h"

#include <QMutexLocker>
#include <QThread>
#include <ibase.h>

namespace
{
// Appends one item to the parameter buffer: the tag, one length byte, then the bytes. The length
// has only one byte, so a value of 300 bytes is sent as its first 255.
void addText(QByteArray& dpb, char tag, const QByteArray& value)
{
    dpb.append(tag);
    dpb.append(char(qMin<qsizetype>(value.size(), 255)));
    dpb.append(value.left(255));
}
} // namespace

// The read transaction object exists from construction, so readTransaction() has something to
// return before the first attach.
FbConnection::FbConnection(QObject* parent)
    : QObject(parent),
      m_reads(std::make_unique<FbTransaction>(*this, FbTransaction::Mode::ReadOnly))
{
}

// Queries are told to close before the handle is released, so their statement handles go while
// their attachment still exists.
FbConnection::~FbConnection()
{
    closeQueries();
    detach();
}

// Changing parameters ends the current attachment and its queries; clearing m_lost keeps the next
// attach from being counted as a reattachment.
void FbConnection::setParams(const ConnectionParams& params)
{
    closeQueries();
    detach();
    m_params = params;
    m_lost = false;
}

QString FbConnection::connectString() const
{
    // For host "db", port 3050 and database "/data/a.fdb" this gives "db/3050:/data/a.fdb".
    return QStringLiteral("%1/%2:%3").arg(m_params.host).arg(m_params.port).arg(m_params.database);
}

void FbConnection::open()
{
    if (m_handle)
        return;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    addText(dpb, isc_dpb_user_name, m_params.user.toUtf8());
    addText(dpb, isc_dpb_password, m_params.password.toUtf8());
    addText(dpb, isc_dpb_lc_ctype, m_params.charset.toLatin1());
    // At least one second, written as four bytes with the lowest first: 10 becomes 0A 00 00 00.
    const qint32 timeout = qMax(1, m_params.connectTimeoutSeconds);
    dpb.append(char(isc_dpb_connect_timeout));
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((timeout >> (8 * i)) & 0xff));
    if (m_params.wireCompression)
        addText(dpb, isc_dpb_config, QByteArrayLiteral("WireCompression=true"));

    // The path is text of the server; it travels in the connection character set.
    const QByteArray path = TextCodec(m_params.charset).encode(connectString());
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_attach_database(status, 0, path.constData(), &handle, short(dpb.size()), dpb.constData());
    // A set status means failure; a handle the client may have produced anyway is detached before
    // throwing, so nothing stays attached.
    if (status[0] == 1 && status[1]) {
        if (handle) {
            ISC_STATUS_ARRAY ignored;
            isc_detach_database(ignored, &handle);
        }
        throwStatus(status);
    }
    if (FbStatistics* statistics = m_params.statistics.get()) {
        ++statistics->attachments;
        if (m_lost)
            ++statistics->reattachments;
    }
    m_lost = false;
    // A new attachment number makes every statement allocated on an earlier one report itself
    // unprepared.
    ++m_attachment;
    // The handle is published under the lock that cancelOperation() takes.
    QMutexLocker lock(&m_handleLock);
    m_handle = handle;
}

void FbConnection::createDatabase(const ConnectionParams& params)
{
    // The probe is used only to format the connect string from the given parameters; it never
    // attaches.
    FbConnection probe;
    probe.m_params = params;
    const QString sql =
        QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 DEFAULT CHARACTER SET %4")
            .arg(sqlQuoted(probe.connectString()), sqlQuoted(params.user),
                 sqlQuoted(params.password), params.charset);
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With a zero database handle, CREATE DATABASE run this way leaves the new database attached
    // in db, which is detached once it succeeds.
    isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    if (status[0] == 1 && status[1])
        throwStatus(status);
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &db);
}

void FbConnection::drop()
{
    closeQueries();
}

void FbConnection::closeQueries()
{
    emit dropping();
}

void FbConnection::detach()
{
    // The server refuses to detach while a transaction is active.
    m_reads->end();
    // The handle is swapped out under the lock, so a concurrent cancelOperation() sees zero at
    // once; the slow detach runs without holding it.
    FbApiHandle handle = 0;
    {
        QMutexLocker lock(&m_handleLock);
        std::swap(handle, m_handle);
    }
    if (handle) {
        ISC_STATUS_ARRAY ignored;
        isc_detach_database(ignored, &handle);
    }
}

void FbConnection::cancelOperation(bool abort)
{
    QMutexLocker lock(&m_handleLock);
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY ignored;
    // A copy is passed because the call takes a pointer; the lock keeps detach() from freeing the
    // handle meanwhile.
    isc_db_handle handle = m_handle;
    fb_cancel_operation(ignored, &handle, abort ? fb_cancel_abort : fb_cancel_raise);
}

void FbConnection::ping()
{
    if (!m_handle)
        return;
    if (m_params.statistics)
        ++m_params.statistics->pings;
    ISC_STATUS_ARRAY status;
    // A failure that shows a lost link forgets the attachment before rethrowing, so the next
    // open() attaches afresh.
    fb_ping(status, &m_handle);
    if (status[0] == 1 && status[1]) {
        const DbError error = statusError(status);
        if (error.connectionLost())
            markLost();
        throw error;
    }
}

void FbConnection::markLost()
{
    // The attachment is dead: close its queries, free what the client still holds of it,
    // and let the next open attach afresh. A worker leaves the queries to their own thread,
    // which closed them before it handed the connection over.
    if (QThread::currentThread() == thread())
        closeQueries();
    // Detaching before setting m_lost matters: detach() leaves the flag alone, and open() reads it
    // to count a reattachment.
    detach();
    m_lost = true;
}

int FbConnection::execute(const QString& sql, const QVariantMap& params)
{
    open();
    const ParsedSql parsed = parseNamedParameters(sql);
    QVariantMap upper;
    // Keys are upper-cased to match the parsed names, so a value given as "id" fills ":ID" in the
    // text.
    for (auto it = params.begin(); it != params.end(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    QVariantList values;
    // Values follow the order of names in the text; a name used twice gets its value twice.
    for (const QString& name : parsed.names) {
        if (!upper.contains(name))
            throw DbError(QStringLiteral("Parameter %1 tidak diberi nilai").arg(name));
        values << upper.value(name);
    }
    // A kept attachment may have died since its last use. The write is made again on a
    // fresh one only when it failed before it was sent: while its transaction started or
    // its statement was prepared.
    const bool reused = isOpen();
    std::unique_ptr<FbStatement> statement;
    try {
        statement = std::make_unique<FbStatement>(*this, FbStatement::Mode::ReadWrite);
        statement->prepare(parsed.text);
    } catch (const DbError& e) {
        // Only a kept attachment found dead is retried; a failure on a fresh one, or any other
        // error, goes to the caller.
        if (!reused || !e.connectionLost())
            throw;
        // A new statement is built for the retry because the old one belongs to the attachment
        // that died.
        statement = std::make_unique<FbStatement>(*this, FbStatement::Mode::ReadWrite);
        open();
        statement->prepare(parsed.text);
    }
    statement->execute(values);
    const int rows = statement->affectedRows();
    // Commits the statement's own read-write transaction, which was started for this one
    // statement.
    statement->commit();
    return rows;
}
