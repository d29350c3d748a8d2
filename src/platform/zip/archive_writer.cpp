#include "platform/zip/archive_files.h"

#include "platform/os/paths.h"
#include "platform/zip/member_names.h"
#include "platform/zip/zip_handle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace vz::zip {

namespace fs = std::filesystem;

namespace {

// The bytes of one listed file, read only while libzip writes its member,
// which is when the progress hears of it: the meter follows the real work.
struct FileSource {
    fs::path path;
    QString listed;
    int position = 0;
    const FileProgress* progress = nullptr;
    QFile file;
    zip_error_t error{};

    FileSource() { zip_error_init(&error); }
    ~FileSource() { zip_error_fini(&error); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<FileSource*>(self)->answer(data, length, command);
    }

    zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            if (*progress)
                (*progress)(listed, position);
            file.setFileName(QString::fromStdString(path.string()));
            if (!file.open(QIODevice::ReadOnly))
                return fail(ZIP_ER_OPEN);
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 got = file.read(static_cast<char*>(data), static_cast<qint64>(length));
            return got < 0 ? fail(ZIP_ER_READ) : got;
        }
        case ZIP_SOURCE_CLOSE:
            file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            const QFileInfo info(QString::fromStdString(path.string()));
            stat->size = static_cast<zip_uint64_t>(info.size());
            stat->mtime = static_cast<time_t>(info.lastModified().toSecsSinceEpoch());
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t fail(int code)
    {
        zip_error_set(&error, code, 0);
        return -1;
    }
};

QString lowerAbsolute(const fs::path& path)
{
    return QString::fromStdString(fs::absolute(path).lexically_normal().string()).toLower();
}

bool readable(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly);
}

// Members stored under `name` in either spelling of separators or case go,
// so that the new copy is the only one.
void removeStored(zip_t* archive, const QString& name)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (stored && normalName(QString::fromUtf8(stored)).compare(name, Qt::CaseInsensitive) == 0)
            zip_delete(archive, static_cast<zip_uint64_t>(i));
    }
}

bool addOne(zip_t* archive, FileSource& source)
{
    const QString name = storedName(source.listed);
    removeStored(archive, name);
    zip_source_t* zipSource = zip_source_function(archive, &FileSource::call, &source);
    if (!zipSource)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), zipSource, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(zipSource);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
}

} // namespace

fs::path archiveFileName(const fs::path& archive)
{
    if (archive.has_extension())
        return archive;
    fs::path named = archive;
    named += ".zip";
    return named;
}

bool addFiles(const fs::path& archive, const QStringList& files, const fs::path& folder,
              const FileProgress& progress)
{
    if (files.isEmpty())
        return false;
    const fs::path archiveFile = archiveFileName(archive);
    // The sources outlive the archive's close or discard, when libzip reads and frees them.
    std::vector<std::unique_ptr<FileSource>> sources;
    ZipHandle zip(archiveFile, ZIP_CREATE);
    if (!zip)
        return false;
    const QString archiveText = lowerAbsolute(archiveFile);
    for (int i = 0; i < files.size(); ++i) {
        const fs::path path = os::resolve(QString::fromStdString(folder.string()) + u'/' + files[i]);
        const QString pathText = lowerAbsolute(path);
        std::error_code error;
        if (!fs::is_regular_file(path, error) || pathText.contains(archiveText) || archiveText.contains(pathText)
            || !readable(path))
            continue;
        auto source = std::make_unique<FileSource>();
        source->path = path;
        source->listed = files[i];
        source->position = i + 1;
        source->progress = &progress;
        if (!addOne(zip.get(), *source))
            return false;
        sources.push_back(std::move(source));
    }
    return zip.close();
}

} // namespace vz::zip
