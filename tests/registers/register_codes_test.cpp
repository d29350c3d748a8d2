// The include forms' code rule: the code tried, its reservation across
// stations, the refusals, and the cancel that releases it.
#include "register_test_helper.h"

#include "platform/gui/boxscript.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "registers/company_register.h"
#include "registers/account_register.h"
#include "registers/history_register.h"
#include "registers/register_codes.h"
#include "registers/register_records.h"
#include "support/other_station.h"
#include "support/shared_registers.h"
#include "support/stations.h"

#include <gtest/gtest.h>

#include <set>

namespace vz::registers {
namespace {

using test::SharedRegisters;
using vz::test::OtherStation;
using namespace test;

// Leaves the register selected and positioned on recno, so later fieldText calls read that same
// record.
QString codeAt(const RegisterDef& def, std::uint32_t recno)
{
    table::WorkArea& area = selectRegister(def.fields);
    area.goTo(recno);
    return fieldText(def, def.fields.codeField);
}

// SetUp only adds records; each test opens the registers itself after adding what it needs.
class RegisterCodesTest : public ::testing::Test {
protected:
    // Companies 01 (seed), 03, 07; account 001 (seed); no history text.
    void SetUp() override
    {
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "03"}, {"RASOEMP", "TERCEIRA"}});
        SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "07"}, {"RASOEMP", "SETIMA"}});
    }

    SharedRegisters folder;
    gui::BoxScript boxes;
    os::sound::Recorder sounds;
};

// A blank entry gives the highest live code plus one, zero-filled. A typed code is only
// zero-filled, even when it is already in use.
TEST_F(RegisterCodesTest, CodeTriedIsTheTypedCodeOrTheHighestPlusOne)
{
    // A deleted record's code is ignored when finding the highest, so a blank history entry gives
    // 001, not 042.
    SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "041"}, {"NOMEHIS", "APAGADO"}}, true);
    SharedRegisters::openAll();
    struct Case {
        const RegisterDef& def;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {companies(), "  ", "08"}, // highest 07
        {companies(), "3", "03"},  // a code in use is still the code tried
        {companies(), "0", "00"},
        {companies(), " 5", "05"},
        {accounts(), "   ", "002"}, // only the seed 001
        {accounts(), "12", "012"},
        {histories(), "   ", "001"}, // empty but for a deleted 041: deleted codes are free
        {histories(), "7", "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextCode(c.def, QString::fromLatin1(c.typed)), QString::fromLatin1(c.expected))
            << c.def.fields.alias << " '" << c.typed << "'";
}

// With the company register emptied, a blank entry starts at 01, and a typed 3 is reserved as 03.
TEST_F(RegisterCodesTest, TypedCodeOnAnEmptyRegisterIsZeroFilled)
{
    SharedRegisters::empty(data::SEMPRE06());
    SharedRegisters::openAll();
    EXPECT_EQ(nextCode(companies(), QStringLiteral("  ")), QStringLiteral("01"));
    const CodeReservation reservation = reserveCode(companies(), QStringLiteral("3"));
    EXPECT_EQ(reservation.outcome, CodeOutcome::Reserved);
    EXPECT_EQ(reservation.code, QStringLiteral("03"));
}

// The reservation appends a record holding only the code, makes it current in order 1, and keeps
// it locked by this station.
TEST_F(RegisterCodesTest, ReservationAppendsARecordHoldingOnlyTheCodeAndKeepsItLocked)
{
    SharedRegisters::openAll();
    const CodeReservation reservation = reserveCode(companies(), QStringLiteral("  "));
    ASSERT_EQ(reservation.outcome, CodeOutcome::Reserved);
    EXPECT_EQ(reservation.code, QStringLiteral("08"));
    table::WorkArea& area = selectRegister(companies().fields);
    EXPECT_EQ(area.recNo(), reservation.recno);
    EXPECT_EQ(area.ordNumber(), 1);
    EXPECT_EQ(fieldText(companies(), "RASOEMP").trimmed(), QString());
    EXPECT_TRUE(area.isLocked(reservation.recno));

    // Committed at once: another station sees the code taken and cannot lock it.
    const auto lines = vz::test::runStations(1, [&](int) {
        table::WorkArea* other = table::use(SharedRegisters::tablePath(data::SEMPRE06()), "OTHER",
                                            table::OpenMode::Shared);
        other->ordSetFocus(1);
        const bool seen = other->seek(table::Value("08"));
        return std::string(seen ? "seen" : "missing") + (other->rlock() ? " locked" : " refused");
    });
    EXPECT_EQ(lines, std::vector<std::string>{"seen refused"});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(sounds.tones().empty());
}

// The code is rewritten to 03 before it is refused, so the form shows the filled value. The record
// count and the existing record 03 stay unchanged.
TEST_F(RegisterCodesTest, CodeInUseIsRefusedWithItsMessageAndNothingStored)
{
    SharedRegisters::openAll();
    const std::uint32_t records = selectRegister(companies().fields).lastRec();
    QString code = QStringLiteral("3 ");
    CodeReservation reservation;
    EXPECT_FALSE(validateNewCode(companies(), code, reservation));
    EXPECT_EQ(code, QStringLiteral("03")) << "the refused code stays for correction";
    EXPECT_NE(reservation.outcome, CodeOutcome::Reserved);
    EXPECT_EQ(boxes.shown(), (std::vector<gui::ShownBox>{
                                 {gui::BoxKind::Alert, QStringLiteral("Atenção codigo já existe !!!"),
                                  QStringLiteral("Informação")}}));
    EXPECT_EQ(selectRegister(companies().fields).lastRec(), records);
    // Record 2 is company 03, and it still holds TERCEIRA.
    EXPECT_EQ(codeAt(companies(), 2), QStringLiteral("03"));
    EXPECT_EQ(fieldText(companies(), "RASOEMP").trimmed(), QStringLiteral("TERCEIRA"));
}

// The highest codes 99 and 999 fill the width, so no generated code fits. A blank entry is refused
// with one Alert and nothing is appended, while a free typed code is still accepted.
TEST_F(RegisterCodesTest, FullRegisterRefusesAGeneratedCodeButTakesATypedFreeOne)
{
    SharedRegisters::add(data::SEMPRE06(), {{"NUMREMP", "99"}, {"RASOEMP", "ULTIMA"}});
    SharedRegisters::add(data::CONTAS(), {{"CODICON", "999"}, {"NOMECON", "ULTIMA"}});
    SharedRegisters::openAll();
    for (const RegisterDef* def : {&companies(), &accounts()}) {
        // Clears the boxes so each register's pass counts only its own Alert.
        boxes.clearShown();
        const std::uint32_t records = selectRegister(def->fields).lastRec();
        QString code(def->fields.codeWidth, QLatin1Char(' '));
        CodeReservation reservation;
        EXPECT_FALSE(validateNewCode(*def, code, reservation)) << def->fields.alias;
        EXPECT_EQ(code.trimmed(), QString()) << def->fields.alias;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].kind, gui::BoxKind::Alert);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Informação"));
        EXPECT_EQ(selectRegister(def->fields).lastRec(), records) << "nothing stored";

        code = QStringLiteral("5");
        EXPECT_TRUE(validateNewCode(*def, code, reservation)) << def->fields.alias;
        EXPECT_EQ(code, zeroFilled(QStringLiteral("5"), def->fields.codeWidth));
    }
}

TEST_F(RegisterCodesTest, CancelReleasesTheCodeWithTheUndoTones)
{
    SharedRegisters::openAll();
    table::WorkArea& area = selectRegister(companies().fields);
    area.goTop();
    const std::uint32_t previous = area.recNo();
    QString code = QStringLiteral("  ");
    CodeReservation reservation;
    // The blank entry is reserved as 08 through validateNewCode.
    ASSERT_TRUE(validateNewCode(companies(), code, reservation));
    EXPECT_EQ(code, QStringLiteral("08"));

    // false ends the include as a cancel: the field values passed are not stored, the undo tones
    // sound, and the previous record becomes current again.
    endInclude(companies(), false, reservation, {{"RASOEMP", QStringLiteral("NAO GRAVAR")}}, previous);
    EXPECT_EQ(sounds.tones(), kUndo);
    EXPECT_EQ(area.recNo(), previous);
    area.goTo(reservation.recno);
    // The reserved record is marked deleted, so seekCode no longer finds 08 and nextCode offers it
    // again.
    EXPECT_TRUE(area.deleted());
    EXPECT_FALSE(seekCode(companies().fields, QStringLiteral("08")));
    EXPECT_EQ(nextCode(companies(), QStringLiteral("  ")), QStringLiteral("08")) << "offered again";
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RegisterCodesTest, CancelLeavesTheReservationWhenAnotherStationHoldsItsLock)
{
    SharedRegisters::openAll();
    const CodeReservation reservation = reserveCode(accounts(), QStringLiteral("   "));
    ASSERT_EQ(reservation.outcome, CodeOutcome::Reserved);
    // Another record lock of this station releases the append's lock.
    selectRegister(accounts().fields).goTop();
    ASSERT_TRUE(selectRegister(accounts().fields).rlock());
    // The other station takes the lock on the reserved record, so the release cannot lock it.
    const OtherStation holder(SharedRegisters::tablePath(data::CONTAS()), table::OpenMode::Shared,
                              OtherStation::recordLock(reservation.recno));
    ASSERT_TRUE(holder.granted());

    // With the lock refused, the release leaves record 002 in place and raises no box and no tone.
    EXPECT_EQ(releaseCode(accounts(), reservation), ReleaseOutcome::LockRefused);
    EXPECT_TRUE(seekCode(accounts().fields, QStringLiteral("002")));
    EXPECT_TRUE(sounds.tones().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RegisterCodesTest, ReleaseNeverDeletesAnotherRecordOfTheSameCode)
{
    SharedRegisters::openAll();
    const CodeReservation reservation = reserveCode(histories(), QStringLiteral("5"));
    ASSERT_EQ(reservation.outcome, CodeOutcome::Reserved);
    // Deleted elsewhere, and the code taken again by another record.
    ASSERT_TRUE(selectRegister(histories().fields).rlock());
    selectRegister(histories().fields).deleteRecord();
    selectRegister(histories().fields).commit();
    SharedRegisters::add(data::HISTORIC(), {{"CODIHIS", "005"}, {"NOMEHIS", "OUTRO"}});

    // The release targets its own record, which is now deleted, so it reports NotFound and leaves
    // the new record OUTRO in place.
    EXPECT_EQ(releaseCode(histories(), reservation), ReleaseOutcome::NotFound);
    ASSERT_TRUE(seekCode(histories().fields, QStringLiteral("005")));
    EXPECT_EQ(fieldText(histories(), "NOMEHIS").trimmed(), QStringLiteral("OUTRO"));
}

TEST_F(RegisterCodesTest, StationsReservingAtOnceNeverShareACode)
{
    constexpr int kStations = 4;
    constexpr int kEach = 8;
    // Four stations each reserve eight blank codes at once; each reserved code adds three
    // characters and a space to its station's line.
    const auto lines = vz::test::runStations(kStations, [](int) {
        table::use(SharedRegisters::tablePath(data::CONTAS()), "con", table::OpenMode::Shared);
        std::string codes;
        for (int i = 0; i < kEach; ++i) {
            const CodeReservation reservation = reserveCode(accountRegister().def, QStringLiteral("   "));
            codes += reservation.outcome == CodeOutcome::Reserved ? text::toWindows1252(reservation.code) : "busy";
            codes += ' ';
        }
        return codes;
    });
    std::multiset<std::string> taken;
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty());
        // Reads the line in four-character slots, so a busy outcome would surface as "bus".
        for (std::size_t at = 0; at < line.size(); at += 4)
            taken.insert(line.substr(at, 3));
    }
    // All 32 reservations succeed and no two stations get the same code.
    EXPECT_EQ(taken.size(), std::size_t(kStations * kEach));
    EXPECT_EQ(taken.count("bus"), 0u);
    EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), taken.size()) << "a code reserved twice";

    // The table agrees: one record per code, 001 to 033.
    SharedRegisters::openAll();
    table::WorkArea& area = selectRegister(accounts().fields);
    std::vector<QString> codes;
    for (area.goTop(); !area.eof(); area.skip())
        codes.push_back(fieldText(accounts(), "CODICON"));
    // The seed 001 plus the 32 reserved codes give 33 records, numbered 001 to 033 with no gaps.
    ASSERT_EQ(codes.size(), std::size_t(kStations * kEach + 1));
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], zeroFilled(QString::number(i + 1), 3));
}

TEST_F(RegisterCodesTest, StationsTypingTheSameNewCodeAtOnceStoreItOnce)
{
    constexpr int kStations = 6;
    // Six stations type the same new code 42 at once. Exactly one reservation succeeds, and each
    // of the others reports Exists.
    const auto lines = vz::test::runStations(kStations, [](int) {
        table::use(SharedRegisters::tablePath(data::SEMPRE06()), "emp", table::OpenMode::Shared);
        switch (reserveCode(companyRegister(), QStringLiteral("42")).outcome) {
        case CodeOutcome::Reserved:
            return std::string("reserved");
        case CodeOutcome::Exists:
            return std::string("exists");
        default:
            return std::string("other");
        }
    });
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reserved"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "exists"), kStations - 1);
    SharedRegisters::openAll();
    table::WorkArea& area = selectRegister(companies().fields);
    int stored = 0;
    for (area.goTop(); !area.eof(); area.skip())
        stored += fieldText(companies(), "NUMREMP") == QStringLiteral("42");
    EXPECT_EQ(stored, 1);
}

} // namespace
} // namespace vz::registers
