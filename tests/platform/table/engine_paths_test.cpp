// A table and its index spelled in different cases are still one table with
// its structural index: other stations see the folder without case, so they
// lock with the index's ranges, and so must we.
#include "dbf_test_helper.h"

#include "platform/io/lock.h"
#include "platform/table/dbf_lock_layout.h"
#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"
#include "platform/text/ascii_case.h"
#include "support/other_station.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace vz::table {
namespace {

namespace fs = std::filesystem;

struct Spelling {
    const char* table;
    const char* index;
};

void PrintTo(const Spelling& spelling, std::ostream* out) { *out << spelling.table << " + " << spelling.index; }

const Spelling kSpellings[] = {
    {"LivCaixa.dbf", "LIVCAIXA.CDX"},
    {"livcaixa.DBF", "LivCaixa.cdx"},
    {"LIVCAIXA.DBF", "livcaixa.Cdx"},
    {"LIVCAIXA.dbf", "LIVCAIXA.CDX"},
};

// Record n's lock as a station that found the structural index takes it.
io::LockRange recordLock(std::uint32_t recno)
{
    return DbfLockLayout(true, 0, 0).record(recno);
}

// One attempt at a lock range on a handle of its own on the file.
bool lockOnOwnHandle(const fs::path& file, io::LockRange range)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool granted = io::tryLockRange(fd, range);
    ::close(fd); // an open-file-description lock ends with its handle
    return granted;
}

class OddCase : public ::testing::TestWithParam<Spelling> {
protected:
    void SetUp() override
    {
        {
            create(folder.file("LIVCAIXA.DBF"), test::cashBookFields());
            WorkArea* a = use(folder.file("LIVCAIXA.DBF"), "SETUP", OpenMode::Exclusive);
            ASSERT_NE(a, nullptr);
            for (int i = 1; i <= 6; ++i) {
                ASSERT_TRUE(a->append());
                a->put("CODICON", Value("00" + std::to_string(i)));
            }
            a->ordCreate({}, "livcai4", "codicon");
            closeAll();
        }
        fs::rename(folder.file("LIVCAIXA.DBF"), folder.file(GetParam().table));
        fs::rename(folder.file("LIVCAIXA.CDX"), folder.file(GetParam().index));
        table = folder.file(GetParam().table);
    }
    void TearDown() override { closeAll(); }

    int indexFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            count += text::equalsIgnoringCase(entry.path().extension().string(), ".cdx");
        return count;
    }

    test::TempFolder folder;
    fs::path table;
};

TEST_P(OddCase, TheIndexIsTheTablesOwn)
{
    EXPECT_EQ(structuralIndexPath(table), folder.file(GetParam().index));
    EXPECT_EQ(resolveTablePath(folder.file("LIVCAIXA")), table);
    WorkArea* a = use(table, "BOOK", OpenMode::Exclusive);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->orders().size(), 1u);
    // A new structural tag joins the existing file instead of starting another.
    a->ordCreate({}, "livcai1", "dtos(datamov)");
    closeAll();
    EXPECT_EQ(indexFiles(), 1);
    EXPECT_EQ(test::readDbfHeader(table).flags & 0x01, 0x01u);
    a = use(table, "BOOK", OpenMode::Shared);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->orders().size(), 2u);
}

TEST_P(OddCase, ARecordLockedElsewhereIsRefusedHere)
{
    // Another engine holds record 5 the way it locks a table with its index
    // (the child keeps its handle, and so the lock, until it is let go).
    test::HoldingChild other([path = table] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return fd >= 0 && io::tryLockRange(fd, recordLock(5));
    });
    ASSERT_TRUE(other.granted());
    WorkArea* a = use(table, "BOOK", OpenMode::Shared);
    ASSERT_NE(a, nullptr);
    a->goTo(5);
    EXPECT_FALSE(a->rlock());
    a->goTo(4);
    EXPECT_TRUE(a->rlock());
}

TEST_P(OddCase, ARecordLockedHereIsRefusedElsewhere)
{
    test::OtherStation station(table, OpenMode::Shared, test::OtherStation::recordLock(5));
    ASSERT_TRUE(station.granted());
    EXPECT_FALSE(lockOnOwnHandle(table, recordLock(5)));
    EXPECT_TRUE(lockOnOwnHandle(table, recordLock(4)));
}

INSTANTIATE_TEST_SUITE_P(Spellings, OddCase, ::testing::ValuesIn(kSpellings),
                         [](const ::testing::TestParamInfo<Spelling>& info) {
                             std::string name = std::string(info.param.table) + "_" + info.param.index;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace vz::table
