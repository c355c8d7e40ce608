#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;
struct ReportStyle;

// The font a style's text is set in, `pointSize` points on the device that paints it. The
// layouts name Arial; fontconfig gives its metric twin Liberation Sans (fonts-liberation2).
QFont reportFont(const ReportStyle& style, double pointSize);

// `font` narrowed just enough for `text` to fit `width` (in the device's units) on one
// line, down to four fifths of its width; otherwise `font` itself. A face standing in for a
// missing one is wider than the one the layouts were drawn with, and a title narrowed a
// little reads better than one cut off.
QFont fittedReportFont(const QFont& font, const QString& text, double width,
                       const QPaintDevice* device);
