// The registers' writes and searches without a screen: include Ok, alter and
// delete under record locks (another station's lock: nothing written, nothing
// said), the company password's three outcomes, and the search button.
#include "register_test_helper.h"

#include "data/company_password.h"
#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "registers/company_register.h"
#include "registers/account_register.h"
#include "registers/history_register.h"
#include "registers/register_records.h"
#include "registers/register_search.h"
#include "session/sessao.h"
#include "support/other_station.h"
#include "support/shared_registers.h"
#include "support/stations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vz::registers {
namespace {

using test::SharedRegisters;
using vz::test::OtherStation;
using namespace test;

// Reads the file whole through its stream buffer in binary mode, so no line-end translation
// happens and two snapshots of a table file compare byte for byte.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Converts the company's stored password field to Windows-1252 bytes, because data::isProtected
// and data::matches work on the byte string the table holds rather than on the QString the
// register returns.
std::string storedPassword() { return text::toWindows1252(fieldText(companies(), "SENHAEM")); }

// Each test gets its own SharedRegisters folder, a BoxScript that answers and records message
// boxes, and a sound Recorder. As members they are built with the fixture, before SetUp adds its
// records.
class RegisterRecordsTest : public ::testing::Test {
protected:
    // Companies 01 (seed), 07 with a password, 12; accounts 001 (seed), 010;
    // history texts 005, 020.
    void SetUp() override
    {
        // Company 07's password goes in through data::protect, so the field holds the protected
        // form and never the clear text "SEGREDO". The password test checks that this form
        // survives or is replaced.
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "ALFA COMERCIO"},
                                                {"SENHAEM", QString::fromLatin1(data::protect("SEGREDO"))}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "12"}, {"RASOEMP", "BETA SERVICOS"}});
        SharedRegisters::add(data::CONTAS(), {{"CODICON", "010"}, {"NOMECON", "BANCO"}});
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "005"}, {"NOMEHIS", "VENDAS"}, {"TIPOMOV", "E"}});
        SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "020"}, {"NOMEHIS", "ALUGUEL"}, {"TIPOMOV", "S"}});
        // The tables are opened only after every record has been added, so each register sees the
        // seeds and these records together.
        SharedRegisters::openAll();
    }

    // Positions a register on a code.
    std::uint32_t on(const RegisterDef& def, const char* code)
    {
        // EXPECT_TRUE does not stop the test on a miss. The record number returned is wherever the
        // register then stands, and the later alter and delete calls act on that number.
        EXPECT_TRUE(seekCode(def.fields, QString::fromLatin1(code))) << code;
        return selectRegister(def.fields).recNo();
    }

    SharedRegisters folder;
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
};

TEST_F(RegisterRecordsTest, IncludeOkWritesTheReservedRecord)
{
    // Three blanks make a blank history code. validateNewCode fills it with the next free code,
    // one past the highest on file: with 005 and 020 stored that is 021, not the gap at 001.
    QString code = QStringLiteral("   ");
    CodeReservation reservation;
    ASSERT_TRUE(validateNewCode(histories(), code, reservation));
    EXPECT_EQ(code, QStringLiteral("021"));
    endInclude(histories(), true, reservation, {{"NOMEHIS", QStringLiteral("JUROS")}, {"TIPOMOV", QStringLiteral("S")}},
               1);
    EXPECT_EQ(sounds.tones(), kConfirm);

    // Closing every table and reopening the history file makes the checks read what reached the
    // file, not a record still held by the open area.
    table::closeAll();
    SharedRegisters::open(data::HISTORIC());
    ASSERT_TRUE(seekCode(histories().fields, QStringLiteral("021")));
    EXPECT_EQ(fieldText(histories(), "NOMEHIS").trimmed(), QStringLiteral("JUROS"));
    EXPECT_EQ(fieldText(histories(), "TIPOMOV"), QStringLiteral("S"));
}

TEST_F(RegisterRecordsTest, IncludeOkWithoutAReservedCodeWritesNothing)
{
    const std::string before = fileBytes(SharedRegisters::tablePath(data::CONTAS()));
    const std::uint32_t current = on(accounts(), "010");
    // A default CodeReservation holds no record, so Ok has nowhere to write. The file, the current
    // record's name and the tones must all stay as they were, even though the form stands on 010.
    endInclude(accounts(), true, CodeReservation{}, {{"NOMECON", QStringLiteral("INTRUSA")}}, current);
    EXPECT_EQ(fileBytes(SharedRegisters::tablePath(data::CONTAS())), before);
    EXPECT_EQ(fieldText(accounts(), "NOMECON").trimmed(), QStringLiteral("BANCO"));
    EXPECT_TRUE(sounds.tones().empty());
}

TEST_F(RegisterRecordsTest, IncludeOkWritesOnlyIntoItsOwnReservation)
{
    // The form's record moved meanwhile (the list's own moves, another station):
    // Ok still writes into the reserved record and nowhere else.
    const CodeReservation reservation = reserveCode(accounts(), QStringLiteral("   "));
    // A blank account code reserves one past the highest code. With 001 and 010 on file that is
    // 011, which the check below expects.
    ASSERT_EQ(reservation.outcome, CodeOutcome::Reserved);
    on(accounts(), "010");
    endInclude(accounts(), true, reservation, {{"NOMECON", QStringLiteral("NOVA")}}, 1);
    // After endInclude the register stands on the reserved record, which is why its fields can be
    // read without seeking 011.
    EXPECT_EQ(fieldText(accounts(), "CODICON"), QStringLiteral("011"));
    EXPECT_EQ(fieldText(accounts(), "NOMECON").trimmed(), QStringLiteral("NOVA"));
    on(accounts(), "010");
    EXPECT_EQ(fieldText(accounts(), "NOMECON").trimmed(), QStringLiteral("BANCO"));
}

TEST_F(RegisterRecordsTest, AlterAndDeleteUnderAnotherStationsLockWriteNothingAndSayNothing)
{
    // Each case pairs a register with the table file it writes and a code to lock, so one loop
    // covers companies, accounts and histories.
    struct Case {
        const RegisterDef& def;
        const char* code;
        data::TableDef const& table;
    };
    for (const Case& c : {Case{companies(), "07", data::SEMPRE06()}, Case{accounts(), "010", data::CONTAS()},
                          Case{histories(), "020", data::HISTORIC()}}) {
        const std::uint32_t recno = on(c.def, c.code);
        const std::string before = fileBytes(SharedRegisters::tablePath(c.table));
        {
            // The other process opens the same file shared and locks the record the register
            // stands on. Because it is declared inside the block, it is gone before the file bytes
            // are compared below.
            const OtherStation holder(SharedRegisters::tablePath(c.table), table::OpenMode::Shared,
                                      OtherStation::recordLock(recno));
            // Without the other station's lock a refusal would prove nothing, so the case stops
            // here if the lock was not granted.
            ASSERT_TRUE(holder.granted()) << c.code;
            EXPECT_FALSE(alterRecord(c.def, recno, {{c.def.fields.nameField, QStringLiteral("ALTERADO")}})) << c.code;
            // deleteCurrent acts on the current record, so the register is put back on recno
            // first. Afterwards it must still stand there.
            selectRegister(c.def.fields).goTo(recno);
            EXPECT_FALSE(deleteCurrent(c.def)) << c.code;
            EXPECT_EQ(selectRegister(c.def.fields).recNo(), recno) << c.code;
        }
        EXPECT_EQ(fileBytes(SharedRegisters::tablePath(c.table)), before) << c.code;
    }
    // Checked once, after all three cases: none of the six refusals showed a box or sounded a
    // tone.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(sounds.tones().empty());
}

TEST_F(RegisterRecordsTest, AlterWritesTheRecordItOpenedWhereverTheRegisterMoved)
{
    // The record number is taken at 005 and the register is then moved to 020. This shows
    // alterRecord writes by record number, not at the current position.
    const std::uint32_t recno = on(histories(), "005");
    on(histories(), "020");
    // An empty TIPOMOV value is stored as a single blank, as the check after reopening shows.
    ASSERT_TRUE(alterRecord(histories(), recno, {{"NOMEHIS", QStringLiteral("VENDAS A VISTA")}, {"TIPOMOV", {}}}));
    EXPECT_EQ(sounds.tones(), kConfirm);
    table::closeAll();
    SharedRegisters::open(data::HISTORIC());
    on(histories(), "005");
    EXPECT_EQ(fieldText(histories(), "NOMEHIS").trimmed(), QStringLiteral("VENDAS A VISTA"));
    EXPECT_EQ(fieldText(histories(), "TIPOMOV"), QStringLiteral(" ")) << "no type chosen: blank";
    on(histories(), "020");
    EXPECT_EQ(fieldText(histories(), "NOMEHIS").trimmed(), QStringLiteral("ALUGUEL"));
}

TEST_F(RegisterRecordsTest, AlterOfARecordDeletedElsewhereWritesNothing)
{
    const std::uint32_t recno = on(accounts(), "010");
    // One forked process opens CONTAS under its own alias and deletes record recno under its own
    // record lock. The empty string is its one text line, which this test ignores.
    vz::test::runStations(1, [recno](int) {
        table::WorkArea* other = table::use(SharedRegisters::tablePath(data::CONTAS()), "OTHER", table::OpenMode::Shared);
        other->goTo(recno);
        // If the lock were refused the record would stay, and both expectations below would fail.
        if (other->rlock()) {
            other->deleteRecord();
            other->commit();
        }
        return std::string();
    });
    // Once the record has been deleted elsewhere, the alter of that record number must fail, and
    // code 010 can no longer be sought.
    EXPECT_FALSE(alterRecord(accounts(), recno, {{"NOMECON", QStringLiteral("RESSUSCITADA")}}));
    EXPECT_FALSE(seekCode(accounts().fields, QStringLiteral("010")));
}

TEST_F(RegisterRecordsTest, DeleteHidesTheRecordAndFreesItsCode)
{
    // Companies on file are 01, 07 and 12.
    on(companies(), "12");
    ASSERT_TRUE(deleteCurrent(companies()));
    EXPECT_EQ(sounds.tones(), kConfirm);
    EXPECT_EQ(fieldText(companies(), "NUMREMP"), QStringLiteral("01")) << "back to the first record";
    EXPECT_FALSE(seekCode(companies().fields, QStringLiteral("12")));
    // With 12 gone the highest code is 07, so the next code is 08.
    EXPECT_EQ(nextCode(companies(), QStringLiteral("  ")), QStringLiteral("08"));
    // The deleted record no longer holds 12, so that code can be reserved again.
    EXPECT_EQ(reserveCode(companies(), QStringLiteral("12")).outcome, CodeOutcome::Reserved);
}

TEST_F(RegisterRecordsTest, DeleteAsksFirstAndNoKeepsTheRecord)
{
    // The user name is set so that the question the account and history routines show, which ends
    // with the name and a space, is known here.
    session::Sessao::USUARIO.set(QStringLiteral("Operador"));
    struct Case {
        const char* code;
        void (*remove)();
        const RegisterDef& def;
        const char* question;
    };
    // The company routine asks without a name. Every question comes in a box titled "Confirmação".
    const Case cases[] = {
        {"12", CAIXAEMP1EXC, companies(), "Deseja excluir este registro ?"},
        {"010", CONSUCON1EXC, accounts(), "Deseja excluir este registro ? Operador "},
        {"020", CONSUHIS1EXC, histories(), "Deseja excluir este registro ? Operador "},
    };
    for (const Case& c : cases) {
        // Shown boxes are cleared for each case, so each case expects exactly its own two
        // questions.
        boxes.clearShown();
        on(c.def, c.code);
        // The answer is queued before the routine runs and is taken by its next Yes/No box: No
        // keeps the record, and the Yes that follows removes it.
        boxes.no();
        c.remove();
        EXPECT_TRUE(seekCode(c.def.fields, QString::fromLatin1(c.code))) << c.code;
        boxes.yes();
        c.remove();
        EXPECT_FALSE(seekCode(c.def.fields, QString::fromLatin1(c.code))) << c.code;
        const gui::ShownBox question{gui::BoxKind::YesNo, QString::fromUtf8(c.question), QStringLiteral("Confirmação")};
        EXPECT_EQ(boxes.shown(), (std::vector<gui::ShownBox>{question, question})) << c.code;
    }
}

TEST_F(RegisterRecordsTest, PasswordPlaceholderKeepsClearsOrReplacesThePassword)
{
    // The register stands on 07, whose stored field was written through data::protect at setup.
    const std::uint32_t recno = on(companies(), "07");
    const std::string original = storedPassword();
    ASSERT_TRUE(data::isProtected(original));

    // The form starts masked; Ok with the placeholder untouched keeps it.
    const QString placeholder = passwordPlaceholder(fieldText(companies(), "SENHAEM"));
    // The placeholder is non-blank, exactly passwordWidth characters wide, and does not contain
    // the clear text. passwordToStore returns nullopt for it, which means keep the stored
    // password.
    EXPECT_NE(placeholder.trimmed(), QString());
    EXPECT_EQ(placeholder.size(), data::passwordWidth);
    EXPECT_EQ(placeholder.indexOf(QStringLiteral("SEGREDO")), -1);
    EXPECT_FALSE(passwordToStore(placeholder).has_value());

    // Typed over the start of the placeholder: what is left of it is no part of
    // the password; a placeholder cut short is still no new password.
    const QString overTyped = QStringLiteral("NOVA") + placeholder.mid(4);
    // What is left of the placeholder after the typed "NOVA" is dropped, so the value to store
    // matches "NOVA" alone.
    ASSERT_TRUE(passwordToStore(overTyped).has_value());
    EXPECT_TRUE(data::matches(text::toWindows1252(*passwordToStore(overTyped)), "NOVA"));
    // The first three characters of the placeholder followed by blanks still count as the
    // placeholder, so nothing new is stored.
    EXPECT_FALSE(passwordToStore(placeholder.left(3) + QString(7, QLatin1Char(' '))).has_value());

    // A new password is stored protected, never in the clear.
    const auto replaced = passwordToStore(QStringLiteral("NOVA"));
    // The value is written through alterRecord. The stored field is then protected, holds no clear
    // "NOVA", matches "NOVA" and no longer matches "SEGREDO".
    ASSERT_TRUE(replaced.has_value());
    ASSERT_TRUE(alterRecord(companies(), recno, {{"SENHAEM", *replaced}}));
    EXPECT_TRUE(data::isProtected(storedPassword()));
    EXPECT_EQ(storedPassword().find("NOVA"), std::string::npos);
    EXPECT_TRUE(data::matches(storedPassword(), "NOVA"));
    EXPECT_FALSE(data::matches(storedPassword(), "SEGREDO"));

    // Cleared to blanks: no password any more, and the next form starts blank.
    const auto cleared = passwordToStore(QString(data::passwordWidth, QLatin1Char(' ')));
    // A field of blanks is not the placeholder, so it yields a value, and that value clears the
    // password.
    ASSERT_TRUE(cleared.has_value());
    ASSERT_TRUE(alterRecord(companies(), recno, {{"SENHAEM", *cleared}}));
    EXPECT_EQ(fieldText(companies(), "SENHAEM").trimmed(), QString());
    EXPECT_EQ(passwordPlaceholder(fieldText(companies(), "SENHAEM")), QString(data::passwordWidth, QLatin1Char(' ')));
    // With a blank field the placeholder is all blanks and the company reports no password.
    EXPECT_TRUE(currentHasPassword(companies().fields) == false);
}

TEST_F(RegisterRecordsTest, SearchFollowsTheOrderBox)
{
    struct Case {
        const RegisterDef& def;
        SearchStart start;
        const char* order;
        const char* startCode; // where the browse stands when the search begins
        const char* typed;
        const char* endCode;   // where it stands afterwards
        const char* missText;  // empty: found
        const char* prompt;
    };
    // FirstRecord searches that miss end on the first record in the chosen order: 01 in code
    // order, 07 (ALFA) in name order. CurrentRecord misses stay where they began. Typed "7" and
    // "10" are padded to "07" and "010", and lowercase names still match.
    const Case cases[] = {
        {companies(), SearchStart::FirstRecord, "Nº Empresa", "12", "7", "07", "", "Digite o Nº da Empresa"},
        {companies(), SearchStart::FirstRecord, "Nº Empresa", "12", "33", "01",
         "O Nº da Empresa não foi encontrado !!!", "Digite o Nº da Empresa"},
        {companies(), SearchStart::FirstRecord, "Nome", "12", "alfa", "07", "", "Digite o Nome"},
        // In name order the first company is ALFA COMERCIO.
        {companies(), SearchStart::FirstRecord, "Nome", "12", "zeta", "07", "Nome não Localizado !!!", "Digite o Nome"},
        {accounts(), SearchStart::CurrentRecord, "Codigo", "001", "10", "010", "", "Digite o Codigo"},
        {accounts(), SearchStart::CurrentRecord, "Codigo", "010", "77", "010", "Codigo não Localizado !!!",
         "Digite o Codigo"},
        {histories(), SearchStart::CurrentRecord, "Nome", "005", "alu", "020", "", "Digite o Nome"},
        {histories(), SearchStart::CurrentRecord, "Nome", "020", "xyz", "020", "Nome não Localizado !!!",
         "Digite o Nome"},
    };
    for (const Case& c : cases) {
        const QString order = QString::fromUtf8(c.order);
        // The order is set before on() and again after it. The loop then walks forward until the
        // current code is the start code, so the search begins from that record in the order under
        // test.
        changeOrder(c.def.fields, order);
        on(c.def, c.startCode);
        changeOrder(c.def.fields, order);
        table::WorkArea& area = selectRegister(c.def.fields);
        while (!area.eof() && fieldText(c.def, c.def.fields.codeField) != QString::fromLatin1(c.startCode))
            area.skip();
        boxes.clearShown();
        const std::size_t tonesBefore = sounds.tones().size();
        // The text is queued for the next Get box, which is the prompt searchRegister shows.
        boxes.ok(QString::fromLatin1(c.typed));

        // The search uses the order's caption, the same text the order box shows.
        const bool found = searchRegister(c.def, order, c.start);

        const QString context = QString::fromUtf8(c.order) + QLatin1Char(' ') + QString::fromLatin1(c.typed);
        // A case with an empty miss text expects a find, and any other case expects a miss.
        EXPECT_EQ(found, std::string(c.missText).empty()) << context.toStdString();
        EXPECT_EQ(fieldText(c.def, c.def.fields.codeField), QString::fromLatin1(c.endCode)) << context.toStdString();
        ASSERT_GE(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0], (gui::ShownBox{gui::BoxKind::Get, QString::fromUtf8(c.prompt), QStringLiteral("Procura")}))
            << context.toStdString();
        // A find shows only the prompt and sounds two tones. A miss adds the Info box with the
        // case's text and sounds none.
        if (found) {
            EXPECT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(sounds.tones().size(), tonesBefore + 2) << context.toStdString();
        } else {
            ASSERT_EQ(boxes.shown().size(), 2u);
            EXPECT_EQ(boxes.shown()[1],
                      (gui::ShownBox{gui::BoxKind::Info, QString::fromUtf8(c.missText), QStringLiteral("Informação")}));
            EXPECT_EQ(sounds.tones().size(), tonesBefore) << context.toStdString();
        }
    }
}

TEST_F(RegisterRecordsTest, CancelledSearchMovesNothing)
{
    const std::uint32_t recno = on(accounts(), "010");
    // A cancelled prompt runs no search: the call returns false, the record stays, and only the
    // prompt was shown.
    boxes.cancel();
    EXPECT_FALSE(searchRegister(accounts(), QStringLiteral("Codigo"), SearchStart::CurrentRecord));
    EXPECT_EQ(selectRegister(accounts().fields).recNo(), recno);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

} // namespace
} // namespace vz::registers
