/*
 * Turns a layout into a PreparedReport. ReportEngine collects named sources, and prepare() checks
 * that every data band and its details have one before handing everything to a Run. Run places the
 * layout's bands in order: plain bands once, data bands once per row with group headers and
 * footers around group changes. Run is also the context expressions read: fields come from current
 * rows, or from a copy of the last row while footers print; names give date, time, page or the
 * printing band's values; SUMs read totals the data rows add to. Styles and formats are shared in
 * tables that items point into by index.
 */
#include "report/ReportEngine.h"

#include "records/DateRules.h"
#include "report/ReportExpressionContext.h"
#include "report/ReportValue.h"

#include <QSet>

namespace
{

// Lets a band that ends within a thousandth of a millimetre past the bottom margin stay on the
// page.
constexpr double fitTolerance = 0.001; // mm; keeps rounding from pushing a band over

// One preparation: the page being filled, the running totals and what the expressions read.
class Run : public ReportExpressionContext
{
public:
    // Holds references to the engine's layout, sources and handler, so it must not outlive the
    // prepare() call that builds it.
    Run(const ReportLayout& layout, const QHash<QString, ReportDataSource*>& sources,
        const ReportEngine::MasterRowHandler& handler, const QLocale& locale,
        const QString& dateFormat, const QDateTime& printTime)
        : m_layout(layout), m_sources(sources), m_handler(handler), m_printTime(printTime)
    {
        m_report.name = layout.name;
        m_report.title = layout.title;
        m_report.page = layout.page;
        m_report.locale = locale;
        m_report.dateFormat = dateFormat;
        // Format 0 is the default, which cells with no format of their own point to.
        m_report.formats.append(ReportFormat());
    }

    PreparedReport run()
    {
        // collect() must come first: place() looks up each band's style and format ids by the
        // band's address.
        collect();
        newPage();
        for (const ReportBand& band : m_layout.bands) {
            if (band.type == ReportBand::Type::Data)
                printData(band);
            else
                place(band, false);
        }
        // The report is moved out, so run() gives a full report only once.
        return std::move(m_report);
    }

    QVariant field(const QString& dataSet, const QString& field, const void* site) const override
    {
        // The copied last row stands in only while footers print, and only for the band's own data
        // set; other data sets still read live.
        if (m_snapshot && dataSet == m_snapshotDataSet)
            return m_snapshot->value(field);
        // A caller that gives no site gets a plain lookup by name, with nothing cached.
        if (!site)
            return fieldByName(dataSet, field);
        // Each reference finds its source and column once, not for every row.
        auto found = m_positions.constFind(site);
        if (found == m_positions.constEnd()) {
            ReportDataSource* source = m_sources.value(dataSet);
            // The first read through a reference stores the source and column; a column of -1
            // makes later reads go by name.
            found = m_positions.insert(site, {source, source ? source->fieldPosition(field) : -1});
        }
        const FieldPosition& at = *found;
        // An unbound data set, or a source at end of data, reads as an invalid value.
        if (!at.source || at.source->eof())
            return {};
        return at.column >= 0 ? at.source->valueAt(at.column) : at.source->value(field);
    }

    QVariant name(const QString& name) const override
    {
        if (name == QLatin1String("date"))
            return m_printTime.date();
        if (name == QLatin1String("time"))
            return m_printTime.time().toString(QLatin1String(kTimeFormat));
        if (name == QLatin1String("page"))
            return m_report.pageCount();
        // Named values of the data band being printed are evaluated afresh on every reference, so
        // they follow the current row.
        if (m_valuesBand)
            for (const ReportNamedValue& value : m_valuesBand->values)
                if (value.name == name)
                    return value.expression.evaluate(*this);
        return {};
    }

    // A SUM whose band has fed no row yet reads 0, since a missing key gives the default double.
    double aggregate(const void* key) const override { return m_totals.value(key); }

private:
    struct FieldPosition {
        ReportDataSource* source = nullptr;
        int column = -1;
    };

    QVariant fieldByName(const QString& dataSet, const QString& field) const
    {
        ReportDataSource* source = m_sources.value(dataSet);
        if (!source || source->eof())
            return {};
        return source->value(field);
    }

    // Sources that start again may have opened with other columns.
    void restart(ReportDataSource* source)
    {
        // The cache is keyed by reference, not by source, so every position is dropped, not just
        // this source's.
        m_positions.clear();
        source->first();
    }

    // Style and format tables, and which SUMs each data band feeds.
    void collect()
    {
        // Styles are matched by value, so equal styles in different bands share one id; ids are
        // stored as quint16.
        QHash<ReportStyle, int> styleIds;
        QHash<QString, int> formatIds;
        auto index = [&](const ReportBand& band) {
            // Per-band lists run parallel to band.cells, so place() can take the i-th id for the
            // i-th cell.
            QList<quint16>& styles = m_cellStyles[&band];
            QList<quint16>& formats = m_cellFormats[&band];
            for (const ReportCell& cell : band.cells) {
                auto style = styleIds.constFind(cell.style);
                if (style == styleIds.constEnd()) {
                    style = styleIds.insert(cell.style, int(m_report.styles.size()));
                    m_report.styles.append(cell.style);
                }
                styles.append(quint16(*style));
                int format = 0;
                if (!cell.format.isEmpty()) {
                    auto found = formatIds.constFind(cell.format.text());
                    if (found == formatIds.constEnd()) {
                        // Formats are matched by their text; the first cell to use a text adds it
                        // to the report's table.
                        found = formatIds.insert(cell.format.text(), int(m_report.formats.size()));
                        m_report.formats.append(cell.format);
                    }
                    format = *found;
                }
                formats.append(quint16(format));
                // SUMs are filed under the band they sum over, so printData() finds the ones its
                // own rows feed.
                for (const ReportAggregate& aggregate : cell.text.aggregates())
                    m_aggregates[aggregate.band].append(aggregate);
            }
        };
        for (const ReportBand& band : m_layout.bands) {
            index(band);
            for (const ReportNamedValue& value : band.values)
                for (const ReportAggregate& aggregate : value.expression.aggregates())
                    m_aggregates[aggregate.band].append(aggregate);
            // Group headers and footers are indexed too, which also files the SUMs their cells
            // hold.
            for (const ReportGroup& group : band.groups) {
                index(group.header);
                index(group.footer);
            }
        }
    }

    void newPage()
    {
        // A filled page gives back what its list grew beyond its items: a long report keeps
        // thousands of pages.
        if (!m_report.pages.isEmpty())
            m_report.pages.last().items.squeeze();
        m_report.pages.append(PreparedPage());
        // Each page starts filling at the top margin.
        m_y = m_layout.page.margins.top();
    }

    void place(const ReportBand& band, bool hidden)
    {
        const double bottom = m_layout.page.height - m_layout.page.margins.bottom();
        // A break happens only when the band would cross the bottom and the page already holds
        // something, so a band taller than the page still lands at a page's top. Example: height
        // 297 and bottom margin 10 give a bottom of 287; at y 280 a 10 mm band ends at 290, past
        // 287.001, so a new page starts.
        if (m_y + band.height > bottom + fitTolerance &&
            m_y > m_layout.page.margins.top() + fitTolerance)
            newPage();
        // A hidden band adds no items but still takes its height below and can still force a page
        // break.
        if (!hidden) {
            const QList<quint16>& styles = *m_cellStyles.constFind(&band);
            const QList<quint16>& formats = *m_cellFormats.constFind(&band);
            for (qsizetype i = 0; i < band.cells.size(); ++i)
                addItem(band.cells.at(i), styles.at(i), formats.at(i));
        }
        m_y += band.height;
    }

    void addItem(const ReportCell& cell, quint16 styleId, quint16 formatId)
    {
        PreparedItem item;
        // Item positions are page coordinates: the cell's offset plus the left margin and the
        // current y.
        item.left = float(m_layout.page.margins.left() + cell.left);
        item.top = float(m_y + cell.top);
        item.width = float(cell.width);
        item.height = float(cell.height);
        item.style = styleId;
        item.format = formatId;
        item.fixedText = cell.text.isLiteral();
        // A cell holding one expression keeps its typed value (number or date) in the item; a
        // mixed cell is turned into one string, part by part.
        if (cell.text.isSingleExpression()) {
            const QVariant value = cell.text.parts().first().expression.evaluate(*this);
            switch (reportValueKind(value)) {
            case ReportValueKind::Number:
                item.kind = PreparedItem::Kind::Number;
                item.number = reportNumber(value);
                break;
            case ReportValueKind::Date: {
                // A long report repeats few days: each is shown once and its text shared.
                const qint64 key = (value.toDate().toJulianDay() << 16) | formatId;
                auto shown = m_days.constFind(key);
                if (shown == m_days.constEnd())
                    shown = m_days.insert(key, dated(value.toDate().startOfDay(), cell.format));
                item.kind = shown->kind;
                item.text = shown->text;
                item.number = shown->number;
                break;
            }
            case ReportValueKind::DateTime: {
                const ShownDate shown = dated(value.toDateTime(), cell.format);
                item.kind = shown.kind;
                item.text = shown.text;
                item.number = shown.number;
                break;
            }
            case ReportValueKind::Text:
                item.text = value.toString();
                break;
            case ReportValueKind::Empty:
                break;
            }
        } else {
            for (const ReportText::Part& part : cell.text.parts())
                item.text += part.expression.isNull() ? part.literal
                                                      : show(part.expression.evaluate(*this), cell);
        }
        const ReportStyle& style = m_report.styles.at(styleId);
        // A text item that is empty and has no frame or fill draws nothing and is dropped; numbers
        // and dates are always kept.
        if (item.kind == PreparedItem::Kind::Text && item.text.isEmpty() &&
            style.frame == ReportStyle::NoFrame && !style.fill.isValid())
            return; // nothing to see
        m_report.pages.last().items.append(std::move(item));
    }

    struct ShownDate {
        PreparedItem::Kind kind = PreparedItem::Kind::Date;
        QString text;
        double number = 0;
    };

    ShownDate dated(const QDateTime& moment, const ReportFormat& format) const
    {
        // A moment at exactly midnight is shown as a date alone.
        const bool withTime = moment.time() != QTime(0, 0);
        return {withTime ? PreparedItem::Kind::DateTime : PreparedItem::Kind::Date,
                format.date(moment, withTime, m_report.dateFormat), reportSerialDate(moment)};
    }

    QString show(const QVariant& value, const ReportCell& cell) const
    {
        switch (reportValueKind(value)) {
        case ReportValueKind::Number:
            return cell.format.number(reportNumber(value), m_report.locale);
        case ReportValueKind::Date:
        case ReportValueKind::DateTime: {
            // A QDate becomes midnight of its day; any other date-like value is read as a
            // QDateTime.
            const QDateTime moment = value.typeId() == QMetaType::QDate
                                         ? value.toDate().startOfDay()
                                         : value.toDateTime();
            return cell.format.date(moment, moment.time() != QTime(0, 0), m_report.dateFormat);
        }
        case ReportValueKind::Text:
            return value.toString();
        case ReportValueKind::Empty:
            break;
        }
        return {};
    }

    void printData(const ReportBand& band)
    {
        // prepare() has already refused a layout whose band or details lack a source, so these
        // pointers are not null.
        ReportDataSource* source = m_sources.value(band.dataSet);
        QList<ReportDataSource*> details;
        for (const QString& name : band.details)
            details.append(m_sources.value(name));

        // Footers print after the cursor has left their group, so they read the fields of
        // the group's last row from a copy.
        QSet<QString> kept;
        // Only fields of the band's own data set that footers or the band's named values read are
        // copied; named values are included because footers can reach them by name.
        for (const ReportGroup& group : band.groups)
            for (const ReportCell& cell : group.footer.cells)
                for (const ReportFieldRef& ref : cell.text.fields())
                    if (ref.dataSet == band.dataSet)
                        kept.insert(ref.field);
        for (const ReportNamedValue& value : band.values)
            for (const ReportFieldRef& ref : value.expression.fields())
                if (ref.dataSet == band.dataSet)
                    kept.insert(ref.field);
        QHash<QString, QVariant> lastRow;

        const QList<ReportAggregate> fed = m_aggregates.value(band.name);
        QList<QVariant> keys(qsizetype(band.groups.size()));
        bool firstRow = true;
        // Set for the whole walk, so headers, the band and footers all resolve the band's named
        // values.
        m_valuesBand = &band;
        for (restart(source); !source->eof(); source->next()) {
            // For each master row the handler runs first, then every detail starts again from its
            // first row.
            if (!details.isEmpty()) {
                if (m_handler)
                    m_handler(band.dataSet, *source);
                for (ReportDataSource* detail : details)
                    restart(detail);
            }
            // changed ends as the outermost group whose key differs; the group count means no
            // change, and 0 on the first row opens every group. Example: groups region and city,
            // with only the city changing: changed is 1, so the city footer closes and the city
            // header opens.
            qsizetype changed = firstRow ? 0 : qsizetype(band.groups.size());
            for (qsizetype g = 0; g < qsizetype(band.groups.size()); ++g) {
                const QVariant key = band.groups[size_t(g)].condition.evaluate(*this);
                // Only the first difference is kept, but every key is stored for the next row.
                if (!firstRow && changed == qsizetype(band.groups.size()) && key != keys.at(g))
                    changed = g;
                keys[g] = key;
            }
            // Footers of the closing groups print before the new headers, reading the previous row
            // through lastRow.
            if (!firstRow)
                printFooters(band, changed, lastRow);
            for (qsizetype g = changed; g < qsizetype(band.groups.size()); ++g) {
                const ReportGroup& group = band.groups[size_t(g)];
                // Totals shown in an opening group's footer start again before that group's first
                // row adds to them.
                for (const ReportCell& cell : group.footer.cells)
                    for (const ReportAggregate& aggregate : cell.text.aggregates())
                        m_totals.remove(aggregate.key);
                place(group.header, false);
            }
            // Totals are added after the headers are placed, so a header never includes the row it
            // opens on; the band itself sees the sum through its own row.
            for (const ReportAggregate& aggregate : fed)
                m_totals[aggregate.key] += reportNumber(aggregate.argument.evaluate(*this));
            const bool hidden =
                !band.hideWhen.isNull() && reportNumber(band.hideWhen.evaluate(*this)) != 0.0;
            place(band, hidden);
            // Copied after the band is placed, so on the next row lastRow still holds this row for
            // the footers.
            for (const QString& field : std::as_const(kept))
                lastRow.insert(field, fieldByName(band.dataSet, field));
            firstRow = false;
        }
        // The closing pass prints every group's footer; a data set with no rows prints neither
        // headers nor footers.
        if (!firstRow)
            printFooters(band, 0, lastRow);
        m_valuesBand = nullptr;
    }

    // Footers of the groups from `outermost` inwards, innermost first.
    void printFooters(const ReportBand& band, qsizetype outermost,
                      const QHash<QString, QVariant>& lastRow)
    {
        m_snapshot = &lastRow;
        m_snapshotDataSet = band.dataSet;
        // Goes from the innermost group outwards, down to outermost.
        for (qsizetype g = qsizetype(band.groups.size()) - 1; g >= outermost; --g)
            place(band.groups[size_t(g)].footer, false);
        m_snapshot = nullptr;
    }

    const ReportLayout& m_layout;
    const QHash<QString, ReportDataSource*>& m_sources;
    const ReportEngine::MasterRowHandler& m_handler;
    QDateTime m_printTime;

    PreparedReport m_report;
    double m_y = 0;
    QHash<const ReportBand*, QList<quint16>> m_cellStyles;
    QHash<const ReportBand*, QList<quint16>> m_cellFormats;
    QHash<QString, QList<ReportAggregate>> m_aggregates; // by the band they sum over
    QHash<const void*, double> m_totals;
    // Mutable because field() is const yet fills this cache on first use.
    mutable QHash<const void*, FieldPosition> m_positions; // by the expression's reference
    QHash<qint64, ShownDate> m_days;                       // by day and format
    const ReportBand* m_valuesBand = nullptr;
    const QHash<QString, QVariant>* m_snapshot = nullptr;
    QString m_snapshotDataSet;
};

} // namespace

ReportEngine::ReportEngine(ReportLayout layout) : m_layout(std::move(layout)) {}

void ReportEngine::bind(const QString& dataSet, ReportDataSource* source)
{
    // Names are stored lowercase; parsed field references lowercase their data sets too, so they
    // match.
    m_sources.insert(dataSet.toLower(), source);
}

std::optional<PreparedReport> ReportEngine::prepare(QString* error)
{
    for (const ReportBand& band : m_layout.bands) {
        if (band.type != ReportBand::Type::Data)
            continue;
        // Each data band needs a source for its own data set and for every detail; the first one
        // missing stops preparation with a message.
        const QStringList names = QStringList(band.details) << band.dataSet;
        for (const QString& name : names) {
            if (!m_sources.value(name)) {
                if (error)
                    *error = QStringLiteral("report %1: no source bound to data set \"%2\"")
                                 .arg(m_layout.name, name);
                return std::nullopt;
            }
        }
    }
    if (error)
        error->clear();
    // A print time left unset falls back to the moment preparation starts.
    const QDateTime printTime = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    // Run refers to the engine's members, so it lives only inside this call.
    Run run(m_layout, m_sources, m_masterRowHandler, m_locale, m_dateFormat, printTime);
    return run.run();
}
