#include "platform/gui/window_images.h"

#include <QByteArray>
#include <QtGlobal>

namespace vz::gui {

void keepWindowImagesInProcess()
{
    // A fresh segment is fresh memory: a window's first paint takes a page
    // fault for each 4 KB it touches (about 600 for the movement screen, 10-35
    // ms on a virtual machine before its first frame). The process's own image
    // is carved from memory that a closed window gave back, already mapped.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace vz::gui
