#include "shell/bszip_calls.h"

#include "bszip/bszip.h"
#include "shell/outside_library.h"
#include "shell/sessao.h"

#include <cstdint>
#include <type_traits>

namespace vz::shell {
namespace {

// Loads the library, calls its function `name` (of the type `Function`, as
// the library's header declares it) and converts the result while the library
// is still loaded, since a text result lives in the library.
template <class Function, class Convert, class... Args>
auto callBszip(const char* name, Convert convert, Args&&... args)
    -> std::optional<std::invoke_result_t<Convert, std::invoke_result_t<Function*, Args...>>>
{
    const OutsideLibrary library(bszipPath(), QStringLiteral("bszip.dll"));
    Function* function = library.function<Function>(name);
    if (!function)
        return std::nullopt;
    return convert(function(std::forward<Args>(args)...));
}

int number(std::int32_t value) { return value; }
QString text(const char* value) { return QString::fromUtf8(value ? value : ""); }

} // namespace

QString bszipPath() { return Sessao::CDLL.get() + QStringLiteral("bszip.dll"); }

std::optional<int> ZOPENZIPFILE(const QString& archive)
{
    return callBszip<decltype(::zOpenZipFile)>("zOpenZipFile", number, archive.toUtf8().constData());
}

std::optional<int> ZCLOSEZIPFILE() { return callBszip<decltype(::zCloseZipFile)>("zCloseZipFile", number); }

std::optional<int> ZGETTOTALFILES() { return callBszip<decltype(::zGetTotalFiles)>("zGetTotalFiles", number); }

std::optional<QString> ZGETFILENAME(int index)
{
    return callBszip<decltype(::zGetFileName)>("zGetFileName", text, std::int32_t{index});
}

std::optional<int> ZGETFILESIZE(int index)
{
    return callBszip<decltype(::zGetFileSize)>("zGetFileSize", number, std::int32_t{index});
}

std::optional<QString> ZGETLASTERRORASTEXT()
{
    return callBszip<decltype(::zGetLastErrorAsText)>("zGetLastErrorAsText", text);
}

std::optional<QString> ZGETLASTOPERRESULT(int index)
{
    return callBszip<decltype(::zGetLastOperResult)>("zGetLastOperResult", text, std::int32_t{index});
}

std::optional<QString> ZCREATENEWZIP(const QString& archive)
{
    return callBszip<decltype(::zCreateNewZip)>("zCreateNewZip", text, archive.toUtf8().constData());
}

std::optional<QString> ZORDERFILE(const QString& path, const QString& storedName, int replace)
{
    return callBszip<decltype(::zOrderFile)>("zOrderFile", text, path.toUtf8().constData(), storedName.toUtf8().constData(),
                                    std::int32_t{replace});
}

std::optional<int> ZEXTRACTALL(const QString& archive, const QString& folder, int overwrite, int keepFolders,
                               int stopAtFailure, int first, int count)
{
    return callBszip<decltype(::zExtractAll)>("zExtractAll", number, archive.toUtf8().constData(), folder.toUtf8().constData(),
                                     std::int32_t{overwrite}, std::int32_t{keepFolders}, std::int32_t{stopAtFailure},
                                     std::int32_t{first}, std::int32_t{count});
}

std::optional<QString> ZCOMPRESSFILES(const QString& archive, const QString& folder, int level, int overwrite,
                                      int stopAtMissing, const QString& comment, int reserved)
{
    return callBszip<decltype(::zCompressFiles)>("zCompressFiles", text, archive.toUtf8().constData(),
                                        folder.toUtf8().constData(), std::int32_t{level}, std::int32_t{overwrite},
                                        std::int32_t{stopAtMissing}, comment.toUtf8().constData(),
                                        std::int32_t{reserved});
}

} // namespace vz::shell
