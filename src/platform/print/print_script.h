#pragma once
// Scripting of the printers and the print dialog, for tests: while a
// PrintScript lives, the printers are the script's, no real dialog opens, and
// each dialog takes its answer from the queue (an empty queue cancels) and is
// recorded with the printer it opened on.
#include "platform/print/printer_device.h"

#include <deque>
#include <optional>
#include <vector>

namespace vz::print {

class PrintScript {
public:
    // `defaultPrinter`: the system's default printer, none when no queue exists.
    explicit PrintScript(std::optional<PrinterDevice> defaultPrinter);
    ~PrintScript();
    PrintScript(const PrintScript&) = delete;
    PrintScript& operator=(const PrintScript&) = delete;

    // The next dialog answers Ok with this printer.
    PrintScript& choose(const PrinterDevice& printer);
    PrintScript& cancel();

    // The printer each dialog opened on (none: it opened on the PDF choice).
    const std::vector<std::optional<PrinterDevice>>& shown() const { return shown_; }
    const std::optional<PrinterDevice>& defaultPrinter() const { return default_; }

    // Each script's own number, never reused.
    unsigned long long serial() const { return serial_; }

    static PrintScript* active();
    // Records a dialog opened on `current`; the printer chosen, none when cancelled.
    std::optional<PrinterDevice> answer(const std::optional<PrinterDevice>& current);

private:
    std::optional<PrinterDevice> default_;
    struct Answer {
        bool ok;
        PrinterDevice printer;
    };
    std::deque<Answer> answers_;
    std::vector<std::optional<PrinterDevice>> shown_;
    PrintScript* previous_;
    unsigned long long serial_;
};

} // namespace vz::print
