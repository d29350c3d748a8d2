/*
 * Checks the Sessao session variables: static handles such as TMAE or NTAM that read and write
 * entries of the memvars store under their own names. Sessao::reset fills the store with the
 * initial values, taking the firm name from an environment setting, and leaves some names present
 * but Nil. Text goes into the store as Windows-1252 bytes and comes back as QString. The accessors
 * give empty, false or zero when an entry is missing or holds another type. The fixture clears the
 * store and resets it before each test, then clears it again afterwards, so no test sees another's
 * changes.
 */
#include "session/sessao.h"

#include "platform/table/memvars.h"
#include "support/process_state.h"

#include <gtest/gtest.h>

namespace vz::session {
namespace {

namespace memvars = table::memvars;
using table::Value;
using table::ValueType;

class SessaoTest : public ::testing::Test {
protected:
    SessaoTest()
    {
        memvars::clearAll();
        Sessao::reset();
    }
    ~SessaoTest() override { memvars::clearAll(); }
};

TEST_F(SessaoTest, ResetGivesTheInitialTexts)
{
    // Holds a reference, since the variables are static objects and each case checks both the
    // handle and the store entry behind it.
    struct Case {
        const TextVar& var;
        const char* initial;
    };
    const Case cases[] = {
        {Sessao::TMAE, "DUDUD"},
        {Sessao::VNUMREMP, "  "},
        {Sessao::VRASOEMP, ""},
        {Sessao::SIS, "Vazezar Edura Duvav"},
        {Sessao::TSIS, "Vazezar Edura Duvav"},
        {Sessao::USUARIO, "Operador"},
        {Sessao::TVER, "02.2016.02"},
        {Sessao::CDLL, ".\\DLL\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.var.get(), QString::fromUtf8(c.initial)) << c.var.name();
        // The same value, typed as text, under the name a filter uses.
        const auto stored = memvars::get(QString::fromUtf8(c.var.name()).toLower().toStdString());
        // Stops this case before the dereference below when the entry is missing.
        ASSERT_TRUE(stored) << c.var.name();
        EXPECT_EQ(*stored, Value(c.initial)) << c.var.name();
    }
}

TEST_F(SessaoTest, ResetGivesTheInitialLogicalsAndNumbers)
{
    EXPECT_EQ(memvars::get("temsenha"), Value(false));
    EXPECT_EQ(memvars::get("lsave"), Value(false));
    EXPECT_EQ(memvars::get("addsim"), Value(false));
    EXPECT_EQ(memvars::get("tctdcria"), Value::number(1));
    EXPECT_EQ(Sessao::TCTDCRIA.integer(), 1);
}

TEST_F(SessaoTest, VariablesWithoutAValueYetExistEmpty)
{
    // Each name is present in the store yet Nil, and the typed accessors turn Nil into an empty
    // text or zero.
    for (const char* name : {"temp", "tiporel", "ntam", "ctitulo", "cfile", "nrec"}) {
        ASSERT_TRUE(memvars::exists(name)) << name;
        EXPECT_EQ(memvars::get(name)->type(), ValueType::Nil) << name;
    }
    EXPECT_TRUE(Sessao::TEMP.get().isEmpty());
    EXPECT_EQ(Sessao::NREC.integer(), 0);
}

TEST_F(SessaoTest, ResetUndoesEveryChange)
{
    Sessao::TMAE.set("OUTRA");
    Sessao::TEMP.set("EMP07");
    Sessao::VNUMREMP.set("07");
    Sessao::TEMSENHA.set(true);
    Sessao::TCTDCRIA.set(9);
    Sessao::TIPOREL.set("J");
    Sessao::LSAVE.set(true);
    Sessao::NREC.set(42);
    // One reset brings back every kind of value changed above, including the entries that start as
    // Nil.
    Sessao::reset();
    EXPECT_EQ(Sessao::TMAE.get(), "DUDUD");
    EXPECT_EQ(memvars::get("temp")->type(), ValueType::Nil);
    EXPECT_EQ(Sessao::VNUMREMP.get(), "  ");
    EXPECT_FALSE(Sessao::TEMSENHA.get());
    EXPECT_EQ(Sessao::TCTDCRIA.integer(), 1);
    EXPECT_EQ(memvars::get("tiporel")->type(), ValueType::Nil);
    EXPECT_FALSE(Sessao::LSAVE.get());
    EXPECT_EQ(memvars::get("nrec")->type(), ValueType::Nil);
}

TEST_F(SessaoTest, TextIsStoredAsWindows1252Bytes)
{
    Sessao::VRASOEMP.set(QStringLiteral("PADARIA SÃO JOÃO"));
    // Ã is a single byte in Windows-1252. The literals below are split where a hex digit follows,
    // so that each escape ends there.
    EXPECT_EQ(memvars::get("VRASOEMP")->bytes(), "PADARIA S\xC3O JO\xC3O");
    // And bytes written by name (a lookup filling it from the table) read back as text.
    memvars::set("vrasoemp", Value(std::string("A\xC7OUGUE \xC9" "DEN")));
    EXPECT_EQ(Sessao::VRASOEMP.get(), QStringLiteral("AÇOUGUE ÉDEN"));
}

TEST_F(SessaoTest, FirmNameComesFromItsSetting)
{
    // Set before reset, since reset reads the setting; ScopedEnv puts the previous environment
    // back when the test ends.
    const test::ScopedEnv firm("VAZEZAR_FIRM_NAME", "Escritório Contábil Ômega");
    Sessao::reset();
    EXPECT_EQ(Sessao::SRASOEMP.get(), QStringLiteral("Escritório Contábil Ômega"));
    EXPECT_EQ(memvars::get("srasoemp")->bytes(), "Escrit\xF3rio Cont\xE1" "bil \xD4mega");
}

// Clears again after the fixture's reset so every entry is missing. A number stored under a text
// variable's name still reads as empty text.
TEST_F(SessaoTest, AccessorsOfUnsetOrOtherTypedVariablesGiveEmptyValues)
{
    memvars::clearAll();
    EXPECT_TRUE(Sessao::TVER.get().isEmpty());
    EXPECT_FALSE(Sessao::TEMSENHA.get());
    EXPECT_EQ(Sessao::TCTDCRIA.integer(), 0);
    memvars::set("TVER", Value::number(3));
    EXPECT_TRUE(Sessao::TVER.get().isEmpty());
}

TEST_F(SessaoTest, NumbersRoundToWholeNumbers)
{
    // The digits 125 with one decimal place come back unchanged from get, while integer() rounds
    // them to 13; with -124 it gives -12.
    Sessao::NTAM.set(text::Decimal(125, 1));
    EXPECT_EQ(Sessao::NTAM.get(), text::Decimal(125, 1));
    EXPECT_EQ(Sessao::NTAM.integer(), 13);
    Sessao::NTAM.set(text::Decimal(-124, 1));
    EXPECT_EQ(Sessao::NTAM.integer(), -12);
}

} // namespace
} // namespace vz::session
