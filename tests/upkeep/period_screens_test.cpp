// The period close, the restore and the character converter when the book is
// held exclusively by another station: the operator is told, the dialog never
// opens and nothing changes.
#include "period_helper.h"

#include "platform/gui/boxscript.h"
#include "platform/table/engine.h"
#include "support/case_name.h"
#include "support/other_station.h"
#include "upkeep/character_converter.h"
#include "upkeep/period_screens.h"

#include <functional>

namespace vz::upkeep::test {

using namespace vz::data;
using namespace vz::data::test;

namespace {

struct HeldCase {
    const char* name;
    std::function<void()> routine;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class BookHeldElsewhere : public PeriodTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(BookHeldElsewhere, OperatorIsToldAndNothingChanges)
{
    makeBook({entry("20240110", "E", "100.00", "E1"), entry("20240301", "S", "500.00", "S2")});
    const std::vector<Row> before = book();
    gui::BoxScript boxes; // a dialog opened would wait for keys never sent
    {
        vz::test::OtherStation station(bookFile(), table::OpenMode::Exclusive);
        ASSERT_TRUE(station.granted());

        GetParam().routine();
    }

    EXPECT_EQ(boxes.shown(), std::vector<gui::ShownBox>({{gui::BoxKind::Info,
                                                          QStringLiteral("Arquivo está em uso em modo exclusivo"),
                                                          QStringLiteral("Informação")}}));
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_EQ(book(), before);
    EXPECT_FALSE(std::filesystem::exists(backupFile()));
}

INSTANTIATE_TEST_SUITE_P(Routines, BookHeldElsewhere,
                         ::testing::Values(HeldCase{"Close", GERAPER1}, HeldCase{"Restore", RESTPER1},
                                           HeldCase{"Converter", [] { CONVCARA1(); }}),
                         vz::test::CaseName());

} // namespace
} // namespace vz::upkeep::test
