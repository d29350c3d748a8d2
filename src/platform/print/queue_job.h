#pragma once
// A job's trip to a print queue as the operator sees it: the program keeps
// answering while the server takes the job, and a job the server refuses is
// told in the program's own words (the server's reason goes to the log).
#include <QString>

#include <functional>

namespace vz::print {

// What the operator reads when a queue refuses a job.
inline const QString kPrintRefused =
    QStringLiteral("A impressora não aceitou a impressão.\nVerifique se ela está ligada e liberada para imprimir.");
inline const QString kPrintErrorTitle = QStringLiteral("Erro de Impressão");

// Runs `send` (a call of cups_queue.h) on a thread of its own, handling the
// program's events every 2 ms until it returns; its answer.
QString sendWhileEventsRun(const std::function<QString()>& send);

// Logs the server's `reason` and tells the operator kPrintRefused.
void tellRefusal(const QString& reason);

} // namespace vz::print
