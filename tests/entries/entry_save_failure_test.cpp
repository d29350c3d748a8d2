// The entry form's Ok on a failing disk: each file call of the save and of
// the close after it fails in turn, with every fault. The operator is told
// either that the entry is in (the save returns) or that it failed (the
// error); after the error and the close the book holds no trace of it, no
// blank line either, so that typing it again does not double it.
#include "book_helper.h"
#include "entries/book.h"
#include "entries/entry_save.h"
#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "support/disk_failures.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace vz::entries::test {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTyped = 4321; // the amount of the entry typed in the form

// The live entries of the book with the typed amount, and the blank ones.
struct BookTrace {
    int typed = 0;
    int blank = 0;
};

BookTrace traceOf()
{
    table::WorkArea* area = table::use(CompanyBook::bookPath(), "READING", table::OpenMode::Shared);
    BookTrace trace;
    for (std::uint32_t r = 1; r <= area->lastRec(); ++r) {
        area->goTo(r);
        if (area->deleted())
            continue;
        trace.typed += area->get("VALORMO").decimal().cents() == kTyped;
        trace.blank += area->get("DATAMOV").date().isEmpty() && area->get("VALORMO").decimal().isZero();
    }
    table::closeArea("READING");
    return trace;
}

class EntrySaveOnAFailingDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        CompanyBook::addEntries({{"20240110", "E", 1050, "001", "001", "NOTA 12", "CLIENTE A"},
                                 {"20240111", "S", 2000, "001", "001", "NOTA 13", "CLIENTE B"}});
        for (const char* ext : {".DBF", ".CDX"})
            fs::copy_file(fs::path(CompanyBook::bookPath()).replace_extension(ext), saved.path() / ("LIVCAIXA" + std::string(ext)));
    }

    // The book as it was before the run, its tables open as the movement
    // screen opens them.
    void restore()
    {
        table::closeAll();
        for (const char* ext : {".DBF", ".CDX"})
            fs::copy_file(saved.path() / ("LIVCAIXA" + std::string(ext)), fs::path(CompanyBook::bookPath()).replace_extension(ext),
                          fs::copy_options::overwrite_existing);
        ASSERT_TRUE(openBookTables());
    }

    static EntryValues typed()
    {
        EntryValues v = includeValues(day("20240301"));
        v.codihis = "001";
        v.codicon = "001";
        v.histor1 = "COMPRA";
        v.valormo = text::Decimal::fromCents(kTyped);
        return v;
    }

    CompanyBook book;
    vz::test::TempFolder saved;
    gui::BoxScript boxes;
};

TEST_F(EntrySaveOnAFailingDisk, TheEntryIsInOnceAndToldSoOrNotInAtAll)
{
    struct Save {
        const char* name;
        std::function<bool()> ok; // the form's Ok
        int typedBefore;          // entries with the typed amount before it
    };
    const Save saves[] = {
        {"include", [] { return appendEntry(typed()); }, 0},
        {"alter", [] { return alterEntry(2, typed()); }, 0},
    };
    for (const Save& save : saves) {
        for (const io::DiskFault& fault : io::diskFaults()) {
            SCOPED_TRACE(std::string(save.name) + ": " + fault.name);
            restore();
            const long calls = vz::test::callsOf(fault, [&] {
                EXPECT_TRUE(save.ok());
                table::closeAll();
            });
            ASSERT_GT(calls, 0);
            for (long nth = 0; nth < calls; ++nth) {
                SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
                restore();
                bool toldIn = false;
                const std::optional<io::FileError> error = vz::test::errorOf(
                    fault, nth,
                    [&] {
                        toldIn = save.ok();
                        table::closeAll();
                    },
                    [] { table::closeAll(); });
                EXPECT_TRUE(error || vz::test::mayPassUnseen(fault)) << "the failure was not reported";
                const BookTrace trace = traceOf();
                const int expected = toldIn ? 1 : save.typedBefore;
                EXPECT_EQ(trace.typed, expected) << (toldIn ? "told it is in" : "in the book after the error")
                                                 << (error ? std::string(": ") + error->what() : std::string());
                EXPECT_EQ(trace.blank, 0) << "a blank line is left in the book";
            }
        }
    }
}

} // namespace
} // namespace vz::entries::test
