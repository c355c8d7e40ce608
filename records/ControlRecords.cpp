#include "records/ControlRecords.h"

#include "firebird/DbError.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/SqlText.h"
#include "records/ControlRecordRows.h"
#include "records/DateRules.h"

#include <QRandomGenerator>
#include <QThread>

namespace ControlRecords
{

namespace
{
const QString kOnlineSelect =
    QStringLiteral("select EXTENDEDDETID, INFO1, INFO6, INFO7, INFO8, INFO9 from EXTENDEDDET");
const QString kOnlineCondition = QStringLiteral("where INFO6='Online' ");
const QString kOnlineOrder = QStringLiteral("order by EXTENDEDDETID asc");
const QString kKey = QStringLiteral("EXTENDEDDETID");
const QString kNikSlot = QStringLiteral("INFO1");

QString usersSql()
{
    return QStringLiteral("select * from EXTENDEDDET where EXTENDEDTYPEID=2");
}

void openUserByNik(FbQuery& reader, const QString& nik)
{
    reader.setSql(userByNikSql());
    reader.setParam(QStringLiteral("NIK"), nik);
    reader.open();
}

// Moves to the first row whose NIK is exactly the text (the database's own comparison
// ignores trailing blanks).
bool locateNik(FbQuery& reader, const QString& nik)
{
    return reader.locate(kNikSlot, nik);
}

// Slot names with their new texts, in the order they are set.
using SlotTexts = QList<std::pair<QString, QString>>;

// A write by key on the reader's connection. Another workstation writing the same row at the
// same moment makes the server refuse the later one with an update conflict; the write is
// whole and by key, so it is simply made again once the other has committed. The wait before
// each new attempt is random and grows, so that two workstations saving in a loop do not meet
// again and again in step.
int executeByKey(FbQuery& reader, const QString& sql, const QVariantMap& values)
{
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            return reader.connection()->execute(sql, values);
        } catch (const DbError& e) {
            if (!e.conflict() || attempt == kAttempts)
                throw;
        }
        QThread::msleep(QRandomGenerator::global()->bounded(2, 12) * attempt);
    }
}

// One statement on the reader's connection that sets slots of the current row by its key.
int writeSlots(FbQuery& reader, const SlotTexts& texts)
{
    QStringList sets;
    QVariantMap values;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        sets << QStringLiteral("%1 = :P%2").arg(texts[i].first).arg(i);
        values.insert(QStringLiteral("P%1").arg(i), texts[i].second);
    }
    values.insert(QStringLiteral("KEYVALUE"), reader.field(kKey));
    return executeByKey(reader,
                        QStringLiteral("update EXTENDEDDET set %1 where EXTENDEDDETID = :KEYVALUE")
                            .arg(sets.join(QStringLiteral(", "))),
                        values);
}
} // namespace

QString applicationRecordSql()
{
    return QStringLiteral(
        "select * from EXTENDEDDET where EXTENDEDTYPEID=3 and INFO1='VADIDUDIRARA' ");
}

ApplicationRecord readApplicationRecord(const FbQuery& query)
{
    return {slotText(query, "INFO2"), slotText(query, "INFO3"), slotText(query, "INFO4"),
            slotText(query, "INFO5"), slotText(query, "INFO6"), slotText(query, "INFO8")};
}

ApplicationRecord applicationRecord(FbQuery& reader)
{
    reader.setSql(applicationRecordSql());
    reader.open();
    return readApplicationRecord(reader);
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
    u.nik = slotText(query, "INFO1");
    // Every other field is one the profile editor writes.
    for (const ProfileSlot& s : profileSlots())
        u.*s.field = slotText(query, s.column);
    return u;
}

std::optional<UserRecord> findUser(FbQuery& reader, const QString& nik)
{
    openUserByNik(reader, nik);
    if (!locateNik(reader, nik))
        return std::nullopt;
    return readUser(reader);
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
    r.sales = !user.sales1.isEmpty();
    return r;
}

SalesScope salesScopeOf(const UserRecord& user)
{
    return {user.sales1, user.sales2, user.dept1, user.dept2, user.dept3};
}

int stampStatus(FbQuery& reader, const QString& nik, Status status, const QDateTime& now)
{
    if (status == Status::Online) {
        openUserByNik(reader, nik);
    } else {
        reader.setSql(kOnlineSelect + QLatin1Char('\n') + kOnlineCondition);
        reader.open();
    }
    if (!locateNik(reader, nik))
        return 0;
    const QString word =
        status == Status::Online ? QStringLiteral("Online") : QStringLiteral("Disconnected");
    return writeSlots(reader,
                      {{QStringLiteral("INFO7"), now.time().toString(QLatin1String(kTimeFormat))},
                       {QStringLiteral("INFO8"), shortDate(now.date())},
                       {QStringLiteral("INFO6"), word}});
}

void openOnlineList(FbQuery& list)
{
    list.setSql(kOnlineSelect + QLatin1Char('\n') + kOnlineCondition + QLatin1Char('\n') +
                kOnlineOrder);
    list.open();
}

void openOnlineList(FbQuery& list, const QString& date)
{
    list.setSql(kOnlineSelect + QLatin1Char('\n') +
                QStringLiteral("where INFO6='Online' and INFO8=") + sqlQuoted(date) +
                QLatin1Char('\n') + kOnlineOrder);
    list.open();
}

QStringList userNiks(FbQuery& reader)
{
    reader.setSql(usersSql());
    QStringList niks;
    for (reader.open(); !reader.eof(); reader.next())
        niks << slotText(reader, "INFO1");
    return niks;
}

std::optional<UserRecord> findListedUser(FbQuery& reader, const QString& nik)
{
    reader.setSql(usersSql());
    reader.open();
    if (!locateNik(reader, nik))
        return std::nullopt;
    return readUser(reader);
}

const QList<ProfileSlot>& profileSlots()
{
    static const QList<ProfileSlot> written{
        {"INFO5", &UserRecord::print},      {"INFO9", &UserRecord::name},
        {"INFO10", &UserRecord::online},    {"INFO11", &UserRecord::admin},
        {"INFO12", &UserRecord::itemToBuy}, {"INFO13", &UserRecord::sales1},
        {"INFO14", &UserRecord::sales2},    {"INFO15", &UserRecord::dept1},
        {"INFO16", &UserRecord::dept2},     {"INFO17", &UserRecord::dept3},
        {"INFO18", &UserRecord::price},     {"INFO19", &UserRecord::oldStock}};
    return written;
}

std::optional<int> saveProfile(FbQuery& reader, const UserRecord& profile)
{
    if (!findListedUser(reader, profile.nik))
        return std::nullopt;
    SlotTexts texts;
    for (const ProfileSlot& s : profileSlots())
        texts.append({QLatin1String(s.column), profile.*s.field});
    return writeSlots(reader, texts);
}

std::optional<int> deleteUser(FbQuery& reader, const QString& nik)
{
    if (!findListedUser(reader, nik))
        return std::nullopt;
    return executeByKey(reader,
                        QStringLiteral("delete from EXTENDEDDET where EXTENDEDDETID = :KEYVALUE"),
                        {{QStringLiteral("KEYVALUE"), reader.field(kKey)}});
}

QHash<QString, int> slotWidths(FbQuery& reader)
{
    reader.setSql(QStringLiteral(
        "select trim(r.RDB$FIELD_NAME) as SLOT, f.RDB$CHARACTER_LENGTH as WIDTH "
        "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "where r.RDB$RELATION_NAME = 'EXTENDEDDET' and f.RDB$CHARACTER_LENGTH is not null"));
    QHash<QString, int> widths;
    for (reader.open(); !reader.eof(); reader.next())
        widths.insert(reader.field(QStringLiteral("SLOT")).toString(),
                      reader.field(QStringLiteral("WIDTH")).toInt());
    return widths;
}

} // namespace ControlRecords
