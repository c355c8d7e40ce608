/*
 * Runs a select on an FbConnection and serves its rows through a cursor that fetches in batches as
 * it moves. The SQL is kept as lines and its named parameters are stored upper-cased without the
 * colon. An open is split into beginOpen(), Opening::run() and finishOpen(), so only run() touches
 * the server, possibly on another thread; the prepared statement moves into the Opening and back,
 * so it can be reused when the text is unchanged. When the connection emits dropping(), release()
 * closes the query and frees its statement, because the attachment behind it is ending. m_rows
 * holds every row fetched so far; m_current and m_eof are the cursor over it.
 */
#include "firebird/FbQuery.h"

#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbStatement.h"
#include "firebird/SqlParameters.h"

#include <QRegularExpression>

namespace
{
// Rows asked of the server per round trip when the cursor or a grid needs more.
constexpr int kFetchBatch = 200;
} // namespace

// m_connection starts as null, so setConnection() does not return early and connects the signals.
FbQuery::FbQuery(FbConnection* connection, QObject* parent) : QObject(parent)
{
    setConnection(connection);
}

FbQuery::~FbQuery()
{
    close();
}

void FbQuery::setConnection(FbConnection* connection)
{
    if (m_connection == connection)
        return;
    // The prepared statement belongs to the old connection's attachment, so it is freed before
    // switching.
    release();
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!m_connection)
        return;
    // Called at once, in the thread that drops: the statement must go before an attachment
    // that ends.
    connect(m_connection, &FbConnection::dropping, this, &FbQuery::release, Qt::DirectConnection);
    // A query may outlive its connection (members destroyed before a window's children).
    connect(
        m_connection, &QObject::destroyed, this, [this] { m_connection = nullptr; },
        Qt::DirectConnection);
}

// Clears the text only; parameter values already set are kept.
void FbQuery::clearSql()
{
    close();
    m_lines.clear();
}

void FbQuery::addSql(const QString& line)
{
    m_lines << line;
}

void FbQuery::setSql(const QString& text)
{
    clearSql();
    // Accepts both line endings; sqlText() joins with CR LF, so "a\nb" is sent as "a\r\nb".
    m_lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
}

QString FbQuery::sqlText() const
{
    return m_lines.join(QStringLiteral("\r\n"));
}

void FbQuery::setParam(const QString& name, const QVariant& value)
{
    // ":id" and "ID" both become "ID". The name must occur in the current text, so the SQL has to
    // be set before its parameters.
    QString key = name.toUpper();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    if (!parseNamedParameters(sqlText()).names.contains(key))
        throw DbError(QStringLiteral("Parameter %1 tidak ada dalam pernyataan").arg(name));
    m_params.insert(key, value);
}

QStringList FbQuery::paramNames() const
{
    QStringList names = parseNamedParameters(sqlText()).names;
    // Text that uses ":A" twice lists A once here, though parsing yields it once per occurrence.
    names.removeDuplicates();
    return names;
}

FbQuery::Opening::Opening() = default;
FbQuery::Opening::Opening(Opening&&) noexcept = default;
FbQuery::Opening& FbQuery::Opening::operator=(Opening&&) noexcept = default;
FbQuery::Opening::~Opening() = default;

void FbQuery::Opening::run(const std::atomic<bool>* stop) noexcept
{
    try {
        runStatement(stop);
    } catch (const DbError& e) {
        m_error = e;
    } catch (const std::exception& e) {
        m_error = DbError(QString::fromLocal8Bit(e.what()));
    }
    // On failure the statement and any rows are dropped, so the next open prepares from nothing
    // rather than reusing a statement left in an unknown state.
    if (m_error) {
        m_statement.reset();
        m_rows.clear();
    }
}

bool FbQuery::Opening::attachmentLost(const DbError& error)
{
    if (error.connectionLost())
        return true;
    // An attachment cut by the server (database shut down) may first show as another error:
    // the client reports the state it still holds of the statement. A probe tells.
    if (!m_connection->isOpen())
        return false;
    try {
        m_connection->ping();
        return false;
    } catch (const DbError& e) {
        return e.connectionLost();
    }
}

void FbQuery::Opening::runStatement(const std::atomic<bool>* stop)
{
    // A connection left open may have died since (server restarted, network gone): a
    // select is safe to run again on a fresh attachment.
    const bool reused = m_connection->isOpen();
    auto attempt = [this, stop] {
        // open() does nothing when attached. The stop flag is checked only after attaching, before
        // the statement runs.
        m_connection->open();
        if (stop && *stop)
            throw DbError(QStringLiteral("Proses dibatalkan"));
        if (!m_statement)
            m_statement = std::make_unique<FbStatement>(*m_connection, FbStatement::Mode::ReadOnly);
        // The statement is prepared again only when it was never prepared, its text changed, or it
        // belongs to an earlier attachment.
        if (!m_statement->isPrepared() || m_statement->preparedText() != m_text)
            m_statement->prepare(m_text);
        m_statement->execute(m_values);
        m_rows.clear();
        // A statement without a result set has no rows to fetch, so the query is complete at once.
        m_allFetched = !m_statement->isSelect();
        // With a negative prefetch every row is read here. With prefetch 1 one row is read; if the
        // first fetch finds none, the cursor is closed and the query is complete.
        while (!m_allFetched && (m_prefetch < 0 || int(m_rows.size()) < m_prefetch)) {
            QVector<QVariant> row;
            if (!m_statement->fetch(row)) {
                m_allFetched = true;
                m_statement->finish();
                break;
            }
            m_rows.push_back(std::move(row));
        }
    };
    try {
        attempt();
    } catch (const DbError& e) {
        // A link closed by a stop (cancelOperation with abort) is not attached again.
        if (!reused || (stop && *stop) || !attachmentLost(e))
            throw;
        // The old statement's handle died with the attachment, so the retry allocates a new one.
        m_statement.reset();
        attempt();
    }
}

FbQuery::Opening FbQuery::beginOpen(const OpenOptions& options)
{
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("Query tidak memiliki koneksi"));
    // Values are gathered in the order names occur in the text, with one value per occurrence.
    const ParsedSql parsed = parseNamedParameters(sqlText());
    Opening opening;
    for (const QString& name : parsed.names) {
        if (!m_params.contains(name))
            throw DbError(QStringLiteral("Parameter %1 tidak diberi nilai").arg(name));
        opening.m_values << m_params.value(name);
    }
    if (options.closeConnectionQueriesFirst)
        m_connection->closeQueries();
    opening.m_connection = m_connection;
    opening.m_text = parsed.text;
    opening.m_prefetch = options.prefetchRows;
    // The query holds no statement while the Opening runs; finishOpen() hands it back.
    opening.m_statement = std::move(m_statement);
    return opening;
}

void FbQuery::finishOpen(Opening&& opening)
{
    // Closes again because the query may have been used between the halves.
    close();
    if (opening.m_error)
        throw *opening.m_error;
    // The query was moved to another connection during the run; rows from the old one are refused.
    if (opening.m_connection != m_connection)
        throw DbError(QStringLiteral("Query telah berpindah koneksi"));
    m_statement = std::move(opening.m_statement);
    m_rows = std::move(opening.m_rows);
    m_allFetched = opening.m_allFetched;
    becomeActive(m_statement->columnNames());
}

void FbQuery::open()
{
    // Runs all three halves on the calling thread.
    Opening opening = beginOpen();
    opening.run();
    finishOpen(std::move(opening));
}

void FbQuery::openWithRows(const QStringList& fieldNames, std::vector<QVector<QVariant>> rows)
{
    close();
    m_rows = std::move(rows);
    // Every row is present, so fetchOne() never reaches for a statement.
    m_allFetched = true;
    becomeActive(fieldNames);
}

void FbQuery::becomeActive(const QStringList& fieldNames)
{
    m_fieldNames = fieldNames;
    m_fieldIndex.clear();
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (!m_fieldIndex.contains(m_fieldNames[i].toUpper()))
            m_fieldIndex.insert(m_fieldNames[i].toUpper(), i);
    m_active = true;
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    emit opened();
}

void FbQuery::close()
{
    const bool wasActive = m_active;
    // Closes the cursor; for a statement with its own transaction that transaction is rolled back.
    // The prepared statement stays for the next open.
    if (m_statement)
        m_statement->finish();
    m_active = false;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_fieldNames.clear();
    m_fieldIndex.clear();
    m_current = -1;
    m_eof = true;
    m_allFetched = true;
    // closed() is emitted only when the query was active, so closing twice signals once.
    if (wasActive)
        emit closed();
}

void FbQuery::release()
{
    close();
    m_statement.reset();
}

bool FbQuery::fetchOne()
{
    if (m_allFetched || !m_statement)
        return false;
    QVector<QVariant> row;
    bool got = false;
    try {
        got = m_statement->fetch(row);
    } catch (...) {
        // After a fetch error the query is marked complete, so later calls do not try the broken
        // cursor again.
        m_allFetched = true;
        throw;
    }
    if (!got) {
        m_allFetched = true;
        m_statement->finish();
        // The client reports the end of the rows also when the server went away behind its
        // last buffered rows: a probe tells, and a lost attachment means the rows may be cut
        // short. Forgetting it closes this query with the others on it.
        if (FbConnection* connection = m_connection) {
            try {
                connection->ping();
            } catch (const DbError& e) {
                // Only a lost attachment is reported; any other ping failure leaves the rows as
                // complete.
                if (e.connectionLost())
                    throw;
            }
        }
        return false;
    }
    m_rows.push_back(std::move(row));
    return true;
}

int FbQuery::fetchMore(int count)
{
    const int before = fetchedRows();
    while (count-- > 0 && fetchOne()) {
    }
    const int after = fetchedRows();
    // With 200 rows fetched and 3 arriving, rowsFetched(200, 202) is emitted and 3 returned;
    // nothing is emitted when none came.
    if (after > before)
        emit rowsFetched(before, after - 1);
    return after - before;
}

bool FbQuery::isEmpty() const
{
    return m_rows.empty();
}

void FbQuery::first()
{
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    // Moves to row 0, or to -1 with eof set when the query has no rows.
    emit currentChanged(m_current);
}

void FbQuery::next()
{
    if (m_eof)
        return;
    // At the last fetched row one more batch is asked for before moving.
    if (m_current + 1 >= fetchedRows())
        fetchMore(kFetchBatch);
    if (m_current + 1 < fetchedRows()) {
        ++m_current;
        emit currentChanged(m_current);
    } else {
        // No row after the current one: the cursor stays put and no currentChanged is emitted.
        m_eof = true;
    }
}

void FbQuery::setCurrentRow(int row)
{
    // For row 450 with 200 fetched, two batches bring the count to 600. A row beyond the end, or
    // negative, leaves the cursor unchanged.
    while (row >= fetchedRows() && !m_allFetched)
        fetchMore(kFetchBatch);
    if (row < 0 || row >= fetchedRows())
        return;
    m_current = row;
    m_eof = false;
    emit currentChanged(m_current);
}

bool FbQuery::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    ensureField(col, field);
    // Values are compared as text, so 5 matches a column holding "5"; null cells never match. A
    // search without a match fetches every row.
    const QString wanted = value.toString();
    for (int row = 0;; ++row) {
        if (row >= fetchedRows() && fetchMore(kFetchBatch) == 0)
            return false;
        const QVariant& v = m_rows[row][col];
        if (!v.isNull() && v.toString() == wanted) {
            setCurrentRow(row);
            return true;
        }
    }
}

int FbQuery::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(name.toUpper(), -1);
}

void FbQuery::ensureField(int index, const QString& name) const
{
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' tidak ditemukan").arg(name));
}

QVariant FbQuery::field(const QString& name) const
{
    const int col = fieldIndex(name);
    ensureField(col, name);
    // A name that does not exist throws even with no current row; without one the result is an
    // empty QVariant.
    if (m_current < 0 || m_current >= fetchedRows())
        return QVariant();
    return m_rows[m_current][col];
}

QVariant FbQuery::value(int row, int column) const
{
    if (row < 0 || row >= fetchedRows() || column < 0 || column >= fieldCount())
        return QVariant();
    return m_rows[row][column];
}
