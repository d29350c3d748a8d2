/*
 * Drives VVIDEO and CTMPNAME with a fixed clock inside a temporary working folder and checks the
 * names they hand out. VVIDEO gives a report name of five letters, one for each digit of the
 * hour's units, the minutes and the seconds, with A for 0 up to J for 9. CTMPNAME gives a
 * temporary name made of the seconds since midnight to the hundredth, with the point dropped. Both
 * reserve the name by creating its file, skip names already present in any letter case, and move
 * on to the next free one.
 */
#include "session/report_names.h"

#include "platform/os/clock.h"
#include "support/process_state.h"
#include "support/stations.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace vz::session {
namespace {

namespace fs = std::filesystem;

class ReportNamesTest : public ::testing::Test {
protected:
    // Each test fixes the clock through at(), so the destructor puts the real clock back for
    // whatever runs next.
    ~ReportNamesTest() override { os::clock::useRealTime(); }
    // Sets the clock to the given time on one fixed day; only the time of day shapes the names
    // checked here.
    static void at(int h, int m, int s, int ms = 0) { os::clock::setFixed(QDateTime(QDate(2016, 5, 2), QTime(h, m, s, ms))); }
    bool exists(const std::string& name) const { return fs::exists(folder_.file(name)); }

    test::TempFolder folder_;
    // Declared after folder_ so the folder exists before it becomes the working folder, where the
    // functions create their files.
    test::ScopedWorkingFolder inFolder_{folder_.path()};
};

TEST_F(ReportNamesTest, ReportFileLettersComeFromTheHourUnitsMinutesAndSeconds)
{
    // 14:37:09 gives EDHAJ: E for the hour's units 4, D and H for 37, A and J for 09. 04:37:09 has
    // the same letters, so the EDHAJ file already made pushes it on to EDHAK.
    const struct {
        int h, m, s;
        const char* name;
    } cases[] = {
        {14, 37, 9, "Relatorio Tela EDHAJ.txt"},
        {4, 37, 9, "Relatorio Tela EDHAK.txt"}, // same letters: the first one is taken
        {0, 0, 0, "Relatorio Tela AAAAA.txt"},
        {23, 59, 59, "Relatorio Tela DFJFJ.txt"},
    };
    for (const auto& c : cases) {
        at(c.h, c.m, c.s);
        EXPECT_EQ(VVIDEO(), QString::fromLatin1(c.name));
        EXPECT_TRUE(exists(c.name)) << c.name;
        // The reserving file is created empty.
        EXPECT_EQ(fs::file_size(folder_.file(c.name)), 0u);
    }
}

// With EDHAZ and EDHBA taken, EDHAJ to EDHAY come out in turn. The last letter then rolls past Z
// and carries into the one before, giving EDHBA, which counts as taken despite its capitals, and
// so EDHBB is next.
TEST_F(ReportNamesTest, ATakenReportNameMovesToTheNextFreeLetters)
{
    std::ofstream(folder_.file("Relatorio Tela EDHAZ.txt")) << "another station's report";
    std::ofstream(folder_.file("RELATORIO TELA EDHBA.TXT")) << "taken in capitals";
    at(14, 37, 9);
    EXPECT_EQ(VVIDEO(), QStringLiteral("Relatorio Tela EDHAJ.txt"));
    for (char last = 'K'; last <= 'Y'; ++last)
        EXPECT_EQ(VVIDEO(), QStringLiteral("Relatorio Tela EDHA%1.txt").arg(QChar(last)));
    EXPECT_EQ(VVIDEO(), QStringLiteral("Relatorio Tela EDHBB.txt"));
    // The taken name's file keeps its contents, because the search only tests it and never writes
    // it.
    std::ifstream kept(folder_.file("Relatorio Tela EDHAZ.txt"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "another station's report");
}

// Six stations ask at the same second. All their names must differ, one of them must be the
// clock's own, and each must have its file.
TEST_F(ReportNamesTest, StationsStartingInTheSameSecondGetFilesOfTheirOwn)
{
    at(14, 37, 9);
    const std::vector<std::string> names =
        test::runStations(6, [](int) { return VVIDEO().toStdString(); });
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_TRUE(distinct.count("Relatorio Tela EDHAJ.txt"));
    for (const std::string& name : names)
        EXPECT_TRUE(exists(name)) << name;
}

// The working folder is entered first and deleted afterwards, so the current folder no longer
// exists and no file can be made there; the clock name still comes back.
TEST_F(ReportNamesTest, AFolderThatRefusesTheFileGivesTheClockNameUnreserved)
{
    const fs::path gone = folder_.file("gone");
    fs::create_directory(gone);
    test::ScopedWorkingFolder inGone(gone);
    fs::remove(gone);
    at(14, 37, 9);
    EXPECT_EQ(VVIDEO(), QStringLiteral("Relatorio Tela EDHAJ.txt"));
}

TEST_F(ReportNamesTest, TemporaryNamesAreTheSecondsWithoutThePoint)
{
    // CTMPNAME takes the folder with its trailing slash and returns it followed by the name.
    const QString folder = QString::fromStdString(folder_.path().string()) + u'/';
    // 12:34:56.780 is 45296.78 seconds, giving 4529678. 0.05 seconds gives 005 and 1 second gives
    // 100, so both decimal places are kept.
    const struct {
        int h, m, s, ms;
        const char* name;
    } cases[] = {
        {12, 34, 56, 780, "4529678.dbf"},
        {12, 34, 56, 785, "4529679.dbf"}, // same hundredth: the next one
        {0, 0, 0, 50, "005.dbf"},
        {0, 0, 1, 0, "100.dbf"},
    };
    for (const auto& c : cases) {
        at(c.h, c.m, c.s, c.ms);
        EXPECT_EQ(CTMPNAME(folder), folder + QString::fromLatin1(c.name));
        EXPECT_TRUE(exists(c.name)) << c.name;
    }
}

TEST_F(ReportNamesTest, ATemporaryNameTakenInCapitalsIsSkipped)
{
    // 4529678.DBF in capitals blocks 4529678.dbf, so the next hundredth is taken.
    std::ofstream(folder_.file("4529678.DBF")) << "x";
    at(12, 34, 56, 780);
    const QString folder = QString::fromStdString(folder_.path().string()) + u'/';
    EXPECT_EQ(CTMPNAME(folder), folder + QStringLiteral("4529679.dbf"));
}

} // namespace
} // namespace vz::session
