#pragma once

#include "firebird/FbConnection.h"

#include <QDate>
#include <QStringList>
#include <array>

// Sales figures read straight from the company tables and formatted by hand, apart from the
// program's statements and formats, for tests to compare the sales window with.
namespace SalesTotals
{

// The databases of companies A, B and C.
using Companies = std::array<ConnectionParams, 3>;

// Invoiced less returns of the named salesmen with IDR sales in the period; with
// lastDivisionOnly, only the division that sorts last counts, as the team check reads it.
double achieved(const Companies& companies, const QStringList& names, QDate first, QDate last,
                bool lastDivisionOnly);

// Whole rupiah as the sales window shows them: half away from zero, dots between thousands,
// a negative amount in parentheses.
QString rupiah(double value);

} // namespace SalesTotals
