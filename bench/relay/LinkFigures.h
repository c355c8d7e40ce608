#pragma once

#include <QString>

// One benchmark figure measured at one round-trip time, beside its reference's, in seconds.
struct LinkTiming {
    double roundTripMs = 0;
    double figure = 0;
    double reference = 0;
};

// Table rows for figures over a slow link. The round trips a figure costs are read from how
// much longer it takes than at no delay: (time - time at round trip 0) / round trip, for
// the program and its reference alike. Rows are Markdown, ready for bench/README.md.
QString linkTableHeader(const QString& caseColumn);
QString linkTableRow(const QString& caseName, const LinkTiming& atZero, const LinkTiming& timing);
