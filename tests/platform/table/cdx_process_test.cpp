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
#include <sys/wait.h>
#include <unistd.h>

using namespace vz::table;
using namespace vz::table::test;

namespace {

constexpr std::uint32_t kInserts = 3000;

std::vector<std::uint32_t> insertionOrder()
{
    std::vector<std::uint32_t> order(kInserts);
    for (std::uint32_t i = 0; i < kInserts; ++i)
        order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    return order;
}

int writeAll(const std::filesystem::path& path)
{
    try {
        auto cdx = CdxFile::open(path, OpenMode::Shared);
        cdx->setKeyType(0, KeyType::Numeric);
        for (auto n : insertionOrder())
            cdx->insertKey(0, {encodeNumberKey(n), n});
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

TEST(CdxProcesses, AReaderSeesTheWritersKeysWholeAndInOrder)
{
    vz::test::TempFolder folder;
    const auto path = folder.file("P.CDX");
    CdxFile::create(path, OpenMode::Shared)->buildTag({"N", "n", "", KeyType::Numeric, 8, false}, {});

    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0)
        _exit(writeAll(path));

    const auto order = insertionOrder();
    auto cdx = CdxFile::open(path, OpenMode::Shared);
    cdx->setKeyType(0, KeyType::Numeric);
    std::size_t seen = 0;
    int snapshots = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < kInserts && std::chrono::steady_clock::now() < deadline) {
        cdx->beginRead();
        const auto entries = walkTag(*cdx, 0);
        const auto probe = cdx->seek(0, encodeNumberKey(order[0]));
        cdx->endRead();
        ++snapshots;
        // A whole state: exactly the first entries.size() keys the writer inserted.
        ASSERT_GE(entries.size(), seen);
        std::set<std::uint32_t> want(order.begin(), order.begin() + static_cast<long>(entries.size()));
        std::set<std::uint32_t> got;
        for (const auto& e : entries) {
            ASSERT_EQ(decodeNumberKey(e.key), e.recno);
            got.insert(e.recno);
        }
        ASSERT_EQ(got, want);
        ASSERT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const KeyEntry& a, const KeyEntry& b) { return a.recno < b.recno; }));
        if (!entries.empty()) {
            ASSERT_EQ(probe, (KeyEntry{encodeNumberKey(order[0]), order[0]}));
        }
        seen = entries.size();
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(walkTag(*cdx, 0).size(), kInserts);
    EXPECT_GT(snapshots, 1);
    EXPECT_TRUE(checkCdx(path, {{"N", KeyType::Numeric}}).ok());
}

TEST(CdxProcesses, AnExclusiveOpenIsRefusedWhileAnotherProcessHoldsTheFile)
{
    vz::test::TempFolder folder;
    const auto path = folder.file("X.CDX");
    CdxFile::create(path, OpenMode::Shared).reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        auto cdx = CdxFile::open(path, OpenMode::Shared);
        (void)!write(ready[1], "x", 1);
        sleep(2);
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    try {
        CdxFile::open(path, OpenMode::Exclusive);
        ADD_FAILURE() << "exclusive open granted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::Kind::Busy);
    }
    EXPECT_NO_THROW(CdxFile::open(path, OpenMode::Shared));
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_NO_THROW(CdxFile::open(path, OpenMode::Exclusive));
    close(ready[0]);
    close(ready[1]);
}

} // namespace
