/*
 * Keeps the pending move of a close or restore in a journal of two fixed-length text slots written
 * in turn, and reads back the newest slot whose checksum holds. record formats a PendingMove and
 * its RunTally into one slot, with dates as Julian numbers and amounts as cents, and writes it
 * where its sequence number points. read, and the first record of a run, pick the whole slot with
 * the higher sequence. finish removes the file, so the file's existence alone tells read that a
 * run stopped.
 */
#include "data/period_journal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace vz::data {

// If stat fails, the result is the zero identity {0, 0}.
FileIdentity fileIdentity(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

RunTally RunTally::of(Run run, const text::Date& until)
{
    RunTally tally;
    tally.run = run;
    tally.until = until;
    return tally;
}

PendingMove pendingMove(PendingMove::Kind kind, std::uint32_t bookRecord, std::uint32_t backupRecord,
                        std::uint32_t bookCount, const FileIdentity& book, const RunTally& tally)
{
    PendingMove move;
    move.kind = kind;
    move.bookRecord = bookRecord;
    move.backupRecord = backupRecord;
    move.bookCount = bookCount;
    move.book = book;
    move.tally = tally;
    return move;
}

// reached keeps the latest date seen: entries dated 05/03 and then 02/03 leave it at 05/03.
// balance adds the amount with the sign it is given.
void RunTally::count(const text::Date& date, const text::Decimal& signedAmount)
{
    ++moved;
    balance += signedAmount;
    reached = std::max(reached, date);
}

namespace {

// The journal holds two slots of a fixed length, written in turn, each with
// its sequence number and a checksum: a write cut short spoils only the slot
// it went to, and the other still names the move before it.
constexpr std::size_t kSlotLength = 200;
// The fields of a slot, in their order: the sequence, the move, the tally,
// the carried-balance entry; then the checksum of the text before it.
constexpr const char* kSlotFormat = "%20llu %c %10u %10u %10u %20llu %20llu %c %8lld %10u %20lld %8lld %8lld %20lld";
// Its trailing space skips the blank after the last field, so %n leaves `used` at the hex
// checksum. The sum then covers exactly the text record summed.
constexpr const char* kReadFormat = "%llu %c %u %u %u %llu %llu %c %lld %u %lld %lld %lld %lld %n";
constexpr int kSlotFields = 14;

std::uint64_t checksum(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

struct Slot {
    unsigned long long sequence = 0;
    PendingMove move;
};

// The slot at `offset` of the journal's text, when whole and its own.
std::optional<Slot> readSlot(const std::string& text, std::size_t offset)
{
    // A file shorter than offset + 200 bytes has no whole slot there, so an empty or unreadable
    // journal yields none.
    if (text.size() < offset + kSlotLength)
        return std::nullopt;
    const std::string slot = text.substr(offset, kSlotLength);
    Slot read;
    char kind = 0;
    char run = 0;
    unsigned records[3] = {};
    unsigned long long identity[2] = {};
    unsigned moved = 0;
    long long until = 0, balance = 0, reached = 0, carriedDate = 0, carriedAmount = 0;
    int used = 0;
    unsigned long long sum = 0;
    if (std::sscanf(slot.c_str(), kReadFormat, &read.sequence, &kind, &records[0], &records[1], &records[2],
                    &identity[0], &identity[1], &run, &until, &moved, &balance, &reached, &carriedDate,
                    &carriedAmount, &used)
            != kSlotFields
        || std::sscanf(slot.c_str() + used, "%llx", &sum) != 1
        || sum != checksum(std::string_view(slot).substr(0, static_cast<std::size_t>(used))))
        return std::nullopt;
    // Only the letters that the Kind and Run enums name are cast to them.
    if ((kind != 'N' && kind != 'C' && kind != 'R' && kind != 'S') || (run != 'U' && run != 'C' && run != 'R'))
        return std::nullopt;
    PendingMove& move = read.move;
    move.kind = static_cast<PendingMove::Kind>(kind);
    move.bookRecord = records[0];
    move.backupRecord = records[1];
    move.bookCount = records[2];
    move.book = {identity[0], identity[1]};
    move.tally = RunTally::of(static_cast<RunTally::Run>(run), text::Date::fromJulian(until));
    move.tally.moved = moved;
    move.tally.balance = text::Decimal::fromCents(balance);
    move.tally.reached = text::Date::fromJulian(reached);
    move.carriedDate = text::Date::fromJulian(carriedDate);
    move.carriedAmount = text::Decimal::fromCents(carriedAmount);
    return read;
}

// The latest whole slot of the journal.
std::optional<Slot> latestSlot(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Slot> latest;
    // Both offsets, 0 and 200, are read, and the higher sequence wins.
    for (std::size_t offset = 0; offset < 2 * kSlotLength; offset += kSlotLength) {
        std::optional<Slot> slot = readSlot(text, offset);
        if (slot && (!latest || slot->sequence > latest->sequence))
            latest = std::move(slot);
    }
    return latest;
}

} // namespace

std::optional<PendingMove> MoveJournal::read() const
{
    if (!std::filesystem::exists(path_))
        return std::nullopt;
    // A journal cut short or unreadable still says a run was stopped.
    const std::optional<Slot> slot = latestSlot(path_);
    return slot ? slot->move : PendingMove();
}

void MoveJournal::record(const PendingMove& move)
{
    // The first call of a run opens the journal, or creates it. On an existing journal, sequence_
    // continues from the newest whole slot, so the next write goes to the other slot and leaves
    // that one readable.
    if (!file_) {
        const bool existed = std::filesystem::exists(path_);
        file_ = existed ? io::FileHandle::open(path_) : io::FileHandle::create(path_);
        if (existed)
            if (const std::optional<Slot> slot = latestSlot(path_))
                sequence_ = slot->sequence;
    }
    ++sequence_;
    char line[kSlotLength + 1];
    const RunTally& tally = move.tally;
    const int length = std::snprintf(
        line, sizeof line, kSlotFormat, static_cast<unsigned long long>(sequence_), static_cast<char>(move.kind),
        move.bookRecord, move.backupRecord, move.bookCount, static_cast<unsigned long long>(move.book.device),
        static_cast<unsigned long long>(move.book.inode), static_cast<char>(tally.run),
        static_cast<long long>(tally.until.julian()), tally.moved, static_cast<long long>(tally.balance.cents()),
        static_cast<long long>(tally.reached.julian()), static_cast<long long>(move.carriedDate.julian()),
        static_cast<long long>(move.carriedAmount.cents()));
    std::string slot(line, static_cast<std::size_t>(length));
    slot += ' ';
    char sum[24];
    // The 16-digit hex sum covers the fields and the blank after them. Padding with spaces to 199
    // bytes, plus the newline, makes each slot exactly kSlotLength long.
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(checksum(slot)));
    slot += sum;
    slot.resize(kSlotLength - 1, ' ');
    slot += '\n';
    // Odd sequences are written at offset 200 and even ones at 0: sequence 8 overwrites the slot
    // of 6 and leaves 7 intact while 8 is written.
    file_->writeAt((sequence_ % 2) * kSlotLength, slot.data(), slot.size());
}

void MoveJournal::finish()
{
    // The handle is closed before the file is removed.
    file_.reset();
    io::removeFile(path_);
}

} // namespace vz::data
