/*
 * Keeps the process's current printer in one function-local static Selection that only the two
 * dialog calls write and that currentPrinter and the getters read. Each choice is tagged with the
 * serial of the PrintScript active when it was made, and it counts only while that same script, or
 * no script (0), is active. Otherwise currentPrinter falls back to the active script's default
 * printer or to the system default. Under a script, GETPRINTDC takes its answer from the script
 * and opens no dialog.
 */
#include "platform/print/printer_selection.h"

#include "platform/print/print_script.h"
#include "platform/print/system_printers.h"

#include <QApplication>
#include <QPrinter>

namespace vz::print {
namespace {

// The printer a dialog chose, and the script it was chosen under (0: none):
// a choice made under another script, or under none, does not hold.
struct Selection {
    std::optional<PrinterDevice> printer;
    unsigned long long script = 0;
    bool chosen = false;
};

unsigned long long activeSerial()
{
    const PrintScript* script = PrintScript::active();
    return script ? script->serial() : 0;
}

Selection& selection()
{
    static Selection state;
    return state;
}

} // namespace

std::optional<PrinterDevice> currentPrinter()
{
    const Selection& s = selection();
    // A choice made under script 3 is ignored once script 4 is active, and one made with no script
    // active (0) is ignored while script 3 is active.
    if (s.chosen && s.script == activeSerial())
        return s.printer;
    if (PrintScript* script = PrintScript::active())
        return script->defaultPrinter();
    return systemDefaultPrinter();
}

bool GETPRINTDC()
{
    const std::optional<PrinterDevice> current = currentPrinter();
    std::optional<PrinterDevice> chosen;
    if (PrintScript* script = PrintScript::active()) {
        chosen = script->answer(current);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        chosen = runSystemPrintDialog(printer, current, QApplication::activeWindow());
    }
    if (!chosen)
        return false;
    // This is written only when Ok is pressed, so a cancelled dialog leaves the earlier choice in
    // place.
    selection() = Selection{std::move(chosen), activeSerial(), true};
    return true;
}

bool choosePreviewPrinter(QPrinter& printer, QWidget* parent)
{
    std::optional<PrinterDevice> chosen = runSystemPrintDialog(printer, currentPrinter(), parent);
    if (!chosen)
        return false;
    selection() = Selection{std::move(chosen), activeSerial(), true};
    return true;
}

int horizontalResolution()
{
    const std::optional<PrinterDevice> printer = currentPrinter();
    return printer ? printer->resolution : 0;
}

QString PRNGETNAME()
{
    const std::optional<PrinterDevice> printer = currentPrinter();
    return printer ? printer->name : QString();
}

QString PRNGETPORT()
{
    const std::optional<PrinterDevice> printer = currentPrinter();
    return printer ? printer->port : QString();
}

QString PRNGETDRIVE()
{
    const std::optional<PrinterDevice> printer = currentPrinter();
    return printer ? printer->driver : QString();
}

} // namespace vz::print
