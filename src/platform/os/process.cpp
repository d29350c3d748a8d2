#include "platform/os/process.h"

#include <QProcess>

namespace vz::os {

bool startProgram(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}

} // namespace vz::os
