/*
 * Presents the rows an FbQuery has fetched as a table, with either one column per query field or
 * the configured Columns matched to fields by name. m_rows counts the rows shown to views and
 * m_fieldOf maps each view column to a field index or -1; reset rebuilds both, and onRowsFetched
 * extends m_rows as rows arrive. Rows come in batches of kRowsPerFetch, topped up on reset and
 * continued by the view's fetchMore, and a fetch error is reported through fetchFailed instead of
 * escaping. Display text is shaped per field by the patterns given to setDisplayFormat.
 */
#include "presentation/QueryTableModel.h"

#include "firebird/DbError.h"
#include "firebird/Decimal.h"
#include "firebird/FbQuery.h"
#include "presentation/NumberFormat.h"
#include "records/DateRules.h"

#include <QDateTime>
#include <QLocale>

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(FbQuery* query)
{
    if (m_query == query)
        return;
    // Drops every connection from the old query to this model, so its later signals no longer
    // reset it.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    if (m_query) {
        connect(m_query, &FbQuery::opened, this, &QueryTableModel::reset);
        connect(m_query, &FbQuery::closed, this, &QueryTableModel::reset);
        connect(m_query, &FbQuery::rowsFetched, this, &QueryTableModel::onRowsFetched);
        connect(m_query, &QObject::destroyed, this, &QueryTableModel::reset);
    }
    reset();
}

void QueryTableModel::setColumns(const QVector<Column>& columns)
{
    // The column set changes shape, so the swap is announced as a model reset; reset then remaps
    // the fields.
    beginResetModel();
    m_columns = columns;
    endResetModel();
    reset();
}

void QueryTableModel::setColumn(int index, const Column& column)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index] = column;
    // Only an already mapped column is remapped here; otherwise the next reset maps it.
    if (index < m_fieldOf.size())
        m_fieldOf[index] = m_query ? m_query->fieldIndex(column.field) : -1;
    emit headerDataChanged(Qt::Horizontal, index, index);
    // With no rows there is no valid range to report.
    if (m_rows > 0)
        emit dataChanged(this->index(0, index), this->index(m_rows - 1, index));
}

QString QueryTableModel::displayText(const QVariant& v, const QString& pattern)
{
    if (v.isNull())
        return QString();
    // A pattern goes to the digit-text formatters: a Decimal keeps its exact units and scale,
    // while anything else is converted to double.
    if (!pattern.isEmpty()) {
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            const Decimal d = v.value<Decimal>();
            return formatDecimal(pattern, d.units, d.scale, QLocale());
        }
        return formatFloat(pattern, v.toDouble(), QLocale());
    }
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        // Unformatted numbers show as a plain number would: no trailing zeros.
        QString text = v.value<Decimal>().toString();
        // "12.500" becomes "12.5" and "3.000" becomes "3"; text without a point is left alone.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
            text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        }
        return text;
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return shortDate(v.toDate());
    case QMetaType::QDateTime:
        return shortDate(v.toDate()) + QLatin1Char(' ') +
               v.toDateTime().time().toString(QLatin1String(kTimeFormat));
    case QMetaType::QTime:
        return v.toTime().toString(QLatin1String(kTimeFormat));
    case QMetaType::Double:
        // Fifteen significant digits, the same precision the pattern formatting takes from a
        // double.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

void QueryTableModel::reset()
{
    // The first screenful comes at once; the view asks for the rest as it scrolls.
    if (m_query && m_query->isActive() && !m_query->allFetched() &&
        m_query->fetchedRows() < kRowsPerFetch) {
        // Fetching runs before beginResetModel, and m_resetting keeps onRowsFetched from inserting
        // rows this reset counts anyway.
        m_resetting = true;
        try {
            // Tops up to one batch: a query already holding some rows fetches only the rest of
            // kRowsPerFetch.
            m_query->fetchMore(kRowsPerFetch - m_query->fetchedRows());
        } catch (const DbError& e) {
            // The reset still goes on with whatever rows were fetched.
            emit fetchFailed(e.message());
        }
        m_resetting = false;
    }
    beginResetModel();
    const bool active = m_query && m_query->isActive();
    m_rows = active ? m_query->fetchedRows() : 0;
    m_fieldOf.clear();
    const int cols = columnCount();
    for (int c = 0; c < cols; ++c) {
        // Without configured columns each view column is its own field index.
        if (m_columns.isEmpty())
            m_fieldOf << c;
        else
            m_fieldOf << (active ? m_query->fieldIndex(m_columns[c].field) : -1);
    }
    endResetModel();
}

void QueryTableModel::onRowsFetched(int, int last)
{
    // Rows fetched during a reset, or ranges already counted, are not inserted again; insertion
    // always continues from m_rows, so the first row argument goes unused.
    if (m_resetting || last < m_rows)
        return;
    beginInsertRows({}, m_rows, last);
    m_rows = last + 1;
    endInsertRows();
}

int QueryTableModel::fieldColumn(int column) const
{
    return column >= 0 && column < m_fieldOf.size() ? m_fieldOf[column] : -1;
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_columns.isEmpty())
        return int(m_columns.size());
    return m_query && m_query->isActive() ? m_query->fieldCount() : 0;
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_query || index.row() >= m_rows)
        return {};
    const int field = fieldColumn(index.column());
    if (field < 0)
        return {};
    if (role == Qt::DisplayRole)
        return displayText(m_query->value(index.row(), field),
                           m_formats.value(m_query->fieldName(field).toUpper()));
    if (role == Qt::TextAlignmentRole) {
        const QVariant v = m_query->value(index.row(), field);
        // Numeric values align right; a string that would convert to a double still aligns left.
        const bool numeric = v.canConvert<double>() && v.metaType().id() != QMetaType::QString;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_columns.isEmpty())
        return section < m_columns.size() ? QVariant(m_columns[section].title) : QVariant();
    // value() yields an empty name past the end of the field names.
    return m_query ? QVariant(m_query->fieldNames().value(section)) : QVariant();
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_query && m_query->isActive() && !m_query->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        // Asks for one batch; the model grows only when rowsFetched reports the new rows.
        m_query->fetchMore(kRowsPerFetch);
    } catch (const DbError& e) {
        emit fetchFailed(e.message());
    }
}

void QueryTableModel::setDisplayFormat(const QString& field, const QString& pattern)
{
    m_formats.insert(field.toUpper(), pattern); // the server names fields in capitals
}
