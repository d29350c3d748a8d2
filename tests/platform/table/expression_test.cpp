/*
 * Tests the table expression language by compiling texts with Expression::compile and evaluating
 * them against in-memory records and memory variables. MapRecord answers fields only by name,
 * while LayoutRecord also offers a layout id and positions and counts its name look-ups, so tests
 * can see that a compiled expression caches positions per layout. The fixture clears memvars
 * before and after each test and sets the period, account, history and company variables the
 * filters read. Value tests compare type and value of each result; fault tests check the character
 * offset an ExpressionError carries.
 */
#include "platform/table/expression.h"
#include "platform/table/memvars.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vz::table {
namespace {

using Fields = std::map<std::string, Value>;

// A record as a map from upper-case field name to value.
class MapRecord : public FieldSource {
public:
    explicit MapRecord(Fields fields) : fields_(std::move(fields)) {}
    std::optional<Value> field(std::string_view upperName) const override
    {
        // Names arrive upper-case, so an exact lookup is enough.
        auto it = fields_.find(std::string(upperName));
        // An unknown field gives nullopt, which lets the expression fall back to a memory variable
        // of that name.
        if (it == fields_.end())
            return std::nullopt;
        return it->second;
    }

private:
    Fields fields_;
};

// A record offering the positional fast path, counting its name look-ups.
class LayoutRecord : public FieldSource {
public:
    // Each record takes its own id from newLayoutId, so records with different name orders are
    // treated as different layouts.
    LayoutRecord(std::vector<std::string> names, std::vector<Value> values)
        : names_(std::move(names)), values_(std::move(values)), layout_(newLayoutId()) {}
    std::optional<Value> field(std::string_view upperName) const override
    {
        // Access by name goes through fieldPosition too, so it also counts as a look-up.
        const auto position = fieldPosition(upperName);
        return position ? std::optional<Value>(values_[*position]) : std::nullopt;
    }
    std::uint64_t layoutId() const override { return layout_; }
    std::optional<std::size_t> fieldPosition(std::string_view upperName) const override
    {
        // The counter changes inside a const method, which is why it is mutable.
        ++lookups;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == upperName)
                return i;
        }
        return std::nullopt;
    }
    // Positions are only valid as returned by fieldPosition of this same record.
    Value fieldAt(std::size_t position) const override { return values_[position]; }
    // Changes a value but not the layout id, so positions an expression cached stay valid.
    void setValue(std::size_t position, Value value) { values_[position] = std::move(value); }
    mutable int lookups = 0;

private:
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::uint64_t layout_;
};

// Zero or a negative count gives an empty string.
std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Dereferences the optional, so only real calendar dates may be passed.
Date day(int year, int month, int dayOfMonth) { return *Date::fromYmd(year, month, dayOfMonth); }
// num(123456, 2) is 1234.56.
Value num(std::int64_t units, int scale = 0) { return Value(Decimal(units, scale)); }

// One cash entry of the book and the memory variables its features set.
Fields entry(Date date, std::string type = "E", std::string account = "012", std::string history = "007")
{
    // HISTOR1 keeps trailing blanks, as a character field stores them, so trim has something to
    // remove.
    return {{"DATAMOV", date},          {"TIPOMOV", std::move(type)},  {"VALORMO", num(123456, 2)},
            {"CODIHIS", std::move(history)}, {"CODICON", std::move(account)},
            {"HISTOR1", "PAGAMENTO DE FORNECEDOR      "}};
}

// Records of the company, account and history tables, which the lookup keys read.
const Fields kCompany{{"NUMREMP", "03"}, {"RASOEMP", "PADARIA CENTRAL"}};
const Fields kAccount{{"CODICON", "012"}, {"NOMECON", "BANCO"}};
const Fields kHistory{{"CODIHIS", "007"}, {"NOMEHIS", "VENDAS A VISTA"}};

// VDATAFIM and VDATAFIN hold the same day because different filters use each name; VEMPTY is the
// empty date.
void setPeriodVariables()
{
    memvars::set("VDATAINI", day(2024, 3, 1));
    memvars::set("VDATAFIM", day(2024, 3, 31));
    memvars::set("VDATAFIN", day(2024, 3, 31));
    memvars::set("VCODICON", "012");
    memvars::set("VCODIHIS", "007");
    memvars::set("VNUMREMP", "03");
    memvars::set("VEMPTY", Date());
}

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first keeps variables left by an earlier test out of this one.
        memvars::clearAll();
        setPeriodVariables();
    }
    void TearDown() override { memvars::clearAll(); }
};

struct Case {
    std::string text;
    Fields fields;
    Value expected;
};

// Each case is compiled anew and evaluated against a MapRecord built from its fields.
void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Value result = Expression::compile(c.text).evaluate(MapRecord(c.fields));
        // The type is checked on its own so a number and a string can never pass by comparing
        // equal.
        EXPECT_EQ(result.type(), c.expected.type());
        EXPECT_TRUE(result == c.expected) << "got " << result.bytes() << result.decimal().toString()
                                          << result.date().dtos() << result.logical();
    }
}

// An empty date makes dtos give eight blanks, so the key still has a fixed width.
TEST_F(ExpressionTest, TagKeysOfTheTables)
{
    expectCases({
        {"datamov", entry(day(2024, 3, 15)), day(2024, 3, 15)},
        {"dtos(datamov)+tipomov", entry(day(2024, 3, 15), "S"), "20240315S"},
        {"dtos(datamov)+tipomov", entry(Date(), "E"), "        E"},
        {"codihis", entry(day(2024, 3, 15)), "007"},
        {"codicon", entry(day(2024, 3, 15)), "012"},
        {"numremp", kCompany, "03"},
        {"rasoemp", kCompany, "PADARIA CENTRAL"},
        {"nomehis", kHistory, "VENDAS A VISTA"},
        {"nomecon", kAccount, "BANCO"},
    });
}

TEST_F(ExpressionTest, FilterTextsOfTheFeatures)
{
    // The period ends with a blank and the longer filter adds another, so runs of blanks before
    // .and. must parse.
    const std::string period = "datamov>=vdataini .and. datamov<=vdatafim ";
    const std::string both = period + " .and. codicon='012' .and. codihis='007'";
    expectCases({
        {period, entry(day(2024, 3, 1)), true},
        {period, entry(day(2024, 3, 31)), true},
        {period, entry(day(2024, 2, 29)), false},
        {period, entry(day(2024, 4, 1)), false},
        {period, entry(Date()), false},
        {period + " .and. codicon='012'", entry(day(2024, 3, 10)), true},
        {period + " .and. codicon='013'", entry(day(2024, 3, 10)), false},
        {period + " .and. codihis='007'", entry(day(2024, 3, 10), "E", "001", "007"), true},
        {both, entry(day(2024, 3, 10)), true},
        {both, entry(day(2024, 3, 10), "E", "012", "008"), false},
        {both, entry(day(2024, 4, 10)), false},
        {"numremp=vnumremp", kCompany, true},
        {"numremp=vnumremp", Fields{{"NUMREMP", "04"}}, false},
        {"codihis=vcodihis", entry(day(2024, 3, 10)), true},
        {"codihis=vcodihis", entry(day(2024, 3, 10), "E", "012", "070"), false},
        {"datamov>=vdataini .and. datamov<=vdatafin .and. codicon=vcodicon", entry(day(2024, 3, 5)), true},
    });
}

// A field shadows a variable of the same name; only with no CODIHIS field does the text read the
// variable 999.
TEST_F(ExpressionTest, NamesAreCaseInsensitiveAndFieldsComeBeforeVariables)
{
    memvars::set("codihis", "999");
    expectCases({
        {"DATAMOV>=VDataIni .AND. DtoS(DataMov)='20240315'", entry(day(2024, 3, 15)), true},
        {"codihis", entry(day(2024, 3, 15)), "007"},
        {"codihis", {}, "999"},
        {"vcodicon", entry(day(2024, 3, 15)), "012"},
    });
}

// Subtraction and division group from the left, 2-3-4 being (2-3)-4 = -5; .not. binds tighter than
// .and., which binds tighter than .or.; 63 parentheses and 256 operators are still accepted.
TEST_F(ExpressionTest, OperatorPrecedence)
{
    expectCases({
        {"1+2*3", {}, num(7)},
        {"(1+2)*3", {}, num(9)},
        {"2-3-4", {}, num(-5)},
        {"8/2/2", {}, num(2)},
        {"-2*3+10", {}, num(4)},
        {"- -2", {}, num(2)},
        {".not. .f. .and. .f.", {}, false},
        {".t. .or. .f. .and. .f.", {}, true},
        {"(.t. .or. .f.) .and. .f.", {}, false},
        {".not. 1=2", {}, true},
        {"!.t.", {}, false},
        {"! .f. .and. .t.", {}, true},
        {"1+1=2 .and. 'a'+'b'='ab'", {}, true},
        {"\t1 +\t2 = 3 ", {}, true},
        {"1=1.and.2=2.AND..T.", {}, true}, // dotted words need no blanks
        {repeated("(", 63) + "1" + repeated(")", 63), {}, num(1)}, // as deep as allowed
        {"1" + repeated("+1", 256), {}, num(257)},
    });
}

// With = the comparison stops at the length of the right string, so 'ABC'='AB' holds but
// 'AB'='ABC' does not and an empty right string matches anything; the ordering operators stop the
// same way, so 'ABC'>'AB' is false while >= is true; only == needs both strings exact.
TEST_F(ExpressionTest, StringComparisonStopsAtTheRightStringUnlessExact)
{
    expectCases({
        {"'ABC'='AB'", {}, true},
        {"'AB'='ABC'", {}, false},
        {"'AB'=''", {}, true},
        {"''='AB'", {}, false},
        {"''=''", {}, true},
        {"'AB '='AB'", {}, true},
        {"'AB'='AB '", {}, false},
        {"'ABC'=='AB'", {}, false},
        {"'AB '=='AB'", {}, false},
        {"'AB'=='AB'", {}, true},
        {"'ABC'!='AB'", {}, false},
        {"'ABC'<>'ABD'", {}, true},
        {"'ABC'#'AB'", {}, false},
        {"'ABC'>'AB'", {}, false},
        {"'ABC'>='AB'", {}, true},
        {"'AB'<'ABC'", {}, true},
        {"'B'>'ABC'", {}, true},
        {"'abc'>'ABC'", {}, true},
        {"'\xC7'>'Z'", {}, true}, // bytes compare unsigned
        {"\"it's\"", {}, "it's"},
        {"'say \"hi\"'", {}, "say \"hi\""},
    });
}

// The empty date sorts before every date; subtracting dates gives days, March 31 minus March 1
// being 30; adding to the empty date, or past every year, gives the empty date.
TEST_F(ExpressionTest, DatesAndTheEmptyDate)
{
    expectCases({
        {"vempty<vdataini", {}, true},
        {"vempty<=vempty .and. vempty=vempty", {}, true},
        {"vdataini>vempty", {}, true},
        {"dtos(vempty)", {}, "        "},
        {"dtos(vdataini)", {}, "20240301"},
        {"vdatafim-vdataini", {}, num(30)},
        {"vdataini-vdatafim", {}, num(-30)},
        {"vdataini+1", {}, day(2024, 3, 2)},
        {"1+vdataini", {}, day(2024, 3, 2)},
        {"vdataini-1", {}, day(2024, 2, 29)},
        {"vdatafim+1=vdataini+31", {}, true},
        {"vempty+5", {}, Date()},
        {"vdataini+99999999999999", {}, Date()}, // past every year
        {"vdataini-99999999999999", {}, Date()},
    });
}

// 0.1+0.2 equals 0.3 exactly, division by zero gives 0, and 1/3 keeps eight decimals, so times 3
// it is 0.99999999.
TEST_F(ExpressionTest, NumbersAreExactDecimals)
{
    expectCases({
        {"1.50=1.5", {}, true},
        {"0.1+0.2=0.3", {}, true},
        {"valormo", entry(day(2024, 3, 1)), num(123456, 2)},
        {"valormo*2", entry(day(2024, 3, 1)), num(246912, 2)},
        {"valormo-1234.56", entry(day(2024, 3, 1)), num(0)},
        {"10/4", {}, num(25, 1)},
        {"1/3*3", {}, num(99999999, 8)},
        {"valormo/0", entry(day(2024, 3, 1)), num(0)},
        {"1/(2-2)", {}, num(0)},
        {"valormo>1000 .and. valormo<1234.57", entry(day(2024, 3, 1)), true},
        {"-valormo", entry(day(2024, 3, 1)), num(-123456, 2)},
        {"12345678901234.56", {}, num(1234567890123456, 2)},
    });
}

// str rounds half away from zero, so 2.5 and -2.5 in width 3 become 3 and -3; a number too wide
// fills the width with asterisks; negative decimals print none. val reads the leading number,
// stops at the first other character and rounds to eight decimals, 1.123456785 becoming
// 1.12345679.
TEST_F(ExpressionTest, Functions)
{
    expectCases({
        {"upper('abc xyz')", {}, "ABC XYZ"},
        {"upper('a\xE7\xE3o1')", {}, "A\xE7\xE3O1"}, // only a-z change
        {"trim('ab  ')", {}, "ab"},
        {"rtrim('  ab  ')", {}, "  ab"},
        {"ltrim('  ab  ')", {}, "ab  "},
        {"alltrim('  ab  ')", {}, "ab"},
        {"alltrim('   ')", {}, ""},
        {"trim(histor1)+'.'", entry(day(2024, 3, 1)), "PAGAMENTO DE FORNECEDOR."},
        {"str(123)", {}, "       123"},
        {"str(-123)", {}, "      -123"},
        {"str(1.5)", {}, "         1.5"},
        {"str(valormo)", entry(day(2024, 3, 1)), "      1234.56"},
        {"str(3.14159,6,2)", {}, "  3.14"},
        {"str(2.5,3)", {}, "  3"},
        {"str(-2.5,3)", {}, " -3"},
        {"str(7,4,2)", {}, "7.00"},
        {"str(0.5,5,3)", {}, "0.500"},
        {"str(12345,3)", {}, "***"},
        {"str(-1,1)", {}, "*"},
        {"str(1,5,-2)", {}, "    1"},
        {"val('  12.50abc')", {}, num(1250, 2)},
        {"val('abc')", {}, num(0)},
        {"val('')", {}, num(0)},
        {"val('-7')", {}, num(-7)},
        {"val('+.5')", {}, num(5, 1)},
        {"val('1.123456785')", {}, num(112345679, 8)},
        {"val(str(42))=42", {}, true},
        {"upper(trim(' ab '))+str(1,2)", {}, " AB 1"},
    });
}

// .and. and .or. stop once the left side decides, so the unknown name on the right raises no
// error.
TEST_F(ExpressionTest, LogicalValues)
{
    expectCases({
        {".t.", {}, true},
        {".F.", {}, false},
        {".t.=.t.", {}, true},
        {".t.==.f.", {}, false},
        {".t.!=.f.", {}, true},
        {".f. .and. nosuch", {}, false}, // the right side is never looked at
        {".t. .or. nosuch", {}, true},
    });
}

TEST_F(ExpressionTest, VariablesAreReadAtEachEvaluation)
{
    // The filter is compiled once; variables are read again at every evaluation, and releasing one
    // turns into an error at evaluation, not at compile time.
    const Expression filter = Expression::compile("datamov>=vdataini");
    const MapRecord record(entry(day(2024, 3, 15)));
    EXPECT_TRUE(filter.evaluate(record).logical());
    memvars::set("vdataini", day(2024, 3, 16));
    EXPECT_FALSE(filter.evaluate(record).logical());
    memvars::release("vdataini");
    EXPECT_THROW(filter.evaluate(record), ExpressionError);
}

TEST_F(ExpressionTest, LayoutFieldsAreLookedUpOncePerLayout)
{
    const Expression filter = Expression::compile("datamov>=vdataini .and. codicon=vcodicon .and. codicon<>'999'");
    LayoutRecord record({"DATAMOV", "CODICON"}, {day(2024, 3, 15), "012"});
    // Ten evaluations still cost only the first round of look-ups.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(filter.evaluate(record).logical());
    // Each distinct name once: two fields and two variables.
    EXPECT_EQ(record.lookups, 4);

    // Neither a new field value nor a new variable value causes more look-ups, since positions are
    // tied to the layout id rather than to values.
    record.setValue(1, "013");
    EXPECT_FALSE(filter.evaluate(record).logical());
    memvars::set("VCODICON", "013");
    EXPECT_TRUE(filter.evaluate(record).logical());
    EXPECT_EQ(record.lookups, 4);
}

TEST_F(ExpressionTest, PositionsFollowTheLayoutOfEachRecord)
{
    const Expression key = Expression::compile("dtos(datamov)+tipomov");
    const LayoutRecord book({"DATAMOV", "TIPOMOV"}, {day(2024, 3, 15), "E"});
    const LayoutRecord other({"TIPOMOV", "X", "DATAMOV"}, {"S", "?", day(2023, 1, 2)});
    const MapRecord plain(entry(day(2022, 5, 6), "E"));
    // The second pass runs on positions cached in the first, while alternating between two layouts
    // and a record without one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(key.evaluate(book).bytes(), "20240315E");
        EXPECT_EQ(key.evaluate(other).bytes(), "20230102S");
        EXPECT_EQ(key.evaluate(plain).bytes(), "20220506E");
    }
    // A copy keeps its own positions and evaluates the same.
    const Expression copy = key;
    EXPECT_EQ(copy.evaluate(other).bytes(), "20230102S");
    // The copy also keeps the source text as written.
    EXPECT_EQ(copy.text(), "dtos(datamov)+tipomov");
}

// position is a zero-based offset into text.
struct BadText {
    std::string text;
    std::size_t position;
};

// The fault lies where the text stops making sense: "datamov>=" at 9, its end, where an operand is
// missing; "1+2)" at 3, the stray parenthesis; an unknown function at 0, the start of its name.
// Seventy unary minuses fail at offset 63, the 64th nesting level, and the 257th plus of "1"
// followed by 300 "+1" sits at 1 + 2 × 256 = 513.
TEST_F(ExpressionTest, TextsThatDoNotParseGiveThePositionOfTheFault)
{
    // Deep nesting is refused where it passes the limit (64 levels, 256 operators).
    const std::vector<BadText> cases{
        {"", 0},
        {"   ", 3},
        {"datamov>=", 9},
        {"datamov>=vdataini .and.", 23},
        {"(1+2", 4},
        {"1+2)", 3},
        {"dtos(datamov", 12},
        {"dtos(datamov tipomov)", 13},
        {"nosuch(1)", 0},
        {"dtos()", 0},
        {"x + dtos(a,b)", 4},
        {"str(1,2,3,4)", 0},
        {"'abc", 0},
        {"codicon='12", 8},
        {"a .xor. b", 2},
        {"a .and b", 2},
        {"cai->datamov", 4},
        {"cai.datamov", 3},
        {"&cmacro", 0},
        {"a := 1", 2},
        {"[abc]", 0},
        {"a b", 2},
        {"1 + * 2", 4},
        {"a = = b", 4},
        {"99999999999999999999", 0},
        {"1..2", 1},
        {"f(,)", 0},
        {"dtos(,a)", 5},
        {"cod\xE7o", 3}, // names are ASCII
        {std::string(64, '(') + "1" + std::string(64, ')'), 64},
        {std::string(70, '-') + "1", 63},
        {"1" + repeated("+1", 300), 513},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Compiling alone must throw; the result is thrown away.
            Expression::compile(c.text);
            ADD_FAILURE() << "compiled";
        } catch (const ExpressionError& e) {
            EXPECT_EQ(e.position(), c.position) << e.what();
            EXPECT_STRNE(e.what(), "");
        }
    }
}

// These texts compile and fail only when evaluated. Arithmetic and comparison faults point at the
// operator ("codicon=1" at 7, the '='), while function arguments and the operands of .not., .and.
// and unary minus point at the operand, as ".t. .and. 1+1" at 10, the start of 1+1.
TEST_F(ExpressionTest, EvaluationFaultsGiveThePositionOfTheOffendingPart)
{
    const std::vector<std::pair<BadText, Fields>> cases{
        {{"nosuch", 0}, {}},
        {{"datamov>=vdataini .and. nosuch=1", 24}, entry(day(2024, 3, 1))},
        {{"codicon=1", 7}, entry(day(2024, 3, 1))},
        {{"datamov='20240301'", 7}, entry(day(2024, 3, 1))},
        {{"'a'+1", 3}, {}},
        {{"datamov*2", 7}, entry(day(2024, 3, 1))},
        {{"valormo-'a'", 7}, entry(day(2024, 3, 1))},
        {{"vdataini+vdatafim", 8}, {}},
        {{"dtos(codicon)", 5}, entry(day(2024, 3, 1))},
        {{"upper(1)", 6}, {}},
        {{"val(datamov)", 4}, entry(day(2024, 3, 1))},
        {{"str('1')", 4}, {}},
        {{"str(1,'5')", 6}, {}},
        {{"str(1,0)", 6}, {}},
        {{"str(1,256)", 6}, {}},
        {{".not. 1", 6}, {}},
        {{"1 .and. .t.", 0}, {}},
        {{".t. .and. 1+1", 10}, {}},
        {{"-'a'", 1}, {}},
        {{".t. < .f.", 4}, {}},
        {{"val('99999999999999999999')", 4}, {}},
        {{"vnil=1", 4}, {}},
    };
    // VNIL exists but holds an empty Value, so comparing it fails at the operator instead of as an
    // unknown name.
    memvars::set("VNIL", Value());
    for (const auto& [c, fields] : cases) {
        SCOPED_TRACE(c.text);
        // Compiling outside the try makes a parse error fail the test as an unexpected exception
        // rather than pass as an evaluation fault.
        const Expression expression = Expression::compile(c.text);
        try {
            expression.evaluate(MapRecord(fields));
            ADD_FAILURE() << "evaluated";
        } catch (const ExpressionError& e) {
            EXPECT_EQ(e.position(), c.position) << e.what();
        }
    }
}

} // namespace
} // namespace vz::table
