#pragma once

#include "data/ControlRecords.h"

#include <span>

// Which INFO slot of a user row (type 2) holds which field of the user record: the one table
// the reads and writes of the record go by.
namespace ControlRecords
{

inline constexpr char kNikSlot[] = "INFO1";

// The NIK first, then the slots the profile editor writes, in the order it writes them.
inline constexpr ProfileSlot kUserSlots[] = {
    {kNikSlot, &UserRecord::nik},     {"INFO5", &UserRecord::print},
    {"INFO9", &UserRecord::name},     {"INFO10", &UserRecord::online},
    {"INFO11", &UserRecord::admin},   {"INFO12", &UserRecord::itemToBuy},
    {"INFO13", &UserRecord::sales1},  {"INFO14", &UserRecord::sales2},
    {"INFO15", &UserRecord::dept1},   {"INFO16", &UserRecord::dept2},
    {"INFO17", &UserRecord::dept3},   {"INFO18", &UserRecord::price},
    {"INFO19", &UserRecord::oldStock}};

// The NIK is the key the editor finds a user by; it never rewrites it.
inline constexpr std::span<const ProfileSlot> kWrittenSlots = std::span(kUserSlots).subspan<1>();

} // namespace ControlRecords
