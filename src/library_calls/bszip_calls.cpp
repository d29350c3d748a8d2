/*
 * Binds each wrapper to the exported function of the same name through callBszip, which checks at
 * compile time that the argument types passed match the header's declared parameter list, then
 * hands loading, calling and unloading to callLibraryConverted. Results pass through number or
 * text while the library is still loaded: int32 codes become int and C strings become QString
 * copies. Text arguments go out as UTF-8 temporaries.
 */
#include "library_calls/bszip_calls.h"

#include "bszip/bszip.h"
#include "library_calls/library_call.h"

#include <cstdint>
#include <type_traits>

namespace vz::library_calls {
namespace {

// Calls the library's function `name`, whose type the library's header
// declares as `Function`: the arguments must match it exactly.
template <class Function, class Convert, class... Args>
auto callBszip(const char* name, Convert convert, Args... args)
{
    using Result = std::invoke_result_t<Function*, Args...>;
    // Result is deduced from the call, so this assert fails whenever any argument's type differs
    // from the declared parameter; the std::int32_t{} wrappers make each integer match the
    // declaration exactly.
    static_assert(std::is_same_v<Function, Result(Args...)>);
    // Only the file name is given; libraryFile prefixes the DLL folder.
    return callLibraryConverted<Result>(QStringLiteral("bszip.dll"), name, convert, args...);
}

// Both converters run before the unload; text copies the library-owned string and turns a null
// pointer into an empty QString.
int number(std::int32_t value) { return value; }
QString text(const char* value) { return QString::fromUtf8(value ? value : ""); }

} // namespace

std::optional<int> ZOPENZIPFILE(const QString& archive)
{
    // The UTF-8 buffer is a temporary that lives until this full expression ends, so its pointer
    // stays valid for the whole library call.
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
    // replace is passed straight through; ZIPA sends 0 and reads an empty returned text as the
    // file being accepted.
    return callBszip<decltype(::zOrderFile)>("zOrderFile", text, path.toUtf8().constData(), storedName.toUtf8().constData(),
                                    std::int32_t{replace});
}

std::optional<int> ZEXTRACTALL(const QString& archive, const QString& folder, int overwrite, int keepFolders,
                               int stopAtFailure, int first, int count)
{
    // The seven arguments map one to one, in this order, onto the declared parameters; the assert
    // catches a change of type but not two int32 values swapped.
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

} // namespace vz::library_calls
