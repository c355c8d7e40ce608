/*
 * Classifies the values a report's fields deliver and turns them into the numbers and serial days
 * that are printed and exported. reportNumber relies on reportValueKind to choose a conversion,
 * and reportSerialDate gives the fractional day count workbooks use for dates and times.
 */
#include "report/ReportValue.h"

#include "firebird/Decimal.h"

#include <QDateTime>

ReportValueKind reportValueKind(const QVariant& value)
{
    // Both an invalid and a null variant count as Empty, so reportNumber gives 0 for them.
    if (!value.isValid() || value.isNull())
        return ReportValueKind::Empty;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return ReportValueKind::Text;
    case QMetaType::QDate:
        return ReportValueKind::Date;
    case QMetaType::QDateTime:
        return ReportValueKind::DateTime;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ReportValueKind::Number;
    default:
        break;
    }
    // The database's exact decimals are most of a large report's cells: known here, they
    // skip the converter registry and its lock.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return ReportValueKind::Number;
    // Any other type convertible to double is numeric; the rest falls back to text.
    if (QMetaType::canConvert(value.metaType(), QMetaType::fromType<double>()))
        return ReportValueKind::Number;
    return ReportValueKind::Text;
}

double reportNumber(const QVariant& value)
{
    switch (reportValueKind(value)) {
    case ReportValueKind::Number:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return static_cast<const Decimal*>(value.constData())->toDouble();
        return value.toDouble();
    case ReportValueKind::Text: {
        bool ok = false;
        // Text parsed as a number after trimming gives its value, e.g. " 12.5 " gives 12.5;
        // anything else gives 0.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    }
    default:
        return 0.0;
    }
}

double reportSerialDate(const QDateTime& value)
{
    static constexpr qint64 serialEpochJulianDay = 2415019; // 1899-12-30
    const double day = double(value.date().toJulianDay() - serialEpochJulianDay);
    // The time of day is the fraction: 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
    return day + value.time().msecsSinceStartOfDay() / 86400000.0;
}
