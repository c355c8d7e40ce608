#pragma once

#include "records/LoginState.h"
#include "records/UserRights.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class FbQuery;

// The program's own rows in the ERP extension table EXTENDEDDET: which INFO slot holds
// what, for the user and application records. No other code names a slot.
//
// Reads run on `reader`, a query on the control database that the caller keeps: its
// statement is replaced and the rows read stay in it. Writes run on the reader's connection,
// each one statement with bound values in a short read-write transaction of its own.
// Database errors are thrown as DbError.
namespace ControlRecords
{

constexpr int kUserType = 2;
constexpr int kApplicationType = 3;
constexpr int kSalesTeamType = 8;

struct ApplicationRecord {
    QString suffixKrt;   // INFO2
    QString suffixSoka;  // INFO3
    QString suffixKw;    // INFO4
    QString version;     // INFO5
    QString periodStart; // INFO6, dd/MM/yyyy
    QString updaterDate; // INFO8, dd/MM/yyyy with an optional time
};

// A user row; the slot table below says which slot holds each field.
struct UserRecord {
    QString nik;
    QString print;
    QString name;
    QString online;
    QString admin;
    QString itemToBuy;
    QString sales1;
    QString sales2;
    QString dept1;
    QString dept2;
    QString dept3;
    QString price;
    QString oldStock;
};

// The application record; every slot reads empty when there is no such row.
ApplicationRecord applicationRecord(FbQuery& reader);
// The statement and its row, for programs that read the record on a query of their own.
QString applicationRecordSql();
ApplicationRecord readApplicationRecord(const FbQuery& query);

// The longest NIK the login field takes, and the shortest one a login looks up.
constexpr int kLongestNik = 255;
constexpr int kShortestNik = 6;

// The user record of a NIK as the login looks it up; the NIK compares exactly (case and
// blanks count).
std::optional<UserRecord> findUser(FbQuery& reader, const QString& nik);
// The login's statement (the NIK bound as parameter NIK) and its current row.
QString userByNikSql();
UserRecord readUser(const FbQuery& query);
// What the user's slots grant, and whose sales the user sees.
UserRights rightsOf(const UserRecord& user);
SalesScope salesScopeOf(const UserRecord& user);

// The status words of the stamp.
enum class Status { Online, Disconnected };
// Stamps one row: INFO7 the time, INFO8 the date, INFO6 the status word, in this order, by
// the row's key. Online stamps the user record the login finds; Disconnected the first row
// marked online (of any record type) whose INFO1 is exactly the NIK. Returns the rows
// written: 0 when there is no such row.
int stampStatus(FbQuery& reader, const QString& nik, Status status, const QDateTime& now);

// Opens the online list on `list`, in key order: every row marked online, or those stamped
// online on a date ("dd/MM/yyyy"). The rows stay in the query for a grid.
void openOnlineList(FbQuery& list);
void openOnlineList(FbQuery& list, const QString& date);

// The salesman name of the current row of a sales-team statement; empty when there is none.
QString memberName(const FbQuery& query);

// The profile editor's users: every user record, in table order.
QStringList userNiks(FbQuery& reader);
// The first user record whose NIK is exactly the text, among every user record.
std::optional<UserRecord> findListedUser(FbQuery& reader, const QString& nik);

// A slot of a user row and the field of the record it holds.
struct ProfileSlot {
    const char* column;
    QString UserRecord::*field;
};
// The slots the profile editor writes, in the order it writes them.
const QList<ProfileSlot>& profileSlots();

// Writes the profile slots of the first user record with the profile's NIK; the NIK and the
// status slots stay. Empty when no user record has the NIK; otherwise the rows written (0
// when the row went between the read and the write).
std::optional<int> saveProfile(FbQuery& reader, const UserRecord& profile);
// Deletes the first user record with the NIK, as saveProfile finds it; the same result.
std::optional<int> deleteUser(FbQuery& reader, const QString& nik);

// The declared width in characters of each text column of EXTENDEDDET, by column name, as
// the database describes its own table.
QHash<QString, int> slotWidths(FbQuery& reader);

} // namespace ControlRecords
