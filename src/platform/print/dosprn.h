#pragma once
// The raw text printer: writes a report as a text file of OEM (CP850) bytes,
// one byte per character, placing each text at its row and column of the page.
//
// Rows and columns count from 0 within a page. Moving down a row writes CR LF;
// moving right on a row writes blanks; nothing follows the last character of a
// row. Writing on a row above the current one ends the page: byte 12 directly
// after the page's last byte, and the next page starts again at row 0, column 0
// (so its first line is the rest of the line that holds the 12). Control codes
// go inline at the current position. The file receives its bytes page by page.
#include <QString>

#include <string>

namespace vz::print {

// Whether `path` names a device file (a printer port such as /dev/usb/lp0).
bool isDeviceFile(const QString& path);

class TDosPrn {
public:
    // Creates the file (emptied when it exists) under its name in capitals;
    // a name without "." (and without "\\") gets ".PRN". A device file is
    // opened under its own name. On failure hDC() is
    // -1 and LastError() holds the system's error code; writes then do nothing.
    explicit TDosPrn(const QString& fileName);
    ~TDosPrn();
    TDosPrn(const TDosPrn&) = delete;
    TDosPrn& operator=(const TDosPrn&) = delete;

    // The code strings of the reports: a list of decimal byte codes.
    const QString cNormal = QStringLiteral("18");
    const QString cCompress = QStringLiteral("15");
    const QString cFormFeed = QStringLiteral("12");

    int hDC() const { return fd_; }
    int LastError() const { return lastError_; }
    // The name as the file was created (capitals).
    const QString& fileName() const { return fileName_; }

    void StartPage() {}
    // Appends the bytes of "c1,c2,...": each item's decimal value, up to the
    // end of the list or its first empty item. The position does not move.
    void Command(const QString& codes);
    // Writes `text` (Windows text, written in its OEM bytes) at row, column;
    // a control character of the text is written as a blank (page_text.h).
    void Say(int row, int column, const QString& text);
    // Appends 12 and writes the page to the file.
    void EndPage();
    // Ends a page left open and closes the file; true when no error occurred.
    bool End();

private:
    void writeBuffer();

    QString fileName_;
    int fd_ = -1;
    int lastError_ = 0;
    std::string buffer_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vz::print
