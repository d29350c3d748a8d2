#pragma once
// The current record's change not yet written, with the keys its orders hold
// for it as indexed (the committed keys): a write compares the record's keys
// with them to find the orders whose key changes. Rules kept here: the
// committed keys are captured before the first change of a record and kept
// until the write; an exclusive append is pending (neither the record nor its
// keys written) until its write, which removes no old key; the table counts
// as modified from its first write until its header is written; a change
// whose write failed is given up, never written later (a close would write
// it behind its caller's back), and the record goes back to its bytes before
// the change, or is marked deleted when it is a blank record appended here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::table {

class PendingRecord {
public:
    bool dirty() const { return dirty_; }
    // An exclusive append whose record and keys are not written yet.
    bool appending() const { return appending_; }

    // Whether the committed keys must be captured now: before the first
    // change of a record, or when they are not known.
    bool needsKeys() const { return !keysKnown_; }
    void captureKeys(std::vector<std::string> keys)
    {
        committedKeys_ = std::move(keys);
        keysKnown_ = true;
    }
    // The record was read again or the orders changed: its keys as indexed
    // are captured afresh before a change.
    void forgetKeys() { keysKnown_ = false; }
    // A change of the record starts (the keys are captured first when
    // nothing is pending, and its bytes kept) or is made.
    void beginChange(const std::string& record)
    {
        if (dirty_)
            return;
        keysKnown_ = false;
        before_ = record;
    }
    void changed() { dirty_ = true; }

    // For the write: the orders whose key changes to newKeys, and the keys
    // to remove (none for a pending append).
    std::vector<bool> changedOrders(const std::vector<std::string>& newKeys) const;
    const std::vector<std::string>& oldKeys() const;
    // The record and its keys are written.
    void written(std::vector<std::string> newKeys);
    // A blank record was appended as recno with its keys: written already
    // (shared use) or pending until the next write (exclusive use).
    void appended(std::uint32_t recno, const std::string& blank, const std::vector<std::string>& blankKeys,
                  bool pending);

    // The write of record recno failed: the change is given up. What the
    // record goes back to: its bytes before the change, marked deleted when
    // it is the blank record appended here; std::nullopt for an exclusive
    // append, whose record goes from the file.
    std::optional<std::string> giveUp(std::uint32_t recno);

    bool modified() const { return modified_; }
    // Notes a write of the table; true at its first one since the header
    // was written.
    bool noteWrite();
    void headerWritten() { modified_ = false; }

private:
    bool dirty_ = false;
    bool appending_ = false;
    bool keysKnown_ = false;
    std::vector<std::string> committedKeys_;
    std::string before_;             // the record's bytes before the change
    std::uint32_t appendedRecno_ = 0; // a blank record appended here, not written since
    bool modified_ = false;
};

} // namespace vz::table
