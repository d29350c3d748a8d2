#pragma once
// The one dialog of the four backup and restore entries: a prompt, a path
// field whose button runs the entry's picker, "&Ok" and "&Cancela".
#include <QString>

#include <functional>
#include <optional>

namespace vz::backup {

struct CopyDialogTexts {
    QString title;
    QString prompt;
    QString label;
    std::function<QString()> picker; // the chosen folder or file; empty when cancelled
};

// Runs the dialog; LSAVE tells whether Ok closed it. The path as the field
// holds it (the field's own blank padding removed), or std::nullopt when the
// dialog was cancelled or closed.
std::optional<QString> askCopyPath(const CopyDialogTexts& texts);

// The pickers of the entries.
QString pickBackupFolder();
QString pickArchive();

} // namespace vz::backup
