// The access log: what each routine writes into acemod, which tables it
// leaves open, and its answer when the table is held or the reason cancelled.
#include "platform/gui/boxscript.h"
#include "platform/os/clock.h"
#include "platform/table/engine.h"
#include "platform/table/table_error.h"
#include "access_log/acemod.h"
#include "session/sessao.h"
#include "support/other_station.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vz::access_log {
namespace {

using table::OpenMode;

// One ACEMOD row, with trailing blanks cut from the character fields and the date as its dtos
// text, so that whole rows compare with ==.
struct Logged {
    std::string user, date, time, module, source, reason;
    bool operator==(const Logged&) const = default;
};

// Lets gtest print a Logged in failure messages as its six fields joined by "|".
void PrintTo(const Logged& l, std::ostream* out)
{
    *out << l.user << '|' << l.date << '|' << l.time << '|' << l.module << '|' << l.source << '|' << l.reason;
}

class AcemodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with an empty ACEMOD in a fresh temporary folder, which is also the
        // working folder through here_.
        table::create(folder_.file("ACEMOD.DBF"), {{"NOMUSU", 'C', 20, 0},
                                                    {"DATUSU", 'D', 8, 0},
                                                    {"HORUSU", 'C', 8, 0},
                                                    {"MODULO", 'C', 30, 0},
                                                    {"FONTES", 'C', 10, 0},
                                                    {"MOTIVO", 'C', 40, 0}});
        session::Sessao::USUARIO.set(QStringLiteral("JOÃO"));
        // The fixed clock makes the logged date and time predictable: 20261214 and 09:05:07.
        os::clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    }
    void TearDown() override
    {
        // Restores the real clock so that later tests do not keep the fixed time.
        table::closeAll();
        os::clock::useRealTime();
    }

    // Every record of the log, read through a fresh open.
    std::vector<Logged> logged() const
    {
        // Closes every table before the read and again after it, so reading the log leaves no work
        // area behind for later assertions.
        table::closeAll();
        table::WorkArea* a = table::use(folder_.file("ACEMOD.DBF"), "check", OpenMode::Shared);
        std::vector<Logged> rows;
        const auto text = [a](const char* field) {
            std::string s = a->get(field).bytes();
            // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole string is erased.
            return s.erase(s.find_last_not_of(' ') + 1);
        };
        for (a->goTop(); !a->eof(); a->skip())
            rows.push_back({text("NOMUSU"), a->get("DATUSU").date().dtos(), text("HORUSU"), text("MODULO"),
                            text("FONTES"), text("MOTIVO")});
        table::closeAll();
        return rows;
    }

    test::TempFolder folder_;
    test::ScopedWorkingFolder here_{folder_.path()};
    gui::BoxScript boxes_;
};

// "JOÃO" in the table's code page.
const std::string kUser = "JO\xC3O";

TEST_F(AcemodTest, AcemodLogsAndClosesEveryTable)
{
    table::create(folder_.file("OTHER.DBF"), {{"X", 'C', 1, 0}});
    // An exclusive default and an open table in area 1 let the test check that ACEMOD clears both.
    table::setExclusive(true);
    table::select(1);
    ASSERT_TRUE(table::use(folder_.file("OTHER.DBF"), "other", OpenMode::Exclusive, false));

    EXPECT_EQ(ACEMOD(QStringLiteral("Cadastro")), true);
    EXPECT_EQ(table::area("other"), nullptr);
    EXPECT_EQ(table::area("ace"), nullptr);
    EXPECT_FALSE(table::exclusiveDefault());
    EXPECT_EQ(logged(), (std::vector<Logged>{{kUser, "20261214", "09:05:07", "Cadastro", "", ""}}));
}

TEST_F(AcemodTest, AcemodAnswersNothingWhileAnotherStationHoldsTheLog)
{
    {
        // While another station holds the log exclusively, ACEMOD must answer nullopt with no
        // message box and write no record.
        test::OtherStation other(folder_.file("ACEMOD.DBF"), OpenMode::Exclusive);
        ASSERT_TRUE(other.granted());
        EXPECT_EQ(ACEMOD(QStringLiteral("Cadastro")), std::nullopt);
        other.release();
    }
    // These are checked after the release, so the log is read without contention.
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(logged().empty());
}

// A table that does not exist is an error of the installation, not a busy table.
TEST_F(AcemodTest, AcemodWithoutTheTableIsAnError)
{
    std::filesystem::remove(folder_.file("ACEMOD.DBF"));
    EXPECT_THROW(ACEMOD(QStringLiteral("Cadastro")), table::TableError);
}

TEST_F(AcemodTest, Acemod2AndAcemod3WriteIntoTheOpenLog)
{
    ASSERT_TRUE(table::use(folder_.file("ACEMOD.DBF"), "ace", OpenMode::Shared));
    ACEMOD2(QStringLiteral("Contas"));
    // Scripts the reason boxes: the first ACEMOD3 gets Ok with this reason and answers true; the
    // second gets Cancel, answers nullopt and logs nothing.
    boxes_.ok(QStringLiteral("lançado em dobro")).cancel();
    EXPECT_EQ(ACEMOD3(QStringLiteral("Lançamentos")), true);
    EXPECT_EQ(ACEMOD3(QStringLiteral("Histórico")), std::nullopt);

    const gui::ShownBox ask{gui::BoxKind::Get, QStringLiteral("Digite:"), QStringLiteral("Motivo da Exclusão")};
    // Both calls asked for the reason with the same Get box, the cancelled one included.
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{ask, ask}));
    // ACEMOD2 leaves FONTES and MOTIVO blank, while ACEMOD3 fills them with EXCLUIR and the typed
    // reason.
    EXPECT_EQ(logged(), (std::vector<Logged>{
                            {kUser, "20261214", "09:05:07", "Contas", "", ""},
                            {kUser, "20261214", "09:05:07", "Lan\xE7" "amentos", "EXCLUIR", "lan\xE7" "ado em dobro"},
                        }));
}

// Neither opens the log: without it they write nothing and ask nothing more.
TEST_F(AcemodTest, Acemod2AndAcemod3WithoutTheLogWriteNothing)
{
    // With no log open, ACEMOD3 still answers true after the scripted reason.
    ACEMOD2(QStringLiteral("Contas"));
    boxes_.ok(QStringLiteral("motivo"));
    EXPECT_EQ(ACEMOD3(QStringLiteral("Contas")), true);
    EXPECT_TRUE(logged().empty());
}

} // namespace
} // namespace vz::access_log
