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
    appendedRecno_ = 0;
}

void PendingRecord::appended(std::uint32_t recno, const std::string& blank, const std::vector<std::string>& blankKeys,
                             bool pending)
{
    before_ = blank;
    appendedRecno_ = recno;
    appending_ = pending;
    committedKeys_ = blankKeys;
    keysKnown_ = true;
    dirty_ = pending;
}

std::optional<std::string> PendingRecord::giveUp(std::uint32_t recno)
{
    const bool withdrawn = appending_;
    dirty_ = false;
    appending_ = false;
    keysKnown_ = false; // the index files may hold either keys: a write marked them for a rebuild
    if (withdrawn)
        return std::nullopt;
    // Blank still: no other station wrote into it while its lock was let go.
    if (recno == appendedRecno_ && before_ == std::string(before_.size(), ' '))
        before_[0] = '*';
    return before_;
}

bool PendingRecord::noteWrite()
{
    if (modified_)
        return false;
    modified_ = true;
    return true;
}

} // namespace vz::table
