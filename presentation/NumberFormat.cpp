/*
 * Formats numbers by first turning them into decimal digit texts, from a double at fifteen
 * significant digits or from exact scaled units, then rounding and laying out those texts. Pattern
 * formatting splits a pattern into up to three sections, measures each with analyse, picks one by
 * sign and by whether the value rounds to zero, and render walks that section's text placing
 * digits, separators and literal characters. Report formatting scans a printf-like format for its
 * first n, f or g specifier and puts formatSpecifier's padded text in its place. The public
 * functions differ only in where the digits and separators come from, and the double ones answer
 * NAN, INF or -INF before any digits are made.
 */
#include "presentation/NumberFormat.h"

#include <cmath>
#include <optional>

namespace
{

// A decimal value held as digit texts, so rounding happens on decimal digits and never on
// binary fractions.
struct Digits {
    bool negative = false;
    QString whole; // no leading zeros; empty for a zero whole part
    // May end in zeros; render trims them down to the section's minimum.
    QString fraction;

    // The sign is ignored; an empty whole part with an empty or all-zero fraction counts as zero.
    bool isZero() const
    {
        if (!whole.isEmpty())
            return false;
        for (const QChar c : fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

struct Separators {
    QString group, point;
};

Separators separatorsOf(const QLocale& locale)
{
    return {locale.groupSeparator(), locale.decimalPoint()};
}

void stripLeadingZeros(QString& digits)
{
    qsizetype n = 0;
    while (n < digits.size() && digits.at(n) == QLatin1Char('0'))
        ++n;
    digits.remove(0, n);
}

// value = mantissa[0].mantissa[1..] x 10^exponent
Digits fromMantissa(bool negative, const QString& mantissa, int exponent)
{
    Digits d;
    d.negative = negative;
    // point is how many mantissa digits stand before the decimal point: "123" with exponent 1
    // gives point 2, whole "12", fraction "3"; exponent -3 gives point -2 and fraction "00123",
    // that is 0.00123.
    const int point = exponent + 1;
    if (point <= 0) {
        d.fraction = QString(-point, QLatin1Char('0')) + mantissa;
    } else if (point >= mantissa.size()) {
        // Exponent 4 with "123" gives point 5 and whole "12300".
        d.whole = mantissa + QString(point - mantissa.size(), QLatin1Char('0'));
    } else {
        d.whole = mantissa.left(point);
        d.fraction = mantissa.mid(point);
    }
    stripLeadingZeros(d.whole);
    // A zero never keeps a sign.
    if (d.isZero())
        d.negative = false;
    return d;
}

// Fifteen significant digits, as much as a double reliably carries; this also turns 1.005
// into the 1.005 its writer meant, which then rounds up.
Digits fromDouble(double value)
{
    // The 'e' form with 14 decimals leaves one digit before the point and fourteen after, so the
    // mantissa always has fifteen digits; the exponent text such as "+00" parses with its sign.
    const QString text = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    mantissa.remove(QLatin1Char('.'));
    return fromMantissa(value < 0, mantissa, text.mid(e + 1).toInt());
}

Digits fromUnits(qint64 units, int scale)
{
    // The magnitude is taken in unsigned arithmetic, so the smallest qint64 does not overflow.
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    const QString digits = QString::number(magnitude);
    // The point falls scale digits from the right: units 12345 with scale 2 gives exponent 2, that
    // is 123.45; units 5 with scale 3 gives 0.005.
    return fromMantissa(units < 0, digits, int(digits.size()) - 1 - scale);
}

// The first `keep` digits, rounded half away from zero on the rest; one digit longer when the
// rounding carries out of the first digit.
QString roundDigits(const QString& digits, qsizetype keep)
{
    QString result = digits.left(keep);
    // Only the first dropped digit decides: "1249" kept to 2 gives "12", "1250" gives "13".
    if (digits.size() > keep && digits.at(keep) >= QLatin1Char('5')) {
        qsizetype i = result.size() - 1;
        // Carries through nines: "999" kept to 2 turns both nines to zeros and prepends a 1,
        // giving "100", one digit longer.
        while (i >= 0 && result.at(i) == QLatin1Char('9'))
            result[i--] = QLatin1Char('0');
        if (i < 0)
            result.prepend(QLatin1Char('1'));
        else
            result[i] = QChar(result.at(i).unicode() + 1);
    }
    // Pads with zeros when the digits run short and never truncates, so a carried digit survives.
    return result.leftJustified(keep, QLatin1Char('0'));
}

Digits rounded(const Digits& d, int decimals)
{
    // The carry lengthens the whole part because the fraction is cut from the right: 9.96 at one
    // decimal gives "100", whole "10", fraction "0"; 0.5 at none keeps nothing, and the dropped 5
    // carries into "1".
    const QString all = roundDigits(d.whole + d.fraction, d.whole.size() + decimals);
    Digits r;
    r.whole = all.left(all.size() - decimals);
    r.fraction = all.right(decimals);
    stripLeadingZeros(r.whole);
    // A value rounding to zero loses its sign, so -0.004 at two decimals cannot show as negative.
    r.negative = d.negative && !r.isZero();
    return r;
}

QString grouped(const QString& whole, const QString& group)
{
    QString out;
    for (qsizetype p = 0; p < whole.size(); ++p) {
        out += whole.at(p);
        const qsizetype remaining = whole.size() - 1 - p;
        // A separator follows each digit that leaves a multiple of three digits to its right:
        // "1234567" becomes 1,234,567.
        if (remaining > 0 && remaining % 3 == 0)
            out += group;
    }
    return out;
}

// ---- patterns ----

struct Section {
    QString text;
    int wholePlaceholders = 0;
    int minWhole = 0;
    int minFraction = 0;
    int maxFraction = 0;
    bool thousands = false;
};

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

QStringList splitSections(const QString& pattern)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections += QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section analyse(const QString& text)
{
    Section s;
    s.text = text;
    QChar quote;
    bool afterPoint = false;
    int firstZero = -1;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (afterPoint) {
                ++s.maxFraction;
                // minFraction ends at the last '0': "0.0#0#" gives minFraction 3 and maxFraction
                // 4.
                if (c == QLatin1Char('0'))
                    s.minFraction = s.maxFraction;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = s.wholePlaceholders;
                ++s.wholePlaceholders;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        }
    }
    // Whole digits from the first '0' on are always shown: "#,##0" has four placeholders with the
    // zero at index 3, so minWhole is 1 and zero shows as "0".
    s.minWhole = firstZero < 0 ? 0 : s.wholePlaceholders - firstZero;
    return s;
}

QString render(const Section& s, const Digits& value, const Separators& sep)
{
    QString whole = value.whole;
    if (whole.size() < s.minWhole)
        whole = whole.rightJustified(s.minWhole, QLatin1Char('0'));
    QString fraction = value.fraction;
    // Trailing zeros go down to minFraction: "0.0#" shows 2.50 as "2.5" and 2.00 as "2.0".
    while (fraction.size() > s.minFraction && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    const auto emitWhole = [&](qsizetype from, qsizetype to) {
        for (qsizetype p = from; p < to; ++p) {
            out += whole.at(p);
            const qsizetype remaining = whole.size() - 1 - p;
            if (s.thousands && remaining > 0 && remaining % 3 == 0)
                out += sep.group;
        }
    };
    // extra counts whole digits beyond the placeholders; when negative, the leading placeholders
    // fall before the digits and print nothing. With "#,##0" and 1234567, extra is 3: the first
    // placeholder writes "1,23" and its own "4", and the output ends as "1,234,567".
    const qsizetype extra = whole.size() - s.wholePlaceholders;
    int wholeSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : s.text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c) && !afterPoint) {
            // Digits beyond the placeholders all go out at the first one.
            if (wholeSeen == 0 && extra > 0)
                emitWhole(0, extra);
            const qsizetype p = extra + wholeSeen;
            if (p >= 0)
                emitWhole(p, p + 1);
            ++wholeSeen;
        } else if (isPlaceholder(c)) {
            if (fractionSeen < fraction.size())
                out += fraction.at(fractionSeen);
            ++fractionSeen;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            // A section without whole placeholders still shows its whole digits, at the point.
            if (s.wholePlaceholders == 0)
                emitWhole(0, whole.size());
            afterPoint = true;
            // The point appears only when fraction digits remain after trimming: "0.##" shows 3 as
            // "3".
            if (!fraction.isEmpty())
                out += sep.point;
        } else if (c != QLatin1Char(',')) {
            out += c;
        }
    }
    return out;
}

// Shortest text with at most `precision` significant digits; exponent form when the value is
// too large for that many digits or smaller than 0.00001.
QString general(const Digits& d, int precision, const QString& point)
{
    const QString all = d.whole + d.fraction;
    qsizetype first = 0;
    while (first < all.size() && all.at(first) == QLatin1Char('0'))
        ++first;
    if (first == all.size())
        return QStringLiteral("0");
    // The power of ten of the first significant digit: 0.00123 has an empty whole part and first
    // 2, giving -3.
    qsizetype exponent = d.whole.size() - 1 - first;
    QString significant = roundDigits(all.mid(first), precision);
    // A carry adds a digit: 9.99 at precision 2 rounds to "100", so the exponent becomes 1 and one
    // zero is dropped, giving "10".
    if (significant.size() > precision) {
        ++exponent;
        significant.chop(1);
    }
    while (significant.endsWith(QLatin1Char('0')))
        significant.chop(1);

    QString out = d.negative ? QStringLiteral("-") : QString();
    // Plain form only while the whole part fits in precision digits and the value is at least
    // 1E-5: 123456 at precision 5 comes out as 1.2346E5.
    if (exponent + 1 <= precision && exponent >= -5) {
        QString whole, fraction;
        if (exponent >= 0) {
            whole = significant.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
            fraction = significant.mid(exponent + 1);
        } else {
            whole = QStringLiteral("0");
            // 0.00123 has exponent -3, so two zeros precede the significant digits.
            fraction = QString(-exponent - 1, QLatin1Char('0')) + significant;
        }
        out += whole;
        if (!fraction.isEmpty())
            out += point + fraction;
    } else {
        out += significant.at(0);
        if (significant.size() > 1)
            out += point + significant.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return out;
}

QString formatPattern(const QString& pattern, const Digits& value, const Separators& sep)
{
    if (pattern.isEmpty())
        return general(value, 15, sep.point);
    const QStringList texts = splitSections(pattern);
    const Section positive = analyse(texts.at(0));
    std::optional<Section> negative, zero;
    // An empty second or third section counts as absent: "0;;-" has no negative section and "-"
    // for zero.
    if (texts.size() > 1 && !texts.at(1).isEmpty())
        negative = analyse(texts.at(1));
    if (texts.size() > 2 && !texts.at(2).isEmpty())
        zero = analyse(texts.at(2));

    // The section is chosen by the unrounded sign, and rounding to its decimals then decides the
    // zero case: -0.004 with "0.00;(0.00)" rounds to zero and, with no zero section, renders
    // through the positive one as "0.00".
    const Section& chosen = value.negative && negative ? *negative : positive;
    const Digits r = rounded(value, chosen.maxFraction);
    if (r.isZero()) {
        // The zero section rounds the value to its own decimals.
        if (zero)
            return render(*zero, rounded(value, zero->maxFraction), sep);
        return render(positive, rounded(value, positive.maxFraction), sep);
    }
    // Without a negative section the positive layout is used with a '-' in front.
    if (r.negative && !negative)
        return QLatin1Char('-') + render(positive, r, sep);
    return render(chosen, r, sep);
}

std::optional<QString> nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return std::nullopt;
}

// ---- report formats ----

QString formatSpecifier(QChar type, int precision, const Digits& value, const Separators& sep)
{
    if (type == QLatin1Char('g'))
        return general(value, precision <= 0 || precision > 15 ? 15 : precision, sep.point);
    // Without a precision, n and f show two decimals.
    const int decimals = precision < 0 ? 2 : precision;
    const Digits r = rounded(value, decimals);
    // An empty whole part shows as "0", so 0.5 at two decimals reads "0.50".
    QString whole = r.whole.isEmpty() ? QStringLiteral("0") : r.whole;
    if (type == QLatin1Char('n'))
        whole = grouped(whole, sep.group);
    QString out = r.negative ? QLatin1Char('-') + whole : whole;
    if (decimals > 0)
        out += sep.point + r.fraction;
    return out;
}

// Only the first valid specifier is replaced; a '%' not followed by a recognised form is copied
// along with what follows it, while "%%" becomes "%" everywhere, even after the specifier.
QString formatReport(const QString& format, const Digits& value, const Separators& sep)
{
    QString out;
    bool done = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size() &&
            format.at(i + 1) == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || done) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        const bool left = j < format.size() && format.at(j) == QLatin1Char('-');
        if (left)
            ++j;
        int width = 0;
        while (j < format.size() && format.at(j).isDigit())
            width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format.at(j).isDigit())
                precision = precision * 10 + format.at(j++).digitValue();
        }
        // The type letter ignores case, so "%N" works like "%n".
        const QChar type = j < format.size() ? format.at(j).toLower() : QChar();
        if (type != QLatin1Char('n') && type != QLatin1Char('f') && type != QLatin1Char('g')) {
            out += c;
            continue;
        }
        const QString text = formatSpecifier(type, precision, value, sep);
        // Pads with spaces on the left unless '-' asked for the right; longer text is never cut.
        out += left ? text.leftJustified(width) : text.rightJustified(width);
        // The loop's increment then steps past the type letter.
        i = j;
        done = true;
    }
    return out;
}

} // namespace

QString formatFloat(const QString& pattern, double value, const QLocale& locale)
{
    if (const auto text = nonFinite(value))
        return *text;
    return formatPattern(pattern, fromDouble(value), separatorsOf(locale));
}

QString formatDecimal(const QString& pattern, qint64 units, int scale, const QLocale& locale)
{
    return formatPattern(pattern, fromUnits(units, scale), separatorsOf(locale));
}

QString formatuang(double value)
{
    if (const auto text = nonFinite(value))
        return *text;
    // The separators are fixed: '.' groups and ',' would be the point, but rounding to no decimals
    // leaves the fraction empty, so the point is never written.
    return formatPattern(QStringLiteral("#,#0.;(#,#0.);0"), fromDouble(value),
                         {QStringLiteral("."), QStringLiteral(",")});
}

QString formatReportNumber(const QString& format, double value, const QLocale& locale)
{
    if (const auto text = nonFinite(value))
        return *text;
    return formatReport(format, fromDouble(value), separatorsOf(locale));
}

QString formatReportDecimal(const QString& format, qint64 units, int scale, const QLocale& locale)
{
    return formatReport(format, fromUnits(units, scale), separatorsOf(locale));
}
