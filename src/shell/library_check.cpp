#include "shell/library_check.h"

#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "session/sessao.h"

#include <filesystem>

namespace vz::shell {

StartupAction checkRequiredLibrary()
{
    std::error_code error;
    if (std::filesystem::is_regular_file(vz::os::resolve(session::Sessao::CDLL.get() + QStringLiteral("DLLINSCE32.DLL")), error))
        return StartupAction::Continue;
    vz::gui::MSGALERT(QStringLiteral("Atenção o arquivo DLLINSCE.DLL, necessário a execução do sistema não existe "
                                     "contate o suporte para solucionar o problema."),
                      QStringLiteral("Informação de Erro"));
    return StartupAction::EndProgram;
}

} // namespace vz::shell
