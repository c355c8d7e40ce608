#pragma once

#include <QFont>

class QHeaderView;

// The font of the data grids. Their column widths were drawn for an 8 pt Windows dialog
// face; DejaVu Sans Condensed (fonts-dejavu-extra) at that size sets every title within
// them, where the wider default sans face cuts several. Without that face the application's
// font stands in at the same size, and the grids widen a column as far as its title needs.
QFont gridFont();

// The width of a header section: `designed` (already scaled to the window), or wider as
// far as the section's title needs to show whole between the style's margins.
int fittedSectionWidth(const QHeaderView& header, int section, int designed);
