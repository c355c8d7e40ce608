/*
 * Picks the grid font and widens header sections to fit their titles.
 */
#include "platform/GridFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

namespace
{
constexpr double kDesignPointSize = 8;
} // namespace

QFont gridFont()
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    if (!QFontDatabase::hasFamily(font.family()))
        font = QApplication::font();
    font.setPointSizeF(kDesignPointSize);
    return font;
}

int fittedSectionWidth(const QHeaderView& header, int section, int designed)
{
    // Without a model there is no title to measure.
    if (!header.model())
        return designed;
    const QString title = header.model()->headerData(section, header.orientation()).toString();
    QFont font = header.font();
    // A highlighted title is set in bold.
    if (header.highlightSections())
        font.setBold(true);
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    // Never narrower than designed: a 60 px title with a 4 px margin needs 68, so a designed 50
    // becomes 68 and a designed 80 stays 80.
    return qMax(designed, QFontMetrics(font).horizontalAdvance(title) + 2 * margin);
}
