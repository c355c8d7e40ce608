/*
 * Builds the SQL text and does the reads and writes the program runs on its rows of EXTENDEDDET.
 * Reads go through slot(), which takes a named column of the query's current row. User records are
 * read and written through the slot table of UserRecordSlots.h, and the NIK slot is used only when
 * reading. Writes first make the query writable by EXTENDEDDETID, then edit, set fields and post,
 * so each one changes the current row by its key.
 */
#include "data/ControlRecords.h"

#include "data/DateRules.h"
#include "data/FbConnection.h"
#include "data/FbQuery.h"
#include "data/SqlText.h"
#include "data/UserRecordSlots.h"

namespace ControlRecords
{

namespace
{
const QString kOnlineSelect =
    QStringLiteral("select EXTENDEDDETID, INFO1, INFO6, INFO7, INFO8, INFO9 from EXTENDEDDET");
const QString kOnlineCondition = QStringLiteral("where INFO6='Online' ");
const QString kOnlineOrder = QStringLiteral("order by EXTENDEDDETID asc");

// Empty at end of data or for a column the query lacks, so a record read from a query with no row
// has every field empty instead of failing.
QString slot(const FbQuery& query, const char* name)
{
    if (query.eof() || query.fieldIndex(QLatin1String(name)) < 0)
        return {};
    return query.field(QLatin1String(name)).toString();
}
} // namespace

QString applicationRecordSql()
{
    return QStringLiteral(
        "select * from EXTENDEDDET where EXTENDEDTYPEID=3 and INFO1='VADIDUDIRARA' ");
}

ApplicationRecord readApplicationRecord(const FbQuery& query)
{
    // Brace order follows ApplicationRecord's fields; INFO7 is not read.
    return {slot(query, "INFO2"), slot(query, "INFO3"), slot(query, "INFO4"),
            slot(query, "INFO5"), slot(query, "INFO6"), slot(query, "INFO8")};
}

QString userByNikSql()
{
    // Cast so that a typed NIK longer than the column compares instead of overflowing.
    return QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=2 and "
                          "INFO1=cast(:NIK as varchar(%1))")
        .arg(kLongestNik);
}

UserRecord readUser(const FbQuery& query)
{
    UserRecord u;
    // One pointer-to-member assignment per table entry, so a slot added to kUserSlots is read with
    // no change here.
    for (const ProfileSlot& s : kUserSlots)
        u.*s.field = slot(query, s.column);
    return u;
}

UserRights rightsOf(const UserRecord& user)
{
    UserRights r;
    r.print = UserRights::granted(user.print);
    r.onlineList = UserRights::granted(user.online);
    r.admin = UserRights::granted(user.admin);
    r.itemToBuy = UserRights::granted(user.itemToBuy);
    r.price = UserRights::granted(user.price);
    r.oldStock = UserRights::granted(user.oldStock);
    // The other rights come from UserRights::granted on the slot text; the sales right only needs
    // a first sales slot that is not empty.
    r.sales = !user.sales1.isEmpty();
    return r;
}

SalesScope salesScopeOf(const UserRecord& user)
{
    return {user.sales1, user.sales2, user.dept1, user.dept2, user.dept3};
}

QString onlineUsersSql()
{
    return kOnlineSelect + QLatin1Char('\n') + kOnlineCondition;
}

QString onlineListSql()
{
    // onlineUsersSql has no order; the list adds ordering by key.
    return onlineUsersSql() + QLatin1Char('\n') + kOnlineOrder;
}

QString onlineListSql(const QString& date)
{
    // The date is quoted by sqlQuoted and compared as text with INFO8.
    return kOnlineSelect + QLatin1Char('\n') + QStringLiteral("where INFO6='Online' and INFO8=") +
           sqlQuoted(date) + QLatin1Char('\n') + kOnlineOrder;
}

QString memberName(const FbQuery& query)
{
    return slot(query, "INFO2");
}

void makeWritable(FbQuery& query)
{
    query.setUpdateTarget(QStringLiteral("EXTENDEDDET"), QStringLiteral("EXTENDEDDETID"));
}

QString usersSql()
{
    return QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=2");
}

QString nikOf(const FbQuery& query)
{
    return slot(query, kNikSlot);
}

bool locateUser(FbQuery& query, const QString& nik)
{
    return query.locate(QLatin1String(kNikSlot), nik);
}

const QList<ProfileSlot>& profileSlots()
{
    // Built once from kWrittenSlots, which leaves out the NIK slot, so the editor never rewrites
    // the key.
    static const QList<ProfileSlot> written(kWrittenSlots.begin(), kWrittenSlots.end());
    return written;
}

int writeProfile(FbQuery& query, const UserRecord& profile)
{
    // The update target must be set before edit() so that post() writes the row by EXTENDEDDETID.
    makeWritable(query);
    query.edit();
    for (const ProfileSlot& s : profileSlots())
        query.setField(QLatin1String(s.column), profile.*s.field);
    return query.post();
}

int deleteCurrentRow(FbQuery& query)
{
    // The key is read from the current row and bound as KEYVALUE; the returned value is
    // execute()'s result.
    return query.connection()->execute(
        QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = :KEYVALUE"),
        {{QStringLiteral("KEYVALUE"), query.field(QStringLiteral("EXTENDEDDETID"))}});
}

QString slotWidthsSql()
{
    // Reads the database's own system tables; trim removes the padding of the stored names, and
    // only columns with a character length are kept.
    return QStringLiteral(
        "select trim(r.RDB$FIELD_NAME) as SLOT, f.RDB$CHARACTER_LENGTH as WIDTH "
        "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "where r.RDB$RELATION_NAME = 'EXTENDEDDET' and f.RDB$CHARACTER_LENGTH is not null");
}

QHash<QString, int> readSlotWidths(FbQuery& query)
{
    QHash<QString, int> widths;
    // Reads from the current row to the end; a repeated column name keeps the last width.
    for (; !query.eof(); query.next())
        widths.insert(query.field(QStringLiteral("SLOT")).toString(),
                      query.field(QStringLiteral("WIDTH")).toInt());
    return widths;
}

void stampStatus(FbQuery& query, const QString& status, const QDateTime& now)
{
    makeWritable(query);
    query.edit();
    query.setField(QStringLiteral("INFO7"), now.time().toString(QLatin1String(kTimeFormat)));
    query.setField(QStringLiteral("INFO8"), shortDate(now.date()));
    query.setField(QStringLiteral("INFO6"), status);
    // Unlike writeProfile, the result of post() is not returned.
    query.post();
}

} // namespace ControlRecords
