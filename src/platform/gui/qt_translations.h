#pragma once
// Qt's own texts (standard buttons, the print dialog, the print preview) in
// Brazilian Portuguese, as the rest of the program speaks, whatever the
// machine's language.
namespace vz::gui {

// Loads Qt's Brazilian Portuguese catalogue into the application; false when
// it is not installed (package qt6-translations-l10n), and Qt speaks English.
bool loadQtTranslations();

} // namespace vz::gui
