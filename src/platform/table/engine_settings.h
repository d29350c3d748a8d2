#pragma once
// The engine-wide settings and the engine's failure flag, read by the work
// areas as they move and write.

namespace vz::table {

// The engine's failure flag: true after an open or append another process refused.
bool netErr();
void setNetErr(bool value);

// Opens in exclusive mode when no mode is given to use().
void setExclusive(bool exclusive);
bool exclusiveDefault();
// Hides deleted records from navigation, seeks, filters, browses and copies.
void setDeletedHidden(bool hidden);
bool deletedHidden();

} // namespace vz::table
