/*
 * Turns an errno into the operator's reason for a refused write, with a fixed text when the code
 * is zero.
 */
#include "backup/disk_reason.h"

#include "platform/io/failure_reason.h"

namespace vz::backup {

QString diskReason(int error)
{
    return error == 0 ? QStringLiteral("erro de gravação") : QString::fromStdString(io::writeFailureReason(error));
}

} // namespace vz::backup
