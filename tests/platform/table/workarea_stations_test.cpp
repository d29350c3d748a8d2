// Stations that take turns under a lock of their own: each one finds the
// highest code through a tag, seeks the next code, appends it and commits, so
// every turn must see the keys the turns before it committed in other
// processes.
#include "dbf_test_helper.h"

#include "platform/io/lock.h"
#include "platform/table/engine.h"
#include "support/stations.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

namespace vz::table {
namespace {

constexpr int kStations = 4;
constexpr int kTurns = 60;
// Below every range the engine locks, on the table file itself.
constexpr io::LockRange kTurnLock{0x3FFFFFFF, 1};

const Structure kFields = {{"CODE", 'C', 5, 0}, {"NAME", 'C', 30, 0}};

std::string codeText(int n)
{
    std::string text = std::to_string(n);
    return std::string(5 - std::min<std::size_t>(5, text.size()), '0') + text;
}

// The stations' own lock, below the engine's ranges, waited for: a station
// sleeps until the one before it ends its turn, however long the turn takes.
class TurnLock {
public:
    explicit TurnLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = static_cast<off_t>(kTurnLock.start);
        range.l_len = static_cast<off_t>(kTurnLock.length);
        int rc;
        do
            rc = ::fcntl(fd_, F_OFD_SETLKW, &range);
        while (rc != 0 && errno == EINTR);
        held_ = rc == 0;
    }
    ~TurnLock()
    {
        if (held_)
            io::unlockRange(fd_, kTurnLock);
        if (fd_ >= 0)
            ::close(fd_);
    }
    TurnLock(const TurnLock&) = delete;
    TurnLock& operator=(const TurnLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// One station's turns; the codes it stored, or "dup" where its seek found the
// code it was about to store (another station's, missed by the walk), or
// "fail" when something was refused.
std::string stationTurns(const std::filesystem::path& table, const std::filesystem::path& lockFile, int station)
{
    std::string codes;
    WorkArea* area = use(table, "STATION", OpenMode::Shared);
    if (!area)
        return "fail";
    for (int turn = 0; turn < kTurns; ++turn) {
        const TurnLock lock(lockFile);
        if (!lock.held())
            return codes + "fail";
        area->ordSetFocus("CODE");
        area->goBottom();
        const int next = area->eof() ? 1 : std::stoi(area->get("CODE").bytes()) + 1;
        const std::string code = codeText(next);
        if (area->seek(Value(code)))
            return codes + "dup";
        if (!area->append())
            return codes + "fail";
        area->put("CODE", Value(code));
        area->put("NAME", Value("STATION " + std::to_string(station)));
        area->commit();
        codes += code + ' ';
    }
    return codes;
}

TEST(WorkAreaStations, TurnsUnderAPrivateLockSeeEveryCommittedKey)
{
    test::TempFolder folder;
    const auto table = folder.file("CODES.DBF");
    const auto lockFile = table;
    create(table, kFields);
    {
        WorkArea* a = use(table, "SETUP", OpenMode::Exclusive);
        ASSERT_TRUE(a->append());
        a->put("CODE", Value(codeText(1)));
        closeAll();
        a = use(table, "SETUP", OpenMode::Exclusive);
        a->pack();
        a->ordCreate({}, "CODE", "code");
        a->ordCreate({}, "NAME", "upper(name)+code");
        closeAll();
        a = use(table, "SETUP", OpenMode::Shared);
        ASSERT_TRUE(a->append());
        a->put("CODE", Value(codeText(2)));
        a->commit();
        closeAll();
    }

    const std::vector<std::string> lines = test::runStations(kStations, [&](int station) {
        try {
            return stationTurns(table, lockFile, station);
        } catch (const std::exception& e) {
            return std::string("fail ") + e.what();
        }
    });

    std::multiset<std::string> stored;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find("dup"), std::string::npos) << "station " << i << " missed a committed key: " << line;
        EXPECT_EQ(line.find("fail"), std::string::npos) << "station " << i << ": " << line;
        for (std::size_t at = 0; at + 5 <= line.size(); at += 6)
            stored.insert(line.substr(at, 5));
    }
    EXPECT_EQ(stored.size(), std::size_t(kStations * kTurns));
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size()) << "a code stored twice";

    // The table and both tags agree: codes 1 to the last, once each.
    WorkArea* a = use(table, "CHECK", OpenMode::Shared);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->lastRec(), std::uint32_t(kStations * kTurns + 2));
    for (const char* tag : {"CODE", "NAME"}) {
        a->ordSetFocus(tag);
        std::set<std::string> walked;
        int count = 0;
        for (a->goTop(); !a->eof(); a->skip(), ++count)
            walked.insert(a->get("CODE").bytes());
        EXPECT_EQ(count, kStations * kTurns + 2) << tag;
        EXPECT_EQ(walked.size(), std::size_t(count)) << tag;
    }
    closeAll();
}

} // namespace
} // namespace vz::table
