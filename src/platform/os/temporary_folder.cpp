#include "platform/os/temporary_folder.h"

#include <QDir>
#include <QFileInfo>

namespace vz::os {

QString temporaryFolder()
{
    for (const char* name : {"TMPDIR", "TMP"}) {
        QString folder = qEnvironmentVariable(name);
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder == u"/" ? folder : folder + u'/';
    }
    return QStringLiteral("/tmp/");
}

} // namespace vz::os
