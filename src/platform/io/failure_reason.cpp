/*
 * Turns an errno into the reason shown to the operator, with related codes sharing one wording.
 * writeFailureReason changes only the permission codes and passes every other code on to
 * failureReason.
 */
#include "platform/io/failure_reason.h"

#include <cerrno>
#include <cstring>

namespace vz::io {

std::string failureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "não há espaço livre no disco";
    case EACCES:
    case EPERM:
        return "sem permissão de acesso";
    case EROFS:
        return "o disco é somente leitura";
    case EIO:
        return "falha do disco";
    case ENOENT:
        return "o arquivo ou a pasta não existe";
    default:
        // An unlisted code keeps both its number and the system's text.
        return "erro do sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

std::string writeFailureReason(int error)
{
    return error == EACCES || error == EPERM ? "sem permissão de gravação" : failureReason(error);
}

} // namespace vz::io
