#pragma once
// The dialog that tells the operator the program met an error it cannot go
// on from: the error line, the log written, the call stack and the support
// contacts. Runs modally until "&Sair" or the close box.
#include <QString>
#include <QStringList>

namespace vz::crash {

inline const QString kCrashDialogTitle = QStringLiteral("Ocorreu um Erro no Aplicativo");
// Shown in place of the log's name when every numbered name is taken.
inline const QString kNoFreeCrashLog =
    QStringLiteral("Nenhum arquivo livre: Err_0001.Log a Err_9999.Log já existem. Apague os antigos.");

// Told by "Open File " when the desktop has no program to open the log; %1 is its path.
inline const QString kCrashLogNotOpened =
    QStringLiteral("Não há programa para abrir o arquivo gerado. Ele está em:\r\n%1");

// Shown in place of the log's name when the working folder refused it; %1 is
// the folder, %2 why.
inline const QString kCrashLogNotWritten = QStringLiteral("O arquivo de erro não pôde ser gravado na pasta %1: %2.");

// Why no log could be taken, as the operator reads it: every name is taken
// (`error` EEXIST), or the working folder refused with that system error.
QString crashLogRefusal(int error);

// `logName` empty: no log could be written, and `refusal` says why. Every text
// shows whole, wrapped where it is long; the dialog grows downwards when its
// texts need it, up to the screen's height: past it the error line scrolls.
void showCrashDialog(const QString& errorLine, const QString& logName, const QStringList& stack,
                     const QString& refusal = kNoFreeCrashLog);

} // namespace vz::crash
