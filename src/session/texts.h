#pragma once
// Texts the program shows in more than one place, written once.
#include <QString>

namespace vz::session {

// The system's name, in the session and the opening dialog.
inline const QString kSystemName = QStringLiteral("Vazezar Edura Duvav");

// Titles of the message boxes.
inline const QString kInformation = QStringLiteral("Informação");
inline const QString kConfirmation = QStringLiteral("Confirmação");
inline const QString kQuestion = QStringLiteral("Pergunta");
inline const QString kProblems = QStringLiteral("Problemas");

// Messages.
inline const QString kExclusiveInUse = QStringLiteral("Arquivo está em uso em modo exclusivo");
// What the history list's register buttons say in a program without the history register.
inline const QString kRoutineNotAvailable = QStringLiteral("Rotina ainda não disponível nesta versão.");
// A report whose printer (or report text file) cannot be used.
inline const QString kPrinterNotReady = QStringLiteral("Impressora não está pronta !!!");
inline const QString kCodeNotFound = QStringLiteral("Codigo não Localizado !!!");
// Followed by the operator's name and a blank.
inline const QString kDeleteQuestion = QStringLiteral("Deseja excluir este registro ? ");

// The searches' input box: its title and prompts.
inline const QString kSearchTitle = QStringLiteral("Procura");
inline const QString kTypeCode = QStringLiteral("Digite o Codigo");
inline const QString kTypeName = QStringLiteral("Digite o Nome");

} // namespace vz::session
