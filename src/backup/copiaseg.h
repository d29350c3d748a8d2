#pragma once
// The backups of the ribbon's "Copia de Segurança": the tables of every
// company (COPIASEG1) or of the current one (COPIASEG2) into a ZIP archive.
#include "data/table_paths.h"

#include <QString>
#include <QStringList>

namespace vz::backup {

// The entries: the dialog, then the work below. COPIASEG1 is false when the
// company register is busy.
bool COPIASEG1();
void COPIASEG2();

// The work, given the chosen folder (VDRIVE).
bool backupAllCompanies(const QString& vdrive, const data::Folders& folders);
bool backupCurrentCompany(const QString& vdrive, const data::Folders& folders);

// The table files ("*.dbf") of a folder in name order, each prefixed (a
// company folder's name and "\").
QStringList tablesOf(const std::filesystem::path& folder, const QString& prefix = {});

} // namespace vz::backup
