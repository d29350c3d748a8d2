#include "platform/print/queue_job.h"

#include "platform/gui/msgbox.h"

#include <QApplication>
#include <QLoggingCategory>

#include <chrono>
#include <future>

namespace vz::print {
namespace {

Q_LOGGING_CATEGORY(printLog, "vz.print")

} // namespace

QString sendWhileEventsRun(const std::function<QString()>& send)
{
    std::future<QString> answer = std::async(std::launch::async, send);
    while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        QApplication::processEvents();
    return answer.get();
}

void tellRefusal(const QString& reason)
{
    qCWarning(printLog).noquote() << "the print job was refused:" << reason;
    gui::MSGSTOP(kPrintRefused, kPrintErrorTitle);
}

} // namespace vz::print
