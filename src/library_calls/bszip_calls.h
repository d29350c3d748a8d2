#pragma once
// The calls into "bszip.dll" of the DLL folder. Each loads the library, calls
// its function, unloads it and returns the result; when the library does not
// load it shows the load error and returns nothing (library_call.h). The library keeps its
// archive between calls only while someone else holds it loaded (ZIPA does).
#include <QString>

#include <optional>

namespace vz::library_calls {

std::optional<int> ZOPENZIPFILE(const QString& archive);
std::optional<int> ZCLOSEZIPFILE();
std::optional<int> ZGETTOTALFILES();
std::optional<QString> ZGETFILENAME(int index);
std::optional<int> ZGETFILESIZE(int index);
std::optional<QString> ZGETLASTERRORASTEXT();
std::optional<QString> ZGETLASTOPERRESULT(int index);
std::optional<QString> ZCREATENEWZIP(const QString& archive);
std::optional<QString> ZORDERFILE(const QString& path, const QString& storedName, int replace);
std::optional<int> ZEXTRACTALL(const QString& archive, const QString& folder, int overwrite, int keepFolders,
                               int stopAtFailure, int first, int count);
std::optional<QString> ZCOMPRESSFILES(const QString& archive, const QString& folder, int level, int overwrite,
                                      int stopAtMissing, const QString& comment, int reserved);

} // namespace vz::library_calls
