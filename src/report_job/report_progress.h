#pragma once
// The box a report shows while it produces its pages (GERAPREV): it opens,
// not modal, with the hourglass pointer and stays until the report ends it.
class QDialog;

namespace vz::report_job {

// Opens the box "Gerando Previsão..." and returns once it is painted.
void GERAPREV();

// The open box (ODLGPREV); null when none is open.
QDialog* ODLGPREV();

// Ends the box and gives the mouse pointer back.
void endProgressBox();

// While the pages are laid out for the preview: the box's meter shows `page`
// out of `pages`, and the box and the other windows are repainted (the
// operator's input waits, so that no other feature starts meanwhile).
void previewProgress(int page, int pages);

} // namespace vz::report_job
