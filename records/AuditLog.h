#pragma once

#include <QVariant>

class FbQuery;

// The ERP's audit log of a company database (AUDITXML).
namespace AuditLog
{

// When the newest entry was written: how current a copy of the database is. Opens `reader`
// on its connection; null when the log is empty.
QVariant newestEntryTime(FbQuery& reader);

} // namespace AuditLog
