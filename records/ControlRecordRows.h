#pragma once

#include "firebird/FbQuery.h"

namespace ControlRecords
{

// A slot of the current row as text; empty when there is no row or no such column.
inline QString slotText(const FbQuery& query, const char* name)
{
    if (!query.isActive() || query.eof() || query.fieldIndex(QLatin1String(name)) < 0)
        return {};
    return query.field(QLatin1String(name)).toString();
}

} // namespace ControlRecords
