#include "data/session_folders.h"

#include "session/sessao.h"

namespace vz::data {

Folders sessionFolders()
{
    return {shell::Sessao::TMAE.get().toStdString(), shell::Sessao::TEMP.get().toStdString()};
}

} // namespace vz::data
