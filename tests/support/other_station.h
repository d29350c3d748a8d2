#pragma once
// Another station on the same tables: a forked process that opens a table
// with its own handles, so its opens and locks are another process's. Header
// only: the support libraries stay below the table engine.
#include "platform/table/engine.h"
#include "support/holding_child.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace vz::test {

// Opens `path` (shared or exclusively), runs `hold` on it when given (a record
// or file lock) and keeps all of it until the object dies. granted() tells
// whether the open, and `hold`, succeeded.
class OtherStation : public HoldingChild {
public:
    using Hold = std::function<bool(table::WorkArea&)>;

    OtherStation(const std::filesystem::path& path, table::OpenMode mode, const Hold& hold = {})
        : HoldingChild([&] {
              table::WorkArea* area = table::use(path, "HOLDER", mode);
              return area && (!hold || hold(*area));
          })
    {
    }

    // A hold that locks one record.
    static Hold recordLock(std::uint32_t recno)
    {
        return [recno](table::WorkArea& area) {
            area.goTo(recno);
            return area.rlock();
        };
    }
};

} // namespace vz::test
