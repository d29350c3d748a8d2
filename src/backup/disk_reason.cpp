#include "backup/disk_reason.h"

#include <cerrno>
#include <cstring>

namespace vz::backup {

QString diskReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("o disco está cheio");
    case EROFS: return QStringLiteral("a pasta é somente para leitura");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão para gravar na pasta");
    case 0: return QStringLiteral("erro de gravação");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace vz::backup
