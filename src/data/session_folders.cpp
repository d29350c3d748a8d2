#include "data/session_folders.h"

#include "session/sessao.h"

namespace vz::data {

Folders sessionFolders()
{
    return {session::Sessao::TMAE.get().toStdString(), session::Sessao::TEMP.get().toStdString()};
}

} // namespace vz::data
