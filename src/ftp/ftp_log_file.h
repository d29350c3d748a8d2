#pragma once
// The transfer routines' log files: one line per call, as "dd/mm/yyyy
// hh:mm:ss: text", a tab and CR LF, appended (the file is made when missing).
#include <QString>

#include <filesystem>

namespace vz::ftp {

void appendLogLine(const std::filesystem::path& file, const QString& text);

} // namespace vz::ftp
