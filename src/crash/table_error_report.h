#pragma once
// What the operator reads when a table or its index cannot be used. A table
// another station holds (an index lock it keeps past the wait) is contention:
// the operator is told and may try again. Any other table error ends in the
// crash report, whose description is this text.
#include "platform/table/table_error.h"

#include <QString>

#include <functional>
#include <string>

namespace vz::crash {

// The texts; %1 is the file as the program names it ("\DUDUD\EMP01\LIVCAIXA.DBF").
inline const QString kTableErrorTitle = QStringLiteral("Atenção");
inline const QString kBookIndexDamaged =
    QStringLiteral("O índice do arquivo %1 está danificado. Use \"Reorganizar\" para refazê-lo.");
// The registers' indexes are checked and rebuilt at every start.
inline const QString kRegisterIndexDamaged =
    QStringLiteral("O índice do arquivo %1 está danificado. Saia do sistema e entre novamente para refazê-lo.");
inline const QString kTableDamaged = QStringLiteral("O arquivo %1 está danificado e não pode ser lido.");
inline const QString kIndexBusy =
    QStringLiteral("O índice do arquivo %1 está bloqueado por outra estação. Tente novamente.");
inline const QString kTableBusy = QStringLiteral("O arquivo %1 está bloqueado por outra estação. Tente novamente.");
inline const QString kFileNotFound = QStringLiteral("O arquivo %1 não foi encontrado.");
inline const QString kFileUnreadable = QStringLiteral("Erro de leitura ou gravação no arquivo %1.");
// The same with the system's refusal in the operator's words (disk full, read-only...).
inline const QString kFileUnreadableBecause = QStringLiteral("Erro de leitura ou gravação no arquivo %1: %2.");
inline const QString kFileMisused = QStringLiteral("Operação não permitida no arquivo %1.");
// Stands for %1 when the error names no file.
inline const QString kSomeDataFile = QStringLiteral("de dados");
// Added when the error stops the start-up.
inline const QString kProgramEnds = QStringLiteral("O sistema será finalizado.");

// The message for an error: which file, what is wrong with it, what to do.
QString tableErrorText(const table::TableError& error);
// The crash report's description of the error: the message, then the
// engine's own account of it in brackets.
std::string tableErrorDescription(const table::TableError& error);

// Shows the message in a stop box, with kProgramEnds on a line of its own
// when the program ends after it.
enum class AfterError { GoOn, ProgramEnds };
void reportTableError(const table::TableError& error, AfterError after);

// Closes every table; one whose last write fails again is dropped all the same.
void closeTablesAfterError();

// Runs a feature started from the main window. A table held by another
// station is told, the tables are closed (the main window has none open) and
// the call returns as if the feature had ended; false then. Any other
// failure, other table errors included, ends in the crash report (ERRORDIALOG).
bool runGuarded(const std::function<void()>& feature);

} // namespace vz::crash
