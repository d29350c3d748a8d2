/*
 * Sends a job on a worker thread while this thread keeps handling the program's events, checking
 * for the end every 2 ms. A refusal is reported by logging the server's reason and showing the
 * operator a fixed message.
 */
#include "platform/print/queue_job.h"

#include "platform/gui/msgbox.h"
#include "platform/os/worker_thread.h"

#include <QApplication>
#include <QLoggingCategory>

#include <chrono>
#include <thread>

namespace vz::print {
namespace {

Q_LOGGING_CATEGORY(printLog, "vz.print")

} // namespace

QString sendWhileEventsRun(const std::function<QString()>& send)
{
    QString answer;
    os::WorkerThread sender([&answer, &send] { answer = send(); });
    while (!sender.finished()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sender.join();
    return answer;
}

void tellRefusal(const QString& reason)
{
    qCWarning(printLog).noquote() << "the print job was refused:" << reason;
    gui::MSGSTOP(kPrintRefused, kPrintErrorTitle);
}

} // namespace vz::print
