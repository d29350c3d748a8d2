/*
 * Checks a state registration by calling ConsisteInscricaoEstadual in DLLINSCE.DLL, with both
 * strings converted to Windows-1252 bytes first.
 */
#include "validation/validie.h"

#include "dllinsce/dllinsce.h"
#include "platform/gui/msgbox.h"
#include "platform/text/codepage.h"
#include "library_calls/library_call.h"
#include "session/sessao.h"

namespace vz::validation {

std::optional<int> CON_INSC(const QString& registration, const QString& state)
{
    const std::string registrationBytes = text::toWindows1252(registration);
    const std::string stateBytes = text::toWindows1252(state);
    // The byte strings live until the call returns, so the c_str pointers stay valid while the
    // library reads them.
    return library_calls::callLibrary<std::int32_t>(QStringLiteral("DLLINSCE.DLL"), "ConsisteInscricaoEstadual",
                                     registrationBytes.c_str(), stateBytes.c_str());
}

bool VALIDIE(const QString& INSCRICAO, const QString& ESTADO)
{
    const std::optional<int> answer = CON_INSC(INSCRICAO, ESTADO);
    if (INSCRICAO.trimmed().isEmpty()) {
        session::TextVar("VINSCEST").set(QStringLiteral("000000000"));
        return true;
    }
    if (answer == IE_VALID)
        return true;
    // An empty answer, when the library could not be called, equals neither code and so gets the
    // "Conflito" message.
    if (answer == IE_REJECTED)
        gui::MSGINFO(QStringLiteral("Inscrição Estadual , Reprovada !!!"), QStringLiteral("Inválido"));
    else
        gui::MSGINFO(QStringLiteral("Inscrição Estadual , Inscrição ou Estado não Existe !!!"),
                     QStringLiteral("Conflito"));
    return false;
}

} // namespace vz::validation
