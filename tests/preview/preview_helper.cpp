#include "preview_helper.h"

#include "support/preview_library.h"
#include "session/sessao.h"

#include <QFile>

namespace vz::test {

namespace fs = std::filesystem;

PreviewPlace::PreviewPlace(bool withLibrary)
{
    fs::create_directories(working() / "DLL");
    fs::create_directories(temporary());
    if (withLibrary)
        installPreviewLibrary(working());
    inWorking_ = std::make_unique<ScopedWorkingFolder>(working());
    tmpdir_ = std::make_unique<ScopedEnv>("TMPDIR", QByteArray::fromStdString(temporary().string()));
    session::Sessao::reset();
}

QString PreviewPlace::writeReport(const QByteArray& bytes, const QString& name)
{
    QFile file(QString::fromStdString((working() / name.toStdString()).string()));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return name;
}

std::vector<fs::path> PreviewPlace::temporaryFiles() const
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(temporary()))
        files.push_back(entry.path().filename());
    return files;
}

QByteArray reportText(int pages, int lines, bool condensed)
{
    QByteArray text;
    for (int page = 1; page <= pages; ++page) {
        text += page == 1 ? "\x12\x12\r\n" : "\r\n";
        text += " EMPRESA DEMONSTRACAO pagina " + QByteArray::number(page);
        for (int line = 2; line <= lines; ++line) {
            text += "\r\n";
            if (line == 2 && condensed)
                text += '\x0f';
            text += " linha " + QByteArray::number(line) + " da pagina " + QByteArray::number(page);
        }
        text += "\x12\x0c";
    }
    return text;
}

} // namespace vz::test
