/*
 * Each call opens a connection of its own from the stored parameters. rows() reads every row as
 * cell values, and the other readers turn those cells into text: lines() through toString, so NULL
 * becomes empty, and record() and records() through texts(), so NULL shows as kNull.
 */
#include "tests/support/ControlDb.h"

#include "firebird/FbQuery.h"
#include "tests/support/TestServers.h"

const QString ControlDb::kNull = QStringLiteral("<null>");

ControlDb::ControlDb() : m_params(TestServers::lanControl()) {}

ControlDb::ControlDb(ConnectionParams params) : m_params(std::move(params)) {}

void ControlDb::execute(const QString& sql, const QVariantMap& values) const
{
    // The connection is local to this call, so nothing is held between calls.
    FbConnection c;
    c.setParams(m_params);
    c.execute(sql, values);
}

QList<QVariantList> ControlDb::rows(const QString& sql, const QVariantMap& values) const
{
    FbConnection c;
    c.setParams(m_params);
    FbQuery q(&c);
    q.setSql(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.setParam(it.key(), it.value());
    QList<QVariantList> out;
    for (q.open(); !q.eof(); q.next()) {
        QVariantList cells;
        // Cells are read by the current row's index, so each row holds fieldCount values in column
        // order.
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.value(q.currentRow(), i);
        out << cells;
    }
    return out;
}

QStringList ControlDb::lines(const QString& sql, const QVariantMap& values) const
{
    QStringList out;
    for (const QVariantList& cells : rows(sql, values)) {
        QStringList texts;
        for (const QVariant& v : cells)
            texts << v.toString();
        out << texts.join(QLatin1Char('|'));
    }
    return out;
}

namespace
{
QStringList texts(const QVariantList& cells)
{
    QStringList out;
    for (const QVariant& v : cells)
        out << (v.isNull() ? ControlDb::kNull : v.toString());
    return out;
}
} // namespace

QStringList ControlDb::record(qint64 id) const
{
    const QList<QVariantList> found =
        rows(QStringLiteral("select * from EXTENDEDDET where EXTENDEDDETID = :ID"),
             {{QStringLiteral("ID"), id}});
    // A missing key gives an empty list rather than a list of empty texts.
    return found.isEmpty() ? QStringList() : texts(found.first());
}

QStringList ControlDb::records() const
{
    QStringList out;
    for (const QVariantList& cells :
         rows(QStringLiteral("select * from EXTENDEDDET order by EXTENDEDDETID")))
        out << texts(cells).join(QLatin1Char('|'));
    return out;
}
