#pragma once
// A printer as the program sees it: the queue's name, driver and port, and
// its horizontal resolution. A printer with no name is a PDF file.
#include <QString>

namespace vz::print {

struct PrinterDevice {
    QString name;       // queue name; empty when printing to a PDF file
    QString driver;     // make and model
    QString port;       // the device the queue writes to
    QString outputFile; // the PDF file, when name is empty
    int resolution = 0; // dots per inch along the width; 0 for a raw queue (a text printer)
    bool operator==(const PrinterDevice&) const = default;
};

// The resolution a PDF file is laid out at: the pages get the character cells
// of a 600-dpi laser printer, the office printer they stand in for.
inline constexpr int kPdfResolution = 600;

} // namespace vz::print
