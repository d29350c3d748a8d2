/*
 * Tests the startup update check: reading the published version from atualiza.xml on the web
 * server, when the check may run (online, and with neither desenv.sys nor ftp.sys on the drive
 * root), comparing versions, the question's exact text, the installer's address, and the whole
 * step through runUpdateCheck. The UpdateCheck fixture points the drive, the connection test host
 * and the web host at a temporary folder and a local fake server through environment settings.
 * BoxScript collects the message boxes and answers No unless yes() is called first, and UrlCatcher
 * collects what would open in the browser.
 */
#include "site/isconnected.h"
#include "session/sessao.h"
#include "shell/update_check.h"
#include "site/versaosite.h"

#include "platform/gui/boxscript.h"
#include "platform/net/fake_http_server.h"
#include "platform/net/url_catcher.h"
#include "support/case_name.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QByteArray>
#include <fstream>
#include <gtest/gtest.h>

using vz::shell::StartupAction;
using vz::test::FakeHttpServer;
using vz::test::ScopedEnv;

namespace {

QByteArray versionFile(const QByteArray& version)
{
    // Gives the file as the server would publish it, with CRLF line ends and the version in the
    // liv attribute.
    return "<?xml version=\"1.0\"?>\r\n<atualiza liv=\"" + version + "\" reg=\"02.2016.01\"/>\r\n";
}

// A machine whose drive root is a fresh folder, online through localhost and
// whose web server is a local canned server.
class UpdateCheck : public ::testing::Test {
protected:
    vz::test::TempFolder drive;
    FakeHttpServer server;
    // Members are built in declaration order, so drive and server already exist when these
    // settings read their path and port.
    ScopedEnv driveSetting{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive.path().string())};
    ScopedEnv testHost{"VAZEZAR_PUBLIC_TEST_HOST", "localhost"};
    ScopedEnv webHost{"VAZEZAR_WEB_HOST", server.hostAndPort().toUtf8()};
    vz::gui::BoxScript boxes;
    vz::test::UrlCatcher browser;

    // The session is reset so that state left by an earlier case does not carry over.
    void SetUp() override { vz::session::Sessao::reset(); }
    // Writes a one-character file on the drive root; only its presence matters to the checks.
    void touch(const char* name) { std::ofstream(drive.file(name)) << "x"; }
};

TEST_F(UpdateCheck, VersionIsReadFromTheFileAtTheServerRoot)
{
    server.answer(200, versionFile("02.2016.03"));
    EXPECT_EQ(vz::site::VERSAOSITE(), QString("02.2016.03"));
    EXPECT_EQ(server.paths(), QStringList{"/atualiza.xml"});
}

// Without liv=", reading starts at the fifth character (index 4) and stops at the next double
// quote: "<atualiza versao=\"02..." gives "aliza versao=\"02.2016.02".
TEST_F(UpdateCheck, FileWithoutTheMarkerGivesTextFromItsFifthCharacter)
{
    server.answer(200, "<atualiza versao=\"02.2016.02\" reg=\"1\"/>");
    EXPECT_EQ(vz::site::VERSAOSITE(), QString("aliza versao=\"02.2016.02"));
}

TEST_F(UpdateCheck, ServerErrorGivesNoVersion)
{
    server.answer(500, "oops");
    EXPECT_EQ(vz::site::VERSAOSITE(), std::nullopt);
}

TEST_F(UpdateCheck, ServerDownGivesNoVersion)
{
    // Points the web host at a port where nothing listens, for the life of this case.
    ScopedEnv downHost{"VAZEZAR_WEB_HOST", FakeHttpServer::closedHostAndPort().toUtf8()};
    EXPECT_EQ(vz::site::VERSAOSITE(), std::nullopt);
}

TEST_F(UpdateCheck, AllowedOnlyOnlineAndWithoutMarkerFiles)
{
    // Holds by default, because the fixture makes localhost the test host and the drive has no
    // markers.
    EXPECT_TRUE(vz::shell::updateCheckAllowed());
    {
        ScopedEnv offline{"VAZEZAR_PUBLIC_TEST_HOST", "offline.invalid"};
        EXPECT_FALSE(vz::shell::updateCheckAllowed());
    }
    touch("desenv.sys");
    EXPECT_FALSE(vz::shell::updateCheckAllowed());
}

TEST_F(UpdateCheck, FtpMarkerAloneStopsIt)
{
    touch("ftp.sys");
    EXPECT_FALSE(vz::shell::updateCheckAllowed());
}

// Only the first tver.length() characters of the published text count. "02.2016.02a" cut to 10
// characters matches, while the 9-character "02.2016.0" and the empty text do not.
TEST(VersionComparison, ComparedOverTheProgramVersionLength)
{
    const QString tver = "02.2016.02";
    EXPECT_TRUE(vz::shell::versionIsCurrent("02.2016.02", tver));
    EXPECT_TRUE(vz::shell::versionIsCurrent("02.2016.02a", tver));
    EXPECT_FALSE(vz::shell::versionIsCurrent("02.2016.03", tver));
    EXPECT_FALSE(vz::shell::versionIsCurrent("02.2016.0", tver));
    EXPECT_FALSE(vz::shell::versionIsCurrent("", tver));
}

TEST(UpdateQuestion, TextIsExact)
{
    EXPECT_EQ(vz::shell::updateQuestion("02.2016.03", "02.2016.02"),
              QString::fromUtf8("Atenção Usuario,seu sistema está desatualizado ,\r\n"
                                "Existe Uma Nova Versão No Site :02.2016.03\r\n"
                                "Versão Atual:02.2016.02\r\n"
                                "Deseja Fazer o Download?"));
}

TEST_F(UpdateCheck, InstallerAddressIsOnTheWebServer)
{
    // The address is built from the web host setting, so it follows the fake server's port.
    EXPECT_EQ(vz::shell::installerUrl(),
              QUrl("http://" + server.hostAndPort() + "/sistemas/vorb/Vorb_Atualiza.exe"));
}

// What the whole step did for one published version.
struct VersionCase {
    const char* name;
    const char* published;
    // Whether the Yes/No question is expected for this published version.
    bool asks;
};

// Makes the test output show the case's name instead of its bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class PublishedVersion : public UpdateCheck, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(PublishedVersion, AsksOnlyWhenTheVersionDiffers)
{
    server.answer(200, versionFile(GetParam().published));
    // The empty box script answers No, so the step continues and nothing opens in the browser.
    EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::Continue); // the empty script answers No
    EXPECT_EQ(server.requestCount(), 1);
    if (GetParam().asks) {
        const std::vector<vz::gui::ShownBox> expected{
            {vz::gui::BoxKind::YesNo, vz::shell::updateQuestion(GetParam().published, "02.2016.02"), "Pergunta"}};
        EXPECT_EQ(boxes.shown(), expected);
    } else {
        EXPECT_TRUE(boxes.shown().empty());
    }
    EXPECT_TRUE(browser.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, PublishedVersion,
                         ::testing::Values(VersionCase{"TheRunningOne", "02.2016.02", false},
                                           VersionCase{"TheRunningOneWithMoreAfterIt", "02.2016.02a", false},
                                           VersionCase{"ANewerOne", "02.2016.03", true},
                                           VersionCase{"AShorterOne", "02.2016.0", true},
                                           VersionCase{"None", "", true}),
                         vz::test::CaseName());

TEST_F(UpdateCheck, FileWithoutTheMarkerRaisesTheQuestion)
{
    server.answer(200, "<atualiza/>");
    EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::Continue);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // With no double quote at all, the text runs from the fifth character to the end:
    // "<atualiza/>" gives "aliza/>".
    EXPECT_EQ(boxes.shown()[0].text, vz::shell::updateQuestion("aliza/>", "02.2016.02"));
}

TEST_F(UpdateCheck, YesOpensTheInstallerAndEndsTheProgram)
{
    server.answer(200, versionFile("02.2016.03"));
    // Queues a Yes answer for the next question box.
    boxes.yes();
    EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::EndProgram);
    EXPECT_EQ(browser.opened, QList<QUrl>{vz::shell::installerUrl()});
    // Only the version file was fetched: the installer is the browser's business.
    EXPECT_EQ(server.paths(), QStringList{"/atualiza.xml"});
}

TEST_F(UpdateCheck, MarkerFilesMeanNoRequestAtAll)
{
    server.answer(200, versionFile("02.2016.03"));
    // Each marker is placed on its own fresh drive, and the setting is restored at the end of each
    // loop.
    for (const char* marker : {"desenv.sys", "ftp.sys"}) {
        vz::test::TempFolder otherDrive;
        ScopedEnv drive{"VAZEZAR_DRIVE", QByteArray::fromStdString(otherDrive.path().string())};
        std::ofstream(otherDrive.file(marker)) << "x";
        EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::Continue) << marker;
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(UpdateCheck, OfflineMeansNoRequest)
{
    server.answer(200, versionFile("02.2016.03"));
    ScopedEnv offline{"VAZEZAR_PUBLIC_TEST_HOST", "offline.invalid"};
    EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::Continue);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(UpdateCheck, ServerDownSkipsTheCheck)
{
    ScopedEnv downHost{"VAZEZAR_WEB_HOST", FakeHttpServer::closedHostAndPort().toUtf8()};
    EXPECT_EQ(vz::shell::runUpdateCheck(), StartupAction::Continue);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(UpdateCheck, ConnectionTestLooksUpTheGivenHostOrTheWebServer)
{
    EXPECT_TRUE(vz::site::ISCONNECTED("localhost"));
    EXPECT_FALSE(vz::site::ISCONNECTED("offline.invalid"));
    // The web server setting carries a port, which is not part of the name.
    EXPECT_TRUE(vz::site::ISCONNECTED());
    ScopedEnv unknownServer{"VAZEZAR_WEB_HOST", "www.offline.invalid:8080"};
    EXPECT_FALSE(vz::site::ISCONNECTED(""));
}

} // namespace

#include "platform/net/moc_url_catcher.cpp"
