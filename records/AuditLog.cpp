/*
 * Reads the modification date of the audit log's highest-numbered entry, leaving that row open in
 * the caller's reader.
 */
#include "records/AuditLog.h"

#include "firebird/FbQuery.h"

namespace AuditLog
{

QVariant newestEntryTime(FbQuery& reader)
{
    reader.setSql(QStringLiteral(
        "SELECT first 1 r.AUDITID, r.MODIDATE FROM AUDITXML r order by r.AUDITID desc"));
    reader.open();
    return reader.field(QStringLiteral("MODIDATE"));
}

} // namespace AuditLog
