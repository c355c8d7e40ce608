/*
 * Turns a report's printf-like format text into displayed numbers and dates, and into the format
 * codes a workbook uses. A text containing '%' counts as numeric; any other non-empty text is a Qt
 * date pattern, and an empty one falls back to "%g" for numbers or to the given date format for
 * dates. The workbook number code keeps the literal text around the first specifier, quoted.
 */
#include "report/ReportFormat.h"

#include "presentation/NumberFormat.h"
#include "records/DateRules.h"

#include <QRegularExpression>

namespace
{

const QString generalFormat = QStringLiteral("%g");
const QString timeFormat = QLatin1String(kTimeFormat);

QString quotedLiteral(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString plain = text;
    // A doubled percent is a literal percent sign, written once inside the workbook's quotes;
    // embedded quotes are doubled.
    plain.replace(QLatin1String("%%"), QLatin1String("%"));
    plain.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + plain + QLatin1Char('"');
}

// Qt's date pattern letters in a workbook's syntax: months and minutes are both "m" there.
QString workbookDatePattern(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        switch (c.unicode()) {
        case 'M':
            out += QLatin1Char('m');
            break;
        case 'H':
            out += QLatin1Char('h');
            break;
        case 'A':
        case 'a':
            // "AP" or "ap" becomes a single AM/PM: the P is dropped below, and a repeated A adds
            // nothing.
            if (!out.endsWith(QLatin1String("AM/PM")))
                out += QLatin1String("AM/PM");
            break;
        case 'P':
        case 'p':
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

ReportFormat::ReportFormat(const QString& text)
    : m_text(text), m_numeric(text.contains(QLatin1Char('%')))
{
}

QString ReportFormat::number(double value, const QLocale& locale) const
{
    return formatReportNumber(m_numeric ? m_text : generalFormat, value, locale);
}

QString ReportFormat::date(const QDateTime& value, bool withTime, const QString& dateFormat) const
{
    if (!m_text.isEmpty() && !m_numeric)
        return value.toString(m_text);
    if (withTime)
        return value.toString(dateFormat + QLatin1Char(' ') + timeFormat);
    return value.date().toString(dateFormat);
}

QString ReportFormat::workbookNumberFormat() const
{
    // Capture 2 is the precision and capture 3 the type; a width or '-' flag is matched but
    // dropped.
    static const QRegularExpression specifier(QStringLiteral("%-?(\\d*)(?:\\.(\\d*))?([nfgNFG])"));
    if (!m_numeric)
        return QStringLiteral("General");
    const QRegularExpressionMatch match = specifier.match(m_text);
    if (!match.hasMatch())
        return QStringLiteral("General");
    const QChar type = match.captured(3).at(0).toLower();
    QString body;
    if (type == QLatin1Char('g')) {
        body = QStringLiteral("General");
    } else {
        // With no precision two decimals are used; "%.0n" gives "#,##0" and "%.3f" gives "0.000".
        const int decimals = match.captured(2).isNull() ? 2 : match.captured(2).toInt();
        body = type == QLatin1Char('n') ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0)
            body += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    // Example: "Rp %.2n" gives "Rp " in quotes followed by #,##0.00.
    const QString before = quotedLiteral(m_text.left(match.capturedStart()));
    const QString after = quotedLiteral(m_text.mid(match.capturedEnd()));
    if (before.isEmpty() && after.isEmpty())
        return body;
    return before + body + after;
}

QString ReportFormat::workbookDateFormat(const QString& dateFormat, bool withTime) const
{
    if (!m_text.isEmpty() && !m_numeric)
        return workbookDatePattern(m_text);
    if (withTime)
        return workbookDatePattern(dateFormat + QLatin1Char(' ') + timeFormat);
    return workbookDatePattern(dateFormat);
}
