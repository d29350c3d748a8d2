// The lookups' table work: zero-filling, the check's seek and outcome, the
// record handed to the caller, and the list's searches.

#include "data/company_password.h"
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "registers/company_lookup.h"
#include "registers/account_lookup.h"
#include "registers/history_lookup.h"
#include "support/shared_registers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace vz::registers {
namespace {

using test::SharedRegisters;

// Holds what a lookup writes back to its caller: code and name are bound as variables, and the
// callback records the password flag. The optional stays empty when the callback is never called,
// which the account test relies on.
struct Buffers {
    QString code;
    QString name;
    std::optional<bool> password;

    LookupCaller caller()
    {
        return {gui::bindVar(code), gui::bindVar(name), nullptr, nullptr, [this](bool has) { password = has; }};
    }
};

// Companies 07 (with a stored password), 12 (without) and 15 (added deleted through the third
// argument) join the seed company 01. The fixture also adds account 010 and history 005.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"}, {"SENHAEM", "X"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "12"}, {"RASOEMP", "BETA SERVICOS"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "15"}, {"RASOEMP", "GAMA APAGADA"}}, true);
        SharedRegisters::add(data::CONTAS(), {{"CODICON", "010"}, {"NOMECON", "BANCO"}});
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "005"}, {"NOMEHIS", "AÇÚCAR"}});
        SharedRegisters::openAll();
    }

    SharedRegisters folder;
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
};

// The numeric value is read from the leading digits after any blanks and then zero-filled to the
// width. So "1 2" stops at the inner blank and gives 1 (001), letters give 0 (00), and "007" has
// the value 7, giving 07 at width 2.
TEST(ZeroFilled, TakesTheNumericValueWithLeadingZeros)
{
    struct Case {
        const char* typed;
        int width;
        const char* expected;
    };
    for (const Case& c : {Case{"7", 2, "07"}, Case{" 5", 2, "05"}, Case{"5 ", 2, "05"}, Case{"007", 2, "07"},
                          Case{"7", 3, "007"}, Case{"42", 3, "042"}, Case{"123", 3, "123"}, Case{"ab", 2, "00"},
                          Case{"1 2", 3, "001"}})
        EXPECT_EQ(zeroFilled(QString::fromLatin1(c.typed), c.width), QString::fromLatin1(c.expected))
            << c.typed << " in " << c.width;
}

TEST_F(LookupTest, TypedSevenFindsCompanySevenWithItsPassword)
{
    // The typed code carries a trailing blank, which checkTypedCode must drop before filling it to
    // 07.
    Buffers buffers{QStringLiteral("7 "), {}, {}};
    const LookupDef& def = companyLookup();
    // checkTypedCode rewrites the bound code to its zero-filled form as well as seeking it.
    ASSERT_TRUE(checkTypedCode(def, buffers.caller()));
    EXPECT_EQ(buffers.code, QStringLiteral("07"));
    takeCurrent(def, buffers.caller());
    EXPECT_EQ(buffers.code, QStringLiteral("07"));
    // The name comes back padded to the company name's width of 50.
    EXPECT_EQ(buffers.name, QStringLiteral("ALFA COMERCIO").leftJustified(50));
    EXPECT_EQ(buffers.password, true);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LookupTest, CompanyWithoutPasswordClearsTheFlag)
{
    // The flag starts true so the test can show that takeCurrent sets it back to false.
    Buffers buffers{QStringLiteral("12"), {}, true};
    ASSERT_TRUE(checkTypedCode(companyLookup(), buffers.caller()));
    takeCurrent(companyLookup(), buffers.caller());
    EXPECT_EQ(buffers.password, false);
}

// After a miss, the lookup switches to order 1 and leaves the first record by code current, which
// is the seed 01.
TEST_F(LookupTest, MissingCodeLeavesTheRegisterOnItsFirstRecordInCodeOrder)
{
    // 15 is there, but deleted: a deleted record's code is missing.
    for (const char* typed : {"3", "15"}) {
        Buffers buffers{QString::fromLatin1(typed), {}, {}};
        EXPECT_FALSE(checkTypedCode(companyLookup(), buffers.caller())) << typed;
        EXPECT_EQ(selectRegister(companyLookup()).ordNumber(), 1);
        EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("01"));
    }
}

TEST_F(LookupTest, AccountAndHistoryCodesAreThreeWide)
{
    Buffers account{QStringLiteral("10 "), {}, {}};
    ASSERT_TRUE(checkTypedCode(accountLookup(), account.caller()));
    takeCurrent(accountLookup(), account.caller());
    EXPECT_EQ(account.code, QStringLiteral("010"));
    EXPECT_EQ(account.name.trimmed(), QStringLiteral("BANCO"));
    // The account lookup never calls the password callback, so the optional stays empty.
    EXPECT_FALSE(account.password.has_value());

    Buffers history{QStringLiteral("5"), {}, {}};
    ASSERT_TRUE(checkTypedCode(historyLookup(), history.caller()));
    takeCurrent(historyLookup(), history.caller());
    EXPECT_EQ(history.code, QStringLiteral("005"));
    EXPECT_EQ(history.name.trimmed(), QStringLiteral("AÇÚCAR"));
}

// A blank code is neither filled nor found, whereas a typed "1" is filled even when the search
// misses.
TEST_F(LookupTest, BlankCodeIsNotFilled)
{
    Buffers buffers{QStringLiteral("   "), {}, {}};
    EXPECT_FALSE(checkTypedCode(accountLookup(), buffers.caller()));
    EXPECT_EQ(buffers.code, QStringLiteral("   "));
}

// With no records, takeCurrent overwrites the buffers with blanks: three for the code and forty
// for the name, replacing OLD.
TEST_F(LookupTest, EmptyRegisterGivesBlanks)
{
    table::closeAll();
    SharedRegisters::empty(data::CONTAS());
    SharedRegisters::open(data::CONTAS());
    Buffers buffers{QStringLiteral("1"), QStringLiteral("OLD"), {}};
    EXPECT_FALSE(checkTypedCode(accountLookup(), buffers.caller()));
    EXPECT_EQ(buffers.code, QStringLiteral("001")) << "filled even in an empty register";
    takeCurrent(accountLookup(), buffers.caller());
    EXPECT_EQ(buffers.code, QStringLiteral("   "));
    EXPECT_EQ(buffers.name, QString(40, QLatin1Char(' ')));
}

TEST_F(LookupTest, NameSearchInLowerCaseFindsTheUpperCaseName)
{
    // The search text is trimmed and matched regardless of case. A hit switches to order 2 (by
    // name) and sounds the two tones.
    ASSERT_TRUE(findByName(companyLookup(), QStringLiteral("  beta ")));
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("12"));
    EXPECT_EQ(selectRegister(companyLookup()).ordNumber(), 2);
    EXPECT_EQ(sounds.tones(), (std::vector<os::sound::Tone>{{1000, 1}, {2000, 1}}));

    // The lower-case accented prefix matches the upper-case accented name.
    ASSERT_TRUE(findByName(historyLookup(), QStringLiteral("açú")));
    EXPECT_EQ(currentCode(historyLookup()), QStringLiteral("005"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LookupTest, SearchMissSaysSoAndStaysOnTheRecord)
{
    // Moves to BETA through the name order, so the test can check that each miss leaves that
    // record current.
    table::WorkArea& area = selectRegister(companyLookup());
    area.ordSetFocus(2);
    area.goTop();
    area.skip(); // BETA SERVICOS, after ALFA
    ASSERT_EQ(currentCode(companyLookup()), QStringLiteral("12"));

    EXPECT_FALSE(findByName(companyLookup(), QStringLiteral("ZETA")));
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("12"));
    EXPECT_FALSE(findByCode(companyLookup(), QStringLiteral("99")));
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("12"));
    EXPECT_FALSE(findByCode(accountLookup(), QStringLiteral("999")));

    const std::vector<gui::ShownBox> expected{
        {gui::BoxKind::Info, QStringLiteral("Nome não Localizado !!!"), QStringLiteral("Informação")},
        {gui::BoxKind::Info, QStringLiteral("Numero não Localizado !!!"), QStringLiteral("Informação")},
        {gui::BoxKind::Info, QStringLiteral("Codigo não Localizado !!!"), QStringLiteral("Informação")},
    };
    // Each miss names its own field: the company name search, the company number search and the
    // account code search. No tone sounds on a miss.
    EXPECT_EQ(boxes.shown(), expected);
    EXPECT_TRUE(sounds.tones().empty());
}

TEST_F(LookupTest, CodeSearchFillsAndSeeksInCodeOrder)
{
    // Starting from the name order shows that findByCode fills "7" to 07 and returns to order 1
    // before seeking.
    changeOrder(companyLookup(), QStringLiteral("Nome"));
    ASSERT_TRUE(findByCode(companyLookup(), QStringLiteral("7")));
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("07"));
    EXPECT_EQ(selectRegister(companyLookup()).ordNumber(), 1);
}

TEST_F(LookupTest, OrderBoxSwitchesBetweenCodeAndName)
{
    // changeOrder takes the order box's visible text and leaves the first record of the new order
    // current.
    changeOrder(companyLookup(), QStringLiteral("Nome"));
    EXPECT_EQ(selectRegister(companyLookup()).ordNumber(), 2);
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("07")) << "ALFA comes first by name";
    changeOrder(companyLookup(), QStringLiteral("Nº Empresa"));
    EXPECT_EQ(selectRegister(companyLookup()).ordNumber(), 1);
    EXPECT_EQ(currentCode(companyLookup()), QStringLiteral("01"));
}

TEST_F(LookupTest, PasswordFlagFollowsTheStoredField)
{
    table::closeAll();
    // The password field is stored as data::protect writes it; the seed 01 has none, so its flag
    // is false.
    SharedRegisters::add(data::SEMPRE06(),
                         {{"NUMREMP", "20"}, {"RASOEMP", "PROTEGIDA"},
                          {"SENHAEM", QString::fromLatin1(data::protect("SEGREDO").c_str())}});
    SharedRegisters::open(data::SEMPRE06());
    ASSERT_TRUE(seekCode(companyLookup(), QStringLiteral("20")));
    EXPECT_TRUE(currentHasPassword(companyLookup()));
    ASSERT_TRUE(seekCode(companyLookup(), QStringLiteral("01")));
    EXPECT_FALSE(currentHasPassword(companyLookup()));
}

TEST_F(LookupTest, LookupWithoutItsTableOpenIsAnError)
{
    // With the account area closed, the check throws TableError instead of returning false.
    table::closeArea("con");
    Buffers buffers{QStringLiteral("1"), {}, {}};
    EXPECT_THROW(checkTypedCode(accountLookup(), buffers.caller()), table::TableError);
}

// The names of the current cash entry's account and history text: found, or
// blank for a code the register lacks; the cash book stays selected.
TEST_F(LookupTest, EntryCodesGiveTheirRegisterNames)
{
    // Builds a cash book with two entries: 010/005, which both registers hold, and 099/098, which
    // neither does.
    const std::filesystem::path book = folder.dataFolder() / "LIVCAIXA.DBF";
    table::create(book, data::LIVCAIXA().fields);
    table::WorkArea* cai = table::use(book, data::LIVCAIXA().alias, table::OpenMode::Exclusive);
    ASSERT_TRUE(cai);
    for (const auto& [account, history] : {std::pair{"010", "005"}, std::pair{"099", "098"}}) {
        cai->append();
        cai->put("CODICON", table::Value(account));
        cai->put("CODIHIS", table::Value(history));
        cai->commit();
    }
    struct Case {
        std::uint32_t entry;
        QString account;
        QString history;
    };
    for (const Case& c : {Case{1, QStringLiteral("BANCO"), QStringLiteral("AÇÚCAR")}, Case{2, {}, {}}}) {
        table::select(data::LIVCAIXA().alias)->goTo(c.entry);
        Buffers accountBuffers{{}, QStringLiteral("X"), {}};
        Buffers historyBuffers{{}, QStringLiteral("X"), {}};

        // NOMECON and NOMEHIS return the name and also write it to the caller's name buffer,
        // padded to 40 and 30. A missing code gives blanks in place of the preset X.
        EXPECT_EQ(NOMECON(accountBuffers.caller()), c.account.leftJustified(40)) << c.entry;
        EXPECT_EQ(NOMEHIS(historyBuffers.caller()), c.history.leftJustified(30)) << c.entry;

        EXPECT_EQ(accountBuffers.name, c.account.leftJustified(40)) << c.entry;
        EXPECT_EQ(historyBuffers.name, c.history.leftJustified(30)) << c.entry;
        // The lookups leave the cash book selected and positioned on the same entry.
        ASSERT_TRUE(table::current());
        EXPECT_EQ(table::current()->alias(), "CAI");
        EXPECT_EQ(table::current()->recNo(), c.entry);
    }
}

} // namespace
} // namespace vz::registers
