// Two processes on one index: a writer inserts while a reader walks and
// seeks; every read bracket sees a whole state of the writer, and the
// reader sees the new keys once the writer's change counter moved.
#include "cdx_support_helper.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz::table;
using namespace vz::table::test;

namespace {

// Number of keys the writer inserts, numbered 1 to kInserts.
constexpr std::uint32_t kInserts = 3000;

// The same fixed seed in both processes gives the same shuffled order, so the reader knows which
// keys any prefix of the writer's run contains.
std::vector<std::uint32_t> insertionOrder()
{
    std::vector<std::uint32_t> order(kInserts);
    for (std::uint32_t i = 0; i < kInserts; ++i)
        order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    return order;
}

// Inserts the keys one write at a time, pausing now and then so that a
// reader gets between the writes.
int writeAll(const std::filesystem::path& path, bool pause = false)
{
    try {
        auto cdx = CdxFile::open(path, OpenMode::Shared);
        cdx->setKeyType(0, KeyType::Numeric);
        int written = 0;
        for (auto n : insertionOrder()) {
            cdx->insertKey(0, {encodeNumberKey(n), n});
            // A 500-microsecond pause every 100 inserts.
            if (pause && ++written % 100 == 0)
                usleep(500);
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

TEST(CdxProcesses, AReaderSeesTheWritersKeysWholeAndInOrder)
{
    vz::test::TempFolder folder;
    const auto path = folder.file("P.CDX");
    // A fresh file with one empty numeric tag of key length 8, created before fork so both
    // processes open the same file.
    CdxFile::create(path, OpenMode::Shared)->buildTag({"N", "n", "", KeyType::Numeric, 8, false}, {});

    int start[2];
    // The pipe holds the writer back until the reader has opened its handle; the child exits with
    // 1 if it reads no byte.
    ASSERT_EQ(pipe(start), 0);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        char go;
        // _exit keeps the child from running gtest teardown and exit handlers.
        _exit(read(start[0], &go, 1) == 1 ? writeAll(path, true) : 1);
    }

    const auto order = insertionOrder();
    auto cdx = CdxFile::open(path, OpenMode::Shared);
    cdx->setKeyType(0, KeyType::Numeric);
    std::size_t seen = 0;
    int partialSnapshots = 0;
    ASSERT_EQ(write(start[1], "x", 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < kInserts && std::chrono::steady_clock::now() < deadline) {
        // Walk and seek happen inside one read bracket, so both see the same state of the writer.
        cdx->beginRead();
        const auto entries = walkTag(*cdx, 0);
        const auto probe = cdx->seek(0, encodeNumberKey(order[0]));
        cdx->endRead();
        // Counts snapshots strictly between empty and full, which show that the reads really
        // interleaved with the writes.
        if (!entries.empty() && entries.size() < kInserts)
            ++partialSnapshots;
        // A whole state: exactly the first entries.size() keys the writer inserted.
        ASSERT_GE(entries.size(), seen);
        // The snapshot must hold exactly the first entries.size() keys of the insertion order, no
        // more and no other.
        std::set<std::uint32_t> want(order.begin(), order.begin() + static_cast<long>(entries.size()));
        std::set<std::uint32_t> got;
        for (const auto& e : entries) {
            ASSERT_EQ(decodeNumberKey(e.key), e.recno);
            got.insert(e.recno);
        }
        ASSERT_EQ(got, want);
        // Keys equal their record numbers, so key order is record order.
        ASSERT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const KeyEntry& a, const KeyEntry& b) { return a.recno < b.recno; }));
        if (!entries.empty()) {
            // order[0] was inserted first, so it is present in any non-empty snapshot.
            ASSERT_EQ(probe, (KeyEntry{encodeNumberKey(order[0]), order[0]}));
        }
        seen = entries.size();
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(walkTag(*cdx, 0).size(), kInserts);
    EXPECT_GT(partialSnapshots, 1);
    close(start[0]);
    close(start[1]);
    EXPECT_TRUE(checkCdx(path, {{"N", KeyType::Numeric}}).ok());
}

TEST(CdxProcesses, AWriterKilledMidWayLeavesASoundOrADetectablyBrokenIndex)
{
    vz::test::TempFolder folder;
    const auto path = folder.file("K.CDX");
    int sound = 0, broken = 0;
    for (int round = 0; round < 12; ++round) {
        // Every round starts over with a fresh file holding one empty tag.
        CdxFile::create(path, OpenMode::Shared)->buildTag({"N", "n", "", KeyType::Numeric, 8, false}, {});
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            writeAll(path);
            _exit(0);
        }
        // The delay before the kill grows from 2 ms by 1.5 ms per round, so later rounds interrupt
        // the writer further into its inserts.
        usleep(static_cast<useconds_t>(2000 + 1500 * round));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        // The structural check runs before the open, so it sees the file exactly as the killed
        // writer left it.
        const auto report = checkCdx(path, {{"N", KeyType::Numeric}});
        try {
            // The two allowed outcomes: the open succeeds, and then the check passed and the keys
            // are a prefix of the insertion order; or it throws a Corrupt TableError, and then the
            // check failed too.
            auto cdx = CdxFile::open(path, OpenMode::Exclusive);
            cdx->setKeyType(0, KeyType::Numeric);
            // Opened: every page sound, and the keys a prefix of what the writer inserted.
            ASSERT_TRUE(report.ok()) << report.problems.front();
            const auto entries = walkTag(*cdx, 0);
            const auto order = insertionOrder();
            std::set<std::uint32_t> want(order.begin(), order.begin() + static_cast<long>(entries.size()));
            std::set<std::uint32_t> got;
            for (const auto& e : entries)
                got.insert(e.recno);
            EXPECT_EQ(got, want);
            ++sound;
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Kind::Corrupt);
            EXPECT_FALSE(report.ok());
            ++broken;
        }
    }
    // Any other exception fails the test, so each of the 12 rounds lands in one outcome or the
    // other.
    EXPECT_EQ(sound + broken, 12);
}

TEST(CdxProcesses, AnExclusiveOpenIsRefusedWhileAnotherProcessHoldsTheFile)
{
    vz::test::TempFolder folder;
    const auto path = folder.file("X.CDX");
    // Creates the file and drops the handle at once.
    CdxFile::create(path, OpenMode::Shared).reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        // The child holds a shared handle for two seconds.
        auto cdx = CdxFile::open(path, OpenMode::Shared);
        (void)!write(ready[1], "x", 1);
        sleep(2);
        _exit(0);
    }
    char byte;
    // Waits until the child holds its handle.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    try {
        CdxFile::open(path, OpenMode::Exclusive);
        ADD_FAILURE() << "exclusive open granted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Busy);
    }
    // Shared opens are still granted alongside the holder.
    EXPECT_NO_THROW(CdxFile::open(path, OpenMode::Shared));
    int status = 0;
    waitpid(holder, &status, 0);
    // After the holder has exited, an exclusive open succeeds.
    EXPECT_NO_THROW(CdxFile::open(path, OpenMode::Exclusive));
    close(ready[0]);
    close(ready[1]);
}

} // namespace
