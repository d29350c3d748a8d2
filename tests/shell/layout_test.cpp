// The data-folder layout: every file the screens name is created once, in
// readable form, and a second run or a file already there changes nothing.
#include "app/layout/data_layout.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

namespace vz::app {
namespace {

namespace fs = std::filesystem;

// Every picture the screens, the ribbon and the reports name.
const char* const kPictures[] = {
    "Abertura.bmp", "seletor.bmp",     "lupa2.bmp",     "LUPA.BMP",      "ok.bmp",         "cancela.bmp",
    "livrocaixa.bmp", "historico.bmp", "contas.bmp",    "copiasegu.bmp", "BackupPer.bmp",  "Desligar.bmp",
    "livcai.bmp",   "razaohis.bmp",    "termos.bmp",    "ResuCaiHis.bmp", "ResuCaiCon.bmp", "Reorganizar.bmp",
    "trocaemp.bmp", "Paginas.bmp",     "cademp.bmp",    "Conversor.bmp", "incluir.bmp",    "alterar.bmp",
    "excluir.bmp",  "visualiz.bmp",    "pesquisa.bmp",  "imprimir.bmp",  "saida.bmp",      "receita.bmp",
    "filtro.bmp",   "logoEmp.Bmp",
};

// Reads the whole file in binary, so bytes compare exactly with no line-end changes.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below a folder with its bytes.
std::map<fs::path, std::string> snapshot(const fs::path& root)
{
    std::map<fs::path, std::string> files;
    // Folders are skipped here; only regular files carry bytes to compare.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path()] = contents(entry.path());
    return files;
}

// Points VAZEZAR_DRIVE at a temporary folder for each test, and the data folder is DUDUD below it.
// drive_ is declared before driveSetting_ so its path exists when the setting is built.
class LayoutTest : public ::testing::Test {
protected:
    fs::path data() const { return drive_.path() / "DUDUD"; }

    test::TempFolder drive_;
    test::ScopedEnv driveSetting_{"VAZEZAR_DRIVE", QByteArray::fromStdString(drive_.path().string())};
};

TEST_F(LayoutTest, AFreshDriveGetsEveryFileOnce)
{
    const LayoutResult result = layDataFolder();
    EXPECT_TRUE(result.failed.empty());

    // Four files under DLL and the opening sound, plus every picture. Both lists are sorted
    // because the order of creation is not checked.
    std::vector<fs::path> expected{data() / "DLL" / "DLLINSCE.DLL", data() / "DLL" / "DLLINSCE32.DLL",
                                   data() / "DLL" / "Prev32.dll", data() / "DLL" / "bszip.dll",
                                   data() / "abertura.wav"};
    for (const char* name : kPictures)
        expected.push_back(data() / name);
    std::vector<fs::path> created = result.created;
    std::sort(created.begin(), created.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(created, expected);

    for (const char* name : kPictures) {
        const QImage picture(QString::fromStdString((data() / name).string()), "BMP");
        EXPECT_FALSE(picture.isNull()) << name;
    }
    // The opening picture is also checked for its size, 281 by 200; the others are only checked
    // for loading as BMP.
    EXPECT_EQ(QImage(QString::fromStdString((data() / "Abertura.bmp").string())).size(), QSize(281, 200));
    // The state-registration library the build made, under both names: an ELF shared object.
    const std::string library = contents(data() / "DLL" / "DLLINSCE.DLL");
    // The literal is split so the hex escape stops before E, which is itself a hex digit.
    EXPECT_EQ(library.substr(0, 4), "\x7F" "ELF");
    EXPECT_EQ(contents(data() / "DLL" / "DLLINSCE32.DLL"), library);
    EXPECT_GT(fs::file_size(data() / "DLL" / "Prev32.dll"), 0u);
}

// Reads the 44-byte canonical header: RIFF size at 4, format at 20, channels at 22, sample rate at
// 24, byte rate at 28, bits at 34, data size at 40.
TEST_F(LayoutTest, TheOpeningSoundIsAPlayablePcmWave)
{
    layDataFolder();
    const std::string wav = contents(data() / "abertura.wav");
    // Asserted rather than expected, so the header reads below stay inside the string.
    ASSERT_GT(wav.size(), 44u);
    const auto u16 = [&wav](std::size_t at) { return qFromLittleEndian<quint16>(wav.data() + at); };
    const auto u32 = [&wav](std::size_t at) { return qFromLittleEndian<quint32>(wav.data() + at); };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u16(34), 16); // bits per sample
    // Mono 16-bit audio takes two bytes per sample, so the byte rate is twice the sample rate.
    EXPECT_EQ(u32(28), u32(24) * 2);
    EXPECT_EQ(wav.substr(36, 4), "data");
    const quint32 dataBytes = u32(40);
    // The data chunk runs to the end of the file, so no other chunk follows it.
    EXPECT_EQ(dataBytes, wav.size() - 44);
    // Between a tenth of a second and two seconds, and not silent.
    EXPECT_GT(dataBytes, u32(24) * 2 / 10);
    EXPECT_LT(dataBytes, u32(24) * 2 * 2);
    qint16 peak = 0;
    // Steps two bytes at a time from the end of the header; at + 1 < size keeps a trailing odd
    // byte out of the last sample.
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
        peak = std::max<qint16>(peak, qAbs(qFromLittleEndian<qint16>(wav.data() + at)));
    EXPECT_GT(peak, 3000);
}

// Compares both bytes and last-write times, so a second run that rewrote a file with equal bytes
// would still fail.
TEST_F(LayoutTest, ASecondRunChangesNothing)
{
    layDataFolder();
    const auto before = snapshot(drive_.path());
    // Times cover every entry, folders included, unlike snapshot.
    const auto times = [this] {
        std::map<fs::path, fs::file_time_type> t;
        for (const auto& entry : fs::recursive_directory_iterator(drive_.path()))
            t[entry.path()] = entry.last_write_time();
        return t;
    };
    const auto timesBefore = times();
    const LayoutResult again = layDataFolder();
    EXPECT_TRUE(again.created.empty());
    EXPECT_TRUE(again.failed.empty());
    EXPECT_EQ(snapshot(drive_.path()), before);
    EXPECT_EQ(times(), timesBefore);
}

// Files and folders already there under another case are used, never doubled.
TEST_F(LayoutTest, ExistingFilesAreLeftAloneWhateverTheirCase)
{
    // The data folder and its DLL folder exist in lower case, with OK.BMP and dllinsce32.dll in
    // other cases. The run writes into these folders instead of making DUDUD, and leaves both
    // files as they are.
    fs::create_directories(drive_.path() / "dudud" / "dll");
    std::ofstream(drive_.path() / "dudud" / "OK.BMP") << "the operator's own picture";
    std::ofstream(drive_.path() / "dudud" / "dll" / "dllinsce32.dll") << "the real library";

    const LayoutResult result = layDataFolder();
    EXPECT_TRUE(result.failed.empty());
    EXPECT_FALSE(fs::exists(drive_.path() / "DUDUD"));
    EXPECT_EQ(contents(drive_.path() / "dudud" / "OK.BMP"), "the operator's own picture");
    EXPECT_EQ(contents(drive_.path() / "dudud" / "dll" / "dllinsce32.dll"), "the real library");
    EXPECT_FALSE(fs::exists(drive_.path() / "dudud" / "ok.bmp"));
    EXPECT_TRUE(fs::exists(drive_.path() / "dudud" / "dll" / "Prev32.dll"));
    EXPECT_TRUE(fs::exists(drive_.path() / "dudud" / "dll" / "DLLINSCE.DLL"));
    EXPECT_TRUE(fs::exists(drive_.path() / "dudud" / "cancela.bmp"));
    // Every picture and the five other files, less the two already there: 32 + 5 - 2 = 35 created.
    EXPECT_EQ(result.created.size(), std::size(kPictures) + 5 - 2);
}

// The zip library we build goes into the DLL folder, replacing a placeholder
// or an older build, and stays when it is the same.
TEST_F(LayoutTest, TheBuiltZipLibraryReplacesWhatDiffers)
{
    // VZ_DLL_DIR is where the build put its zip library. A placeholder named BSZIP.DLL sits in a
    // lower-case dll folder in its way.
    const std::string built = contents(fs::path(VZ_DLL_DIR) / "bszip.dll");
    ASSERT_EQ(built.substr(0, 4), "\x7F" "ELF");
    fs::create_directories(data() / "dll");
    std::ofstream(data() / "dll" / "BSZIP.DLL") << "placeholder";

    const LayoutResult result = layDataFolder();
    EXPECT_TRUE(result.failed.empty());
    // The placeholder is overwritten under its existing name and counted once among the created
    // files, with no lower-case copy beside it.
    EXPECT_EQ(std::count(result.created.begin(), result.created.end(), data() / "dll" / "BSZIP.DLL"), 1);
    EXPECT_EQ(contents(data() / "dll" / "BSZIP.DLL"), built);
    EXPECT_FALSE(fs::exists(data() / "dll" / "bszip.dll"));

    // With the same bytes on a second run, nothing is created and the file stays.
    const LayoutResult again = layDataFolder();
    EXPECT_TRUE(again.created.empty());
    EXPECT_EQ(contents(data() / "dll" / "BSZIP.DLL"), built);
}

} // namespace
} // namespace vz::app
