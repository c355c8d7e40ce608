/*
 * Builds a style's font at a given point size and, for text wider than its box, a copy narrowed by
 * horizontal stretch, unless it would fall below 80 per cent.
 */
#include "report/ReportFont.h"

#include "report/ReportStyle.h"

#include <QFontMetricsF>
#include <cmath>

namespace
{
constexpr int kNarrowestStretch = 80; // per cent of the face's own width
} // namespace

QFont reportFont(const ReportStyle& style, double pointSize)
{
    QFont font(style.fontFamily);
    font.setPointSizeF(pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QFont fittedReportFont(const QFont& font, const QString& text, double width,
                       const QPaintDevice* device)
{
    const double natural = QFontMetricsF(font, device).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return font;
    // Example: text of 125 mm in 100 mm gives floor(80) = 80, which is kept; 130 mm gives 76, so
    // the font stays unchanged.
    const int stretch = int(std::floor(100 * width / natural));
    if (stretch < kNarrowestStretch)
        return font;
    QFont narrowed = font;
    narrowed.setStretch(stretch);
    return narrowed;
}
