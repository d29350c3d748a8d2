#include "platform/table/pending_record.h"

namespace vz::table {

std::vector<bool> PendingRecord::changedOrders(const std::vector<std::string>& newKeys) const
{
    std::vector<bool> changed(newKeys.size());
    for (std::size_t i = 0; i < newKeys.size(); ++i)
        changed[i] = appending_ || committedKeys_[i] != newKeys[i];
    return changed;
}

const std::vector<std::string>& PendingRecord::oldKeys() const
{
    static const std::vector<std::string> none;
    return appending_ ? none : committedKeys_;
}

void PendingRecord::written(std::vector<std::string> newKeys)
{
    committedKeys_ = std::move(newKeys);
    appending_ = false;
    dirty_ = false;
}

void PendingRecord::appended(const std::vector<std::string>& blankKeys, bool pending)
{
    appending_ = pending;
    committedKeys_ = blankKeys;
    keysKnown_ = true;
    dirty_ = pending;
}

bool PendingRecord::noteWrite()
{
    if (modified_)
        return false;
    modified_ = true;
    return true;
}

} // namespace vz::table
