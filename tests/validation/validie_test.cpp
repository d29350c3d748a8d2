// VALIDIE through the real run-time loading path: the data folder is laid out
// by the layout tool's code, which installs the library the build made into
// the DLL folder, and the library is loaded from there for each call.
#include "validation/validie.h"

#include "app/layout/data_layout.h"
#include "platform/gui/boxscript.h"
#include "platform/os/paths.h"
#include "session/sessao.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace vz::validation {
namespace {

namespace fs = std::filesystem;

// Box for a registration the library answers with 1, a wrong check digit.
const gui::ShownBox kRejected{gui::BoxKind::Info, QString::fromUtf8("Inscrição Estadual , Reprovada !!!"),
                              QString::fromUtf8("Inválido")};
// Box for an unknown state or a malformed number (answers 2 and 3). It also follows each failed
// load in the last two tests.
const gui::ShownBox kConflict{gui::BoxKind::Info,
                              QString::fromUtf8("Inscrição Estadual , Inscrição ou Estado não Existe !!!"),
                              QStringLiteral("Conflito")};
// Alert for a library file that is missing, cannot be loaded or lacks its function; the text must
// match exactly.
const gui::ShownBox kNotLoaded{gui::BoxKind::Alert, QStringLiteral("Error code: 0 loading DLLINSCE.DLL"),
                               QStringLiteral("Alert")};

class ValidieTest : public ::testing::Test {
protected:
    // The order matters. The session is reset, then the data folder is laid out under the
    // temporary drive, and the library must be installed there; each ASSERT stops the test on
    // failure. The working folder moves into the data folder only after the layout has created it.
    void SetUp() override
    {
        session::Sessao::reset();
        const app::LayoutResult laid = app::layDataFolder();
        ASSERT_TRUE(laid.failed.empty());
        ASSERT_TRUE(fs::is_regular_file(library()));
        workingFolder_.emplace(os::dataFolder());
    }

    // The path where the layout installs the library and where each VALIDIE call loads it from.
    fs::path library() const { return os::dataFolder() / "DLL" / "DLLINSCE.DLL"; }

    // Reads this process's memory map and reports whether any mapped path contains the library's
    // name, that is, whether it is still loaded.
    static bool libraryIsMapped()
    {
        std::ifstream maps("/proc/self/maps");
        std::stringstream text;
        text << maps.rdbuf();
        return text.str().find("DLLINSCE.DLL") != std::string::npos;
    }

    test::TempFolder drive_;
    // Points VAZEZAR_DRIVE at the temporary folder for the test's lifetime. It is declared after
    // drive_ because members are built in declaration order and this one reads drive_.path().
    test::ScopedEnv driveSetting_{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive_.path().string())};
    // Optional so it can be built in SetUp once the folder exists, rather than when the fixture is
    // constructed.
    std::optional<test::ScopedWorkingFolder> workingFolder_;
    gui::BoxScript boxes_;
};

TEST_F(ValidieTest, TheLibraryAnswersAsDocumented)
{
    // The raw answers the other tests rely on: 0 accepted, 1 wrong check digit, 2 unknown state, 3
    // malformed number (a letter O among the digits). None of them raises a box.
    EXPECT_EQ(CON_INSC(QStringLiteral("110.042.490.114"), QStringLiteral("SP")), 0);
    EXPECT_EQ(CON_INSC(QStringLiteral("110.042.490.115"), QStringLiteral("SP")), 1);
    EXPECT_EQ(CON_INSC(QStringLiteral("110.042.490.114"), QStringLiteral("XX")), 2);
    EXPECT_EQ(CON_INSC(QStringLiteral("11004249O114"), QStringLiteral("SP")), 3);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ValidieTest, ARightRegistrationPassesSilently)
{
    // Punctuation, a lower-case state, blanks around the number and the word ISENTO are all
    // accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"110.042.490.114", "SP"}, {"P-01100424.3/002", "SP"}, {"0623079040081", "MG"},
        {"24000004-8", "AL"},      {"ISENTO", "PR"},           {" 123456-63 ", "ba"},
    };
    for (const auto& [registration, state] : cases)
        EXPECT_TRUE(VALIDIE(QString::fromUtf8(registration), QString::fromUtf8(state))) << registration;
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ValidieTest, AWrongCheckDigitIsReprovada)
{
    EXPECT_FALSE(VALIDIE(QStringLiteral("110.042.490.115"), QStringLiteral("SP")));
    EXPECT_FALSE(VALIDIE(QStringLiteral("062.307.904/0082"), QStringLiteral("MG")));
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{kRejected, kRejected}));
}

TEST_F(ValidieTest, AnUnknownStateOrAMalformedNumberIsAConflict)
{
    EXPECT_FALSE(VALIDIE(QStringLiteral("110.042.490.114"), QStringLiteral("XX")));
    EXPECT_FALSE(VALIDIE(QStringLiteral("24000004A"), QStringLiteral("AL")));
    EXPECT_FALSE(VALIDIE(QStringLiteral("110.042.490.114"), QString()));
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{kConflict, kConflict, kConflict}));
}

TEST_F(ValidieTest, AnEmptyRegistrationPassesAsNineZeros)
{
    // Empty or all-blank input is stored in VINSCEST as nine zeros and passes even for the unknown
    // state XX. The variable is cleared between the two calls so the second read shows the second
    // call's write.
    EXPECT_TRUE(VALIDIE(QString(), QStringLiteral("SP")));
    EXPECT_EQ(session::TextVar("VINSCEST").get(), QStringLiteral("000000000"));
    session::TextVar("VINSCEST").set(QString());
    EXPECT_TRUE(VALIDIE(QStringLiteral("         "), QStringLiteral("XX")));
    EXPECT_EQ(session::TextVar("VINSCEST").get(), QStringLiteral("000000000"));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ValidieTest, TheLibraryIsUnloadedAfterEachCall)
{
    // The library is not mapped before any call, and it is not mapped again after a successful
    // call.
    EXPECT_FALSE(libraryIsMapped());
    EXPECT_TRUE(VALIDIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    EXPECT_FALSE(libraryIsMapped());
    // Loaded anew at the next call: a library put in its place is the one asked.
    fs::remove(library());
    // With the file gone, the next call fails to load and shows the not-loaded alert, then the
    // conflict box.
    EXPECT_FALSE(VALIDIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{kNotLoaded, kConflict}));
}

// A library that is missing, is no library at all, or lacks the function.
TEST_F(ValidieTest, ALibraryThatDoesNotLoadGivesTheErrorCodeBox)
{
    // Three ways to break the library file: absent, plain text, or the build's library that
    // exports only another function.
    const auto putMissing = [this] { fs::remove(library()); };
    const auto putText = [this] { std::ofstream(library()) << "MZ not a library"; };
    const auto putWithoutExport = [this] {
        fs::copy_file(VZ_LIBRARY_WITHOUT_EXPORT, library(), fs::copy_options::overwrite_existing);
    };
    for (const auto& put : {std::function<void()>(putMissing), std::function<void()>(putText),
                            std::function<void()>(putWithoutExport)}) {
        // Each round starts with no file at the library path.
        fs::remove(library());
        put();
        // Clears earlier boxes so only this round's boxes are compared.
        boxes_.clearShown();
        EXPECT_EQ(CON_INSC(QStringLiteral("110.042.490.114"), QStringLiteral("SP")), std::nullopt);
        EXPECT_FALSE(VALIDIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
        // The library is asked first even for an empty registration, which still passes.
        EXPECT_TRUE(VALIDIE(QString(), QStringLiteral("SP")));
        // CON_INSC gives nullopt with one alert. The failed VALIDIE adds an alert and a conflict
        // box, and the empty registration adds only an alert.
        EXPECT_EQ(boxes_.shown(), (std::vector<gui::ShownBox>{kNotLoaded, kNotLoaded, kConflict, kNotLoaded}));
    }
}

} // namespace
} // namespace vz::validation
