/*
 * Appends one time-stamped line to a transfer log; a file that cannot be opened is skipped without
 * any error.
 */
#include "ftp/ftp_log_file.h"

#include "platform/os/clock.h"
#include "platform/text/codepage.h"

#include <QFile>

namespace vz::ftp {

void appendLogLine(const std::filesystem::path& file, const QString& text)
{
    QFile log(QString::fromStdString(file.string()));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = os::clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(": ") + text
                         + QStringLiteral("\t\r\n");
    // The whole line, time stamp included, is converted to Windows-1252 before it is written.
    const std::string bytes = text::toWindows1252(line);
    log.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace vz::ftp
