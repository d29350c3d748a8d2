#pragma once
// The version published on the maker's web server.
#include <QString>
#include <optional>

namespace vz::site {

// Fetches "atualiza.xml" from the root of the web server and cuts out the value
// of its `liv` attribute (see STREXTRACT). No answer in time, a refused
// connection or an HTTP error gives std::nullopt: the caller skips the check.
std::optional<QString> VERSAOSITE();

} // namespace vz::site
