#pragma once
// Where a window's pixels wait between its paint and the X server.
namespace vz::gui {

// Called before the application is made. On X11 a window paints into the
// process's own memory and its pixels go to the X server through the
// connection, instead of through a shared-memory segment made afresh for each
// new window. A value of QT_XCB_NO_MITSHM set outside is kept.
void keepWindowImagesInProcess();

} // namespace vz::gui
