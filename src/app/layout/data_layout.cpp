#include "app/layout/data_layout.h"

#include "app/layout/chime.h"
#include "app/layout/pictures.h"
#include "platform/os/paths.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <functional>
#include <span>
#include <system_error>

// The built libraries of the DLL folder, linked in as resources.
static void loadLibraryPayload()
{
    Q_INIT_RESOURCE(dll_payload);
}

namespace vz::app {
namespace {

namespace fs = std::filesystem;

const QString kTitle = QStringLiteral("Vazezar Edura Duvav");

const QColor kGreen(0, 128, 64), kBlue(30, 90, 170), kTeal(0, 128, 128), kOrange(210, 110, 20),
    kPurple(110, 50, 140), kRed(180, 30, 30), kGrey(90, 90, 100), kNavy(20, 40, 110), kGold(190, 150, 20);

struct PictureFile {
    const char* name; // as the screens spell it
    TileSpec tile;
};

// Ribbon buttons (48 by 48): the feature's letters or a pictogram.
const PictureFile kRibbonPictures[] = {
    {"livrocaixa.bmp", {48, 48, kGreen, Pictogram::Letters, "LD"}},
    {"historico.bmp", {48, 48, kBlue, Pictogram::Letters, "H"}},
    {"contas.bmp", {48, 48, kTeal, Pictogram::Letters, "C"}},
    {"copiasegu.bmp", {48, 48, kOrange, Pictogram::Letters, "CS"}},
    {"BackupPer.bmp", {48, 48, kPurple, Pictogram::Letters, "BP"}},
    {"Desligar.bmp", {48, 48, kRed, Pictogram::Power, {}}},
    {"livcai.bmp", {48, 48, kGreen, Pictogram::Letters, "LD"}},
    {"razaohis.bmp", {48, 48, kBlue, Pictogram::Letters, "RH"}},
    {"termos.bmp", {48, 48, kGrey, Pictogram::Letters, "T"}},
    {"ResuCaiHis.bmp", {48, 48, kNavy, Pictogram::Letters, "RDH"}},
    {"ResuCaiCon.bmp", {48, 48, kNavy, Pictogram::Letters, "RDC"}},
    {"Reorganizar.bmp", {48, 48, kTeal, Pictogram::Letters, "R"}},
    {"trocaemp.bmp", {48, 48, kOrange, Pictogram::Letters, "ME"}},
    {"Paginas.bmp", {48, 48, kGrey, Pictogram::Letters, "P"}},
    {"cademp.bmp", {48, 48, kPurple, Pictogram::Letters, "CE"}},
    {"Conversor.bmp", {48, 48, kBlue, Pictogram::Letters, "Aa"}},
};

// Dialog buttons, the lookups' magnifiers and the report logo.
const PictureFile kDialogPictures[] = {
    {"ok.bmp", {16, 16, kGreen, Pictogram::Check, {}}},
    {"cancela.bmp", {16, 16, kRed, Pictogram::Cross, {}}},
    {"lupa2.bmp", {12, 12, kBlue, Pictogram::Magnifier, {}}},
    {"LUPA.BMP", {32, 32, kBlue, Pictogram::Magnifier, {}}},
    {"incluir.bmp", {24, 24, kGreen, Pictogram::Plus, {}}},
    {"alterar.bmp", {24, 24, kOrange, Pictogram::Pencil, {}}},
    {"excluir.bmp", {24, 24, kRed, Pictogram::Minus, {}}},
    {"visualiz.bmp", {24, 24, kTeal, Pictogram::Eye, {}}},
    {"pesquisa.bmp", {24, 24, kBlue, Pictogram::Magnifier, {}}},
    {"imprimir.bmp", {24, 24, kGrey, Pictogram::Printer, {}}},
    {"saida.bmp", {24, 24, kRed, Pictogram::Exit, {}}},
    {"receita.bmp", {24, 24, kGold, Pictogram::Letters, "Σ"}},
    {"filtro.bmp", {24, 24, kPurple, Pictogram::Funnel, {}}},
    {"logoEmp.Bmp", {120, 48, kNavy, Pictogram::Letters, "VED"}},
};

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class Layout {
public:
    // Writes the file unless one of that name (any case) is there already.
    void place(const QString& windowsPath, const std::function<QByteArray()>& content)
    {
        const fs::path target = os::resolve(windowsPath);
        std::error_code error;
        if (!fs::exists(target, error))
            store(target, content());
    }

    // Writes the file, replacing an installed copy that differs (a
    // placeholder or an older build); runnable like a library.
    void install(const QString& windowsPath, const QByteArray& bytes)
    {
        const fs::path target = os::resolve(windowsPath);
        QFile installed(QString::fromStdString(target.string()));
        if (!bytes.isEmpty() && installed.open(QIODevice::ReadOnly) && installed.readAll() == bytes)
            return;
        installed.close();
        if (store(target, bytes)) {
            std::error_code error;
            fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, error);
        }
    }

    void placePicture(const QString& name, const std::function<QImage()>& draw)
    {
        place(inDataFolder(name), [&draw] { return bmpBytes(draw()); });
    }

    static QString inDataFolder(const QString& name)
    {
        return QLatin1Char('\\') + QString::fromUtf8(os::kDataFolderName.data(), os::kDataFolderName.size()) +
               QLatin1Char('\\') + name;
    }

    LayoutResult result;

private:
    // Swaps the bytes in whole; an empty content counts as a failure.
    bool store(const fs::path& target, const QByteArray& bytes)
    {
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        QSaveFile file(QString::fromStdString(target.string()));
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            result.failed.push_back(target);
            return false;
        }
        result.created.push_back(target);
        return true;
    }
};

} // namespace

QByteArray previewResourceLibrary()
{
    loadLibraryPayload();
    return resourceBytes(QStringLiteral(":/dll/Prev32.dll"));
}

LayoutResult layDataFolder()
{
    Layout layout;
    std::error_code error;
    fs::create_directories(os::dataFolder(), error);
    loadLibraryPayload();
    // The state-registration library under the name the program loads, and a
    // copy under the name the start-up's check asks for: the same library, so
    // that the file the check finds is what its name says.
    const auto stateRegistrationLibrary = [] { return resourceBytes(QStringLiteral(":/dll/DLLINSCE.DLL")); };
    layout.place(Layout::inDataFolder(QStringLiteral("DLL\\DLLINSCE.DLL")), stateRegistrationLibrary);
    layout.place(Layout::inDataFolder(QStringLiteral("DLL\\DLLINSCE32.DLL")), stateRegistrationLibrary);
    layout.install(Layout::inDataFolder(QStringLiteral("DLL\\Prev32.dll")), previewResourceLibrary());
    layout.install(Layout::inDataFolder(QStringLiteral("DLL\\bszip.dll")),
                   resourceBytes(QStringLiteral(":/dll/bszip.dll")));
    layout.place(Layout::inDataFolder(QStringLiteral("abertura.wav")), chimeWav);
    layout.placePicture(QStringLiteral("Abertura.bmp"), [] { return drawOpeningPicture(kTitle); });
    layout.placePicture(QStringLiteral("seletor.bmp"), [] { return drawSelectorPicture(kTitle); });
    for (const auto& pictures : {std::span<const PictureFile>(kRibbonPictures), std::span<const PictureFile>(kDialogPictures)})
        for (const PictureFile& picture : pictures)
            layout.placePicture(QString::fromUtf8(picture.name), [&picture] { return drawTile(picture.tile); });
    return layout.result;
}

} // namespace vz::app
