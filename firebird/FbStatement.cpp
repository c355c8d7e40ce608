/*
 * Wraps one DSQL statement handle together with the descriptors and buffers that carry its
 * parameters and columns. prepare() allocates the handle on the connection's current attachment,
 * asks the server to describe parameters and columns, and points every column at a buffer owned
 * here. execute() converts each QVariant into the type that was described, and fetch() turns the
 * column buffers back into QVariants. Server errors become DbError through statusError(), and a
 * lost attachment is reported to the connection with markLost(). A statement either runs in a
 * transaction of its own, ended by commit() or finish(), or in one it shares, which those calls
 * leave running.
 */
#include "firebird/FbStatement.h"

#include "firebird/DbError.h"
#include "firebird/Decimal.h"
#include "firebird/FbConnection.h"
#include "firebird/FbStatistics.h"
#include "firebird/FbTransaction.h"

#include <QDateTime>
#include <cmath>
#include <cstring>
#include <ibase.h>

namespace
{

// Matched as its own case in bind() and read(); values of this type travel as a single byte.
constexpr short kSqlBoolean = 32764;

// Status codes that mean the link to the server or the attachment is gone; a DbError carrying one
// of them marks the connection lost.
bool isConnectionLostCode(ISC_STATUS code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_bad_db_handle:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_conn_lost:
        return true;
    default:
        return false;
    }
}

// Codes for clashes with other transactions, reported as a conflict in DbError.
bool isConflictCode(ISC_STATUS code)
{
    return code == isc_deadlock || code == isc_update_conflict || code == isc_lock_conflict;
}

XSQLDA* allocSqlda(int n)
{
    // A count of zero still allocates one slot, so the descriptor is always valid to pass and to
    // inspect.
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(qMax(n, 1))));
    da->version = SQLDA_VERSION1;
    da->sqln = short(qMax(n, 1));
    return da;
}

ISC_DATE toIscDate(const QDate& d)
{
    struct tm t {
    };
    // The tm fields count years from 1900 and months from 0: 2024-03-05 becomes year 124, month 2,
    // day 5.
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    ISC_DATE out;
    isc_encode_sql_date(&t, &out);
    return out;
}

QDate fromIscDate(ISC_DATE v)
{
    struct tm t {
    };
    isc_decode_sql_date(&v, &t);
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

ISC_TIME toIscTime(const QTime& t)
{
    // Times are held in units of a tenth of a millisecond: 01:00:00.500 is 3600500 ms, which
    // becomes 36005000.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

QTime fromIscTime(ISC_TIME v)
{
    // Dividing by ten drops anything finer than a millisecond.
    return QTime::fromMSecsSinceStartOfDay(int(v / 10));
}

template <class T> T load(const char* p)
{
    T x;
    // The bytes are copied because the client buffers have no alignment guarantee for T.
    std::memcpy(&x, p, sizeof x);
    return x;
}

// Binds a value of a fixed-size client type, with the type the parameter now carries.
template <class T> void store(XSQLVAR& v, QByteArray& buf, short type, const T& value)
{
    // The value is copied into the buffer the descriptor then points at, so it outlives the call
    // until the statement runs. The type is marked nullable and its length set to the size of T.
    buf = QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
    v.sqltype = short(type | 1);
    v.sqllen = sizeof value;
    v.sqldata = buf.data();
}

void refuseUnencodable(const TextCodec& codec, const QString& charset, const QString& text)
{
    // The codec writes "?" for what it cannot carry: equal counts are the quick answer.
    if (codec.encode(text).count('?') == text.count(QLatin1Char('?')))
        return;
    // Reached only when the counts differ; a null character from the codec means nothing is
    // unencodable after all.
    const QChar bad = codec.firstUnencodable(text);
    if (bad.isNull())
        return;
    // Used to report the whole letter when it is the first half of a pair.
    const qsizetype at = text.indexOf(bad);
    // A letter beyond the basic plane (an emoji) is two halves in the text.
    const QString letter = bad.isHighSurrogate() ? text.mid(at, 2) : QString(bad);
    throw DbError(QStringLiteral("Huruf \"%1\" tidak dapat dikirim ke database (set karakter %2)")
                      .arg(letter, charset));
}

} // namespace

DbError statusError(const intptr_t* status, const QString& context)
{
    const ISC_STATUS* s = status;
    // Loss and conflict are judged from the first code only; later codes in the vector add text
    // but not these flags.
    const bool lost = s[0] == 1 && isConnectionLostCode(s[1]);
    const bool conflict = s[0] == 1 && isConflictCode(s[1]);
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS* p = s;
    // fb_interpret advances p through the vector and returns each message in turn, until none is
    // left.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        parts << QString::fromLocal8Bit(buffer);
    QString text = parts.join(QLatin1Char('\n'));
    // When the client gives no text, the first code is reported by its number.
    if (text.isEmpty())
        text = QStringLiteral("Kesalahan database (kode %1)").arg(s[1]);
    // Given context is put on a line above the server's text.
    if (!context.isEmpty())
        text = context + QLatin1Char('\n') + text;
    return DbError(text, lost, conflict);
}

void throwStatus(const intptr_t* status, const QString& context)
{
    throw statusError(status, context);
}

struct FbStatement::Impl {
    // What the server described of a parameter; binding a value may change it for one run.
    struct Described {
        // Saved at prepare, because bind() rewrites the live descriptor to match the value it is
        // given.
        short type, length, scale, subtype;
    };

    FbConnection& connection;
    TextCodec codec;
    // Set only for a read-write statement; it owns that transaction.
    std::unique_ptr<FbTransaction> own;
    // Points at own when there is one, otherwise at the transaction passed in; every call runs
    // through it.
    FbTransaction* transaction;
    isc_stmt_handle stmt = 0;
    // The attachment the handle belongs to (FbConnection::attachment()).
    quint64 attachment = 0;
    // True after executing a select until the cursor is closed; DSQL_close is sent only then.
    bool cursorOpen = false;
    XSQLDA* in = nullptr;
    XSQLDA* out = nullptr;
    std::vector<Described> described;
    // inBuffers and inNulls hold the bytes and null flags each parameter descriptor points at;
    // they are resized only in describeBind(), so the pointers stay valid between bind() and
    // execute().
    std::vector<QByteArray> inBuffers;
    std::vector<short> inNulls;
    // Column buffers the output descriptor points at; refilled by every fetch.
    std::vector<QByteArray> outBuffers;
    std::vector<short> outNulls;
    ISC_STATUS_ARRAY status{};

    Impl(FbConnection& c, std::unique_ptr<FbTransaction> ownTransaction, FbTransaction* t)
        : connection(c), codec(c.params().charset), own(std::move(ownTransaction)),
          transaction(t ? t : own.get())
    {
    }

    ~Impl()
    {
        std::free(in);
        std::free(out);
    }

    void check(const QString& context = {})
    {
        if (status[0] == 1 && status[1]) {
            const DbError error = statusError(status, context);
            // Forgetting the dead attachment closes its queries, this statement perhaps
            // among them: nothing of this object may be touched after it.
            if (error.connectionLost())
                connection.markLost();
            throw error;
        }
    }

    // Freeing with DSQL_close closes the cursor but keeps the statement prepared.
    void closeCursor() noexcept
    {
        if (!cursorOpen)
            return;
        cursorOpen = false;
        ISC_STATUS_ARRAY ignored;
        isc_dsql_free_statement(ignored, &stmt, DSQL_close);
    }

    // Takes a member pointer, so one helper bumps any counter; nothing happens when the connection
    // has no statistics.
    void count(std::atomic<qint64> FbStatistics::*counter)
    {
        if (FbStatistics* statistics = connection.params().statistics.get())
            ++(statistics->*counter);
    }

    void describeBind();
    void describeColumns(QStringList& columns, bool select);
    void bind(int i, const QVariant& value);
    QVariant read(int i);
    QByteArray readBlob(ISC_QUAD* id);
    ISC_QUAD writeBlob(const QByteArray& bytes);
};

// Read-only statements share the connection's read transaction; read-write ones get a transaction
// of their own.
FbStatement::FbStatement(FbConnection& connection, Mode mode)
    : d(mode == Mode::ReadOnly
            ? std::make_unique<Impl>(connection, nullptr, &connection.readTransaction())
            : std::make_unique<Impl>(
                  connection,
                  std::make_unique<FbTransaction>(connection, FbTransaction::Mode::ReadWrite),
                  nullptr))
{
}

// Runs in a caller's transaction, which commit() and finish() leave alone.
FbStatement::FbStatement(FbConnection& connection, FbTransaction& transaction)
    : d(std::make_unique<Impl>(connection, nullptr, &transaction))
{
}

FbStatement::~FbStatement()
{
    ISC_STATUS_ARRAY ignored;
    // DSQL_drop frees the handle on the server as well.
    if (d->stmt)
        isc_dsql_free_statement(ignored, &d->stmt, DSQL_drop);
}

FbConnection& FbStatement::connection() const
{
    return d->connection;
}

bool FbStatement::isPrepared() const
{
    // Prepared means a handle exists, a text was kept, and the handle comes from the connection's
    // current attachment.
    return d->stmt != 0 && !m_text.isNull() && d->attachment == d->connection.attachment();
}

void FbStatement::prepare(const QString& sql)
{
    // Text the connection's character set cannot carry would reach the server with "?" in
    // its place and ask something else; it is refused, as the server refuses text it cannot
    // transliterate.
    refuseUnencodable(d->codec, d->connection.params().charset, sql);
    d->closeCursor();
    // Cleared first, so a failure anywhere below leaves the statement unprepared.
    m_text = QString();
    // Preparing needs a started transaction handle.
    d->transaction->start();
    if (d->stmt && d->attachment != d->connection.attachment()) {
        // Allocated on an attachment that has been replaced since: the handle is gone with it.
        ISC_STATUS_ARRAY ignored;
        isc_dsql_free_statement(ignored, &d->stmt, DSQL_drop);
        d->stmt = 0;
        d->cursorOpen = false;
    }
    if (!d->stmt) {
        isc_dsql_allocate_statement(d->status, d->connection.handlePtr(), &d->stmt);
        d->check();
        // Records which attachment owns the handle, so a later reattach is noticed by isPrepared()
        // and here.
        d->attachment = d->connection.attachment();
    }
    std::free(d->out);
    // Twenty slots are tried first; the real column count comes back in sqld.
    d->out = allocSqlda(20);
    const QByteArray text = d->codec.encode(sql);
    d->count(&FbStatistics::prepares);
    isc_dsql_prepare(d->status, d->transaction->handlePtr(), &d->stmt, 0, text.constData(),
                     SQL_DIALECT_V6, d->out);
    d->check();
    // A select of 25 columns reports sqld 25 against 20 slots, so a descriptor of 25 is allocated
    // and described again.
    if (d->out->sqld > d->out->sqln) {
        const int n = d->out->sqld;
        std::free(d->out);
        d->out = allocSqlda(n);
        isc_dsql_describe(d->status, &d->stmt, SQL_DIALECT_V6, d->out);
        d->check();
    }

    char type_item[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(d->status, &d->stmt, 1, type_item, sizeof info, info);
    d->check();
    int type = 0;
    // The reply is the item, a two-byte length and then the value, read with isc_vax_integer;
    // anything else leaves the type as 0, which counts as not a select.
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        type = int(isc_vax_integer(info + 3, len));
    }
    // Selects open a cursor on execute; other statements return no rows here.
    m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    d->describeBind();
    d->describeColumns(m_columns, m_isSelect);
    // Set last, so the text is kept only when every step succeeded.
    m_text = sql;
}

void FbStatement::Impl::describeBind()
{
    std::free(in);
    in = allocSqlda(20);
    isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, in);
    check();
    if (in->sqld > in->sqln) {
        const int n = in->sqld;
        std::free(in);
        in = allocSqlda(n);
        isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, in);
        check();
    }
    // Keeps each parameter's server description, restored before every run.
    described.clear();
    for (int i = 0; i < in->sqld; ++i) {
        const XSQLVAR& v = in->sqlvar[i];
        described.push_back({v.sqltype, v.sqllen, v.sqlscale, v.sqlsubtype});
    }
    inBuffers.assign(in->sqld, QByteArray());
    inNulls.assign(in->sqld, 0);
}

void FbStatement::Impl::describeColumns(QStringList& columns, bool select)
{
    // A statement that is not a select gets no columns, so fetch() builds empty rows.
    const int cols = select ? out->sqld : 0;
    outBuffers.assign(cols, QByteArray());
    outNulls.assign(cols, 0);
    columns.clear();
    for (int i = 0; i < cols; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        const short base = v.sqltype & ~1;
        int size = v.sqllen;
        // A VARCHAR buffer needs two more bytes for the length in front of the characters.
        if (base == SQL_VARYING)
            size += 2;
        // At least 8 bytes, enough for every fixed-size type.
        outBuffers[i].resize(qMax(size, 8));
        v.sqldata = outBuffers[i].data();
        v.sqlind = &outNulls[i];
        // Every column is marked nullable, so the server always fills outNulls.
        v.sqltype = short(base | 1);
        columns << QString::fromLatin1(v.aliasname, v.aliasname_length);
    }
}

void FbStatement::execute(const QVariantList& values)
{
    if (!isPrepared())
        throw DbError(QStringLiteral("Pernyataan belum disiapkan"));
    // String values are checked for the character set before anything is bound.
    for (const QVariant& value : values)
        if (value.metaType() == QMetaType::fromType<QString>())
            refuseUnencodable(d->codec, d->connection.params().charset, value.toString());
    // Closes a cursor left open by the previous run before running again.
    d->closeCursor();
    if (d->in->sqld != values.size())
        throw DbError(
            QStringLiteral("Jumlah parameter tidak cocok: pernyataan meminta %1, diberi %2")
                .arg(d->in->sqld)
                .arg(values.size()));
    d->transaction->start();
    for (int i = 0; i < d->in->sqld; ++i) {
        XSQLVAR& v = d->in->sqlvar[i];
        const Impl::Described& t = d->described[i];
        // Restores what the server described, because a previous bind may have switched this slot
        // to INT64, DOUBLE or TEXT.
        v.sqltype = t.type;
        v.sqllen = t.length;
        v.sqlscale = t.scale;
        v.sqlsubtype = t.subtype;
        d->bind(i, values[i]);
    }
    d->count(&FbStatistics::executions);
    // A statement without parameters passes no descriptor.
    isc_dsql_execute(d->status, d->transaction->handlePtr(), &d->stmt, SQL_DIALECT_V6,
                     d->in->sqld ? d->in : nullptr);
    d->check();
    d->cursorOpen = m_isSelect;
}

bool FbStatement::fetch(QVector<QVariant>& row)
{
    const ISC_STATUS rc = isc_dsql_fetch(d->status, &d->stmt, SQL_DIALECT_V6, d->out);
    // 100 is the client's code for no more rows; the status holds no error then.
    if (rc == 100)
        return false;
    d->check();
    const int cols = int(m_columns.size());
    row.resize(cols);
    for (int i = 0; i < cols; ++i)
        row[i] = d->read(i);
    return true;
}

int FbStatement::affectedRows()
{
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    isc_dsql_sql_info(d->status, &d->stmt, sizeof items, items, sizeof buffer, buffer);
    d->check();
    if (buffer[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Skips the item byte and the two-byte length of the whole list, then reads pairs of item,
    // two-byte length and value.
    const char* p = buffer + 3; // item, then the length of the whole list
    const char* end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int count = int(isc_vax_integer(p, len));
        p += len;
        // Update, delete and insert counts are added up; other items, such as the select count,
        // are skipped.
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            total += count;
    }
    return total;
}

void FbStatement::commit()
{
    d->closeCursor();
    // A statement in a shared transaction closes its cursor and leaves the commit to the owner.
    if (d->own)
        d->own->commit();
}

void FbStatement::finish() noexcept
{
    d->closeCursor();
    // Ending a query also rolls back a transaction of its own, discarding any uncommitted change.
    if (d->own)
        d->own->rollback();
}

void FbStatement::Impl::bind(int i, const QVariant& value)
{
    XSQLVAR& v = in->sqlvar[i];
    QByteArray& buf = inBuffers[i];
    // The indicator is reset on each bind, so a slot that was null before can carry a value.
    inNulls[i] = 0;
    v.sqlind = &inNulls[i];
    const short base = v.sqltype & ~1;
    if (!value.isValid() || value.isNull()) {
        inNulls[i] = -1;
        v.sqltype = short(base | 1);
        // The server reads only the indicator of a null value, but the data pointer still has to
        // point at a buffer of the described size.
        buf.resize(qMax<int>(v.sqllen + 2, 8));
        v.sqldata = buf.data();
        return;
    }
    // Falls back to sending text, which the server converts to the column's type or refuses.
    auto asText = [&](const QString& s) {
        buf = codec.encode(s);
        v.sqltype = SQL_TEXT | 1;
        // Text longer than 32765 bytes is sent only up to that length.
        v.sqllen = short(qMin<qsizetype>(buf.size(), 32765));
        v.sqlsubtype = 0;
        v.sqldata = buf.data();
    };
    const int id = value.metaType().id();
    const bool isDecimal = value.metaType() == QMetaType::fromType<Decimal>();
    switch (base) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        Decimal dec;
        if (isDecimal) {
            dec = value.value<Decimal>();
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            // Rounded half away from zero at the column's scale: 12.345 at scale -2 gives 1234.5 +
            // 0.5, truncated to 1235; -12.345 gives -1235.
            dec = Decimal{qint64(value.toDouble() * std::pow(10.0, -v.sqlscale) +
                                 (value.toDouble() < 0 ? -0.5 : 0.5)),
                          -v.sqlscale};
        } else {
            bool ok = false;
            // "12.3" parses to 123 at scale 1 and is rounded to 1230 at scale 2. Text that is not
            // a number goes to the server as text.
            dec = Decimal::fromString(value.toString(), &ok);
            if (!ok)
                return asText(value.toString());
        }
        // Every exact integer is sent as INT64 at the column's scale, whatever width was
        // described.
        return store(v, buf, SQL_INT64, ISC_INT64(dec.rounded(-v.sqlscale).units));
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        bool ok = false;
        const double dv = value.toDouble(&ok);
        if (!ok)
            return asText(value.toString());
        return store(v, buf, SQL_DOUBLE, dv);
    }
    case SQL_TYPE_DATE:
        // A QDateTime bound to a DATE loses its time.
        if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            return store(v, buf, SQL_TYPE_DATE, toIscDate(value.toDate()));
        return asText(value.toString());
    case SQL_TIMESTAMP:
        // A QDate bound to a TIMESTAMP gets midnight, since the date converts to a date-time at
        // 00:00.
        if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return store(v, buf, SQL_TIMESTAMP,
                         ISC_TIMESTAMP{toIscDate(dt.date()), toIscTime(dt.time())});
        }
        return asText(value.toString());
    case SQL_TYPE_TIME:
        // Only QTime is converted here; other values go as text for the server to parse.
        if (id == QMetaType::QTime)
            return store(v, buf, SQL_TYPE_TIME, toIscTime(value.toTime()));
        return asText(value.toString());
    case SQL_BLOB:
        // The value is written as text into a new blob in this statement's transaction, and its id
        // is what gets bound.
        return store(v, buf, SQL_BLOB, writeBlob(codec.encode(value.toString())));
    case kSqlBoolean:
        return store(v, buf, kSqlBoolean, char(value.toBool() ? 1 : 0));
    default:
        // Types not handled above get text in a fixed, unambiguous date and time layout.
        if (id == QMetaType::QDate)
            return asText(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        if (id == QMetaType::QDateTime)
            return asText(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        return asText(isDecimal ? value.value<Decimal>().toString() : value.toString());
    }
}

QVariant FbStatement::Impl::read(int i)
{
    const XSQLVAR& v = out->sqlvar[i];
    // A negative indicator means SQL NULL, returned as an empty QVariant.
    if (outNulls[i] < 0)
        return QVariant();
    const char* p = v.sqldata;
    const short base = v.sqltype & ~1;
    // Scaled integers are NUMERIC or DECIMAL: exact, never through a double.
    auto integer = [&](qint64 units) -> QVariant {
        // NUMERIC(9,2) holding 12.34 arrives as 1234 at scale -2 and becomes Decimal{1234, 2};
        // unscaled SMALLINT and INTEGER become int, BIGINT qint64.
        if (v.sqlscale < 0)
            return QVariant::fromValue(Decimal{units, -v.sqlscale});
        return base == SQL_INT64 ? QVariant::fromValue(units) : QVariant(int(units));
    };
    switch (base) {
    case SQL_TEXT: {
        int len = v.sqllen;
        // CHAR values come padded with spaces, which are trimmed before decoding.
        while (len > 0 && p[len - 1] == ' ')
            --len;
        return codec.decode(p, len);
    }
    case SQL_VARYING:
        // VARCHAR holds a two-byte length followed by the characters.
        return codec.decode(p + 2, load<short>(p));
    case SQL_SHORT:
        return integer(load<short>(p));
    case SQL_LONG:
        return integer(load<ISC_LONG>(p));
    case SQL_INT64:
        return integer(load<ISC_INT64>(p));
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TYPE_DATE:
        return fromIscDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return fromIscTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto x = load<ISC_TIMESTAMP>(p);
        return QDateTime(fromIscDate(x.timestamp_date), fromIscTime(x.timestamp_time));
    }
    case SQL_BLOB: {
        auto id = load<ISC_QUAD>(p);
        const QByteArray bytes = readBlob(&id);
        // Blobs of subtype 1 are decoded as text in the connection's character set; all other
        // subtypes come back as raw bytes.
        if (v.sqlsubtype == 1)
            return codec.decode(bytes.constData(), int(bytes.size()));
        return bytes;
    }
    case kSqlBoolean:
        return bool(*p);
    default:
        return QVariant();
    }
}

QByteArray FbStatement::Impl::readBlob(ISC_QUAD* id)
{
    isc_blob_handle blob = 0;
    // The blob is opened in the statement's transaction, which must still be active.
    isc_open_blob2(status, connection.handlePtr(), transaction->handlePtr(), &blob, id, 0, nullptr);
    check();
    QByteArray out;
    char segment[8192];
    unsigned short got = 0;
    for (;;) {
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        // A segment larger than the buffer arrives in parts; isc_segment marks a part, and both
        // cases append and read on.
        if (rc == 0 || rc == isc_segment) {
            out.append(segment, got);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        // On an error the blob is closed with a separate status vector, so check() still reports
        // the read error.
        ISC_STATUS_ARRAY st;
        isc_close_blob(st, &blob);
        check();
    }
    isc_close_blob(status, &blob);
    check();
    return out;
}

ISC_QUAD FbStatement::Impl::writeBlob(const QByteArray& bytes)
{
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, connection.handlePtr(), transaction->handlePtr(), &blob, &id, 0,
                     nullptr);
    check();
    // Written in pieces of at most 32000 bytes, since a segment length is an unsigned short: 70000
    // bytes go as 32000, 32000 and 6000. Empty input creates an empty blob.
    for (qsizetype pos = 0; pos < bytes.size(); pos += 32000) {
        const auto len = static_cast<unsigned short>(qMin<qsizetype>(32000, bytes.size() - pos));
        isc_put_segment(status, &blob, len, bytes.constData() + pos);
        check();
    }
    isc_close_blob(status, &blob);
    check();
    return id;
}
