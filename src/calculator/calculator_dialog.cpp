/*
 * Builds and runs the calculator dialog over one Calculator: a read-only tape, an entry bound to
 * the calculator's own entry text, a keypad of digit and operator buttons, and "Colar" and
 * "Saida". Each button calls the matching Calculator method and then redraws what it changed:
 * digits and the point redraw the entry, while operators and clear redraw both tape and entry.
 * Keypad operator keys typed in the entry become clicks on the operator buttons, so they take the
 * same path as the mouse. When the modal run ends by "Colar", the result is written into the
 * calling field.
 */
#include "calculator/calculator_dialog.h"

#include "platform/gui/button.h"
#include "platform/gui/colour.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/multiget.h"
#include "calculator/adding_machine.h"

#include <QFont>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTimer>

#include <array>

namespace vz::calculator {
namespace {

// The tape is only read: whenever it gets the focus it passes it on to the
// entry, the next control.
class Tape : public gui::TMultiGet {
public:
    Tape(QWidget* parent, const Calculator& calc)
        : gui::TMultiGet(parent, QStringLiteral("tape"), gui::showOnly<QString>([&calc] {
                             // The calculator joins tape lines by CR LF; the control is given
                             // plain LF line ends.
                             return QString(calc.tape()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                         }),
                         true)
    {
        // Navy text on a white base, right-aligned like the entry's numbers.
        QPalette colours = palette();
        colours.setColor(QPalette::Text, gui::toQColor(gui::NRGB(0, 0, 128)));
        colours.setColor(QPalette::Base, gui::toQColor(gui::kWhite));
        setPalette(colours);
        QTextOption right(Qt::AlignRight);
        document()->setDefaultTextOption(right);
    }

    void Refresh() override
    {
        // After redrawing, the cursor goes to the end so the newest tape line stays in view.
        gui::TMultiGet::Refresh();
        moveCursor(QTextCursor::End);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        gui::TMultiGet::focusInEvent(event);
        // After the focus change under way is over.
        QTimer::singleShot(0, this, [this] {
            // Checked when the deferred call runs: if the focus went elsewhere meanwhile, it is
            // left there.
            if (hasFocus())
                focusNextChild();
        });
    }
};

// The keypad operator keys as their Windows virtual-key codes; 0 for any other key.
int keypadVirtualKey(const QKeyEvent& key)
{
    // Only keys from the numeric keypad count; "+" on the main keyboard gives 0.
    if (!(key.modifiers() & Qt::KeypadModifier))
        return 0;
    switch (key.key()) {
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

using OperatorButtons = std::array<gui::TButton*, 4>; // " + ", " - ", " * ", " / "

// Presses the operator button of a keypad key. Returns 0.
int VERKEY(int virtualKey, const OperatorButtons& buttons)
{
    // kOrder matches the order operators[] is filled in. For code 109, keypadOperator gives '-', i
    // is 1, and operators[1], the " - " button, is clicked, running calc.press('-') just as a
    // mouse click would.
    static constexpr std::array<QChar, 4> kOrder{u'+', u'-', u'*', u'/'};
    if (const std::optional<QChar> op = keypadOperator(virtualKey))
        for (std::size_t i = 0; i < kOrder.size(); ++i)
            if (kOrder[i] == *op)
                buttons[i]->click();
    return 0;
}

} // namespace

bool MSGCALC(gui::TGet* field)
{
    Calculator calc;
    // Set only by "Colar" and read after the modal run has ended.
    bool paste = false;

    gui::TDialog dlg(QStringLiteral("Calculadora"), 205, 260);
    dlg.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* tape = new Tape(&dlg, calc);
    tape->setGeometry(5, 5, 195, 80);
    auto* entry = new gui::TGet(&dlg, QStringLiteral("entry"), gui::bindGet(calc.entry()));
    entry->setGeometry(5, 90, 195, 22);
    entry->setAlignment(Qt::AlignRight);
    // The check answers true only for digits and '.'.
    entry->setChange([](QChar c) { return c.isDigit() || c == u'.'; });

    // After a button: show the new state and pass the focus through the tape.
    const auto shown = [&] {
        tape->Refresh();
        entry->Refresh();
    };
    const auto operatorButton = [&](const QString& caption, QChar op) {
        return new gui::TButton(&dlg, caption, [&, op] {
            calc.press(op);
            shown();
            // The tape at once passes the focus on to the entry (see Tape), so typing goes on in
            // the entry after a click.
            tape->setFocus(Qt::OtherFocusReason);
        });
    };
    const auto digitButton = [&](const QString& caption, int digit) {
        return new gui::TButton(&dlg, caption, [&, digit] {
            calc.digit(digit);
            // A digit changes only the entry, so the tape is not redrawn.
            entry->Refresh();
        });
    };

    constexpr int kLeft = 5, kTop = 117, kWidth = 37, kHeight = 24, kStep = 39, kRow = 27;
    const auto place = [&](QWidget* button, int row, int column, int span = 1) {
        // Cells are 37 by 24 on a 39 by 27 pitch from (5, 117): row 3, column 0, span 2 lands at
        // (5, 198) and is 76 wide, covering two columns and the gap between them.
        button->setGeometry(kLeft + column * kStep, kTop + row * kRow, kWidth + (span - 1) * kStep, kHeight);
    };
    // Made row by row, left to right: the order the Tab key walks them.
    const std::array<std::pair<QString, QChar>, 4> operatorKeys{{{QStringLiteral(" + "), u'+'},
                                                                 {QStringLiteral(" - "), u'-'},
                                                                 {QStringLiteral(" * "), u'*'},
                                                                 {QStringLiteral(" / "), u'/'}}};
    OperatorButtons operators{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int digit = row * 3 + column + 1;
            place(digitButton(QString::number(digit), digit), row, column);
        }
        // Only rows 0 and 1 get operators in columns 3 and 4; on row 2 those columns hold " % "
        // and "&C ".
        for (int column = 3; row < 2 && column < 5; ++column) {
            // k runs 0, 1 on row 0 and 2, 3 on row 1: row 1, column 4 gives 1*2 + 4 - 3 = 3, the "
            // / " entry.
            const auto k = static_cast<std::size_t>(row * 2 + column - 3);
            operators[k] = operatorButton(operatorKeys[k].first, operatorKeys[k].second);
            place(operators[k], row, column);
        }
    }
    place(operatorButton(QStringLiteral(" % "), u'%'), 2, 3);
    place(new gui::TButton(&dlg, QStringLiteral("&C "),
                           [&] {
                               calc.clear();
                               shown();
                               entry->setFocus(Qt::OtherFocusReason);
                           }),
          2, 4);
    place(digitButton(QStringLiteral("  0  "), 0), 3, 0, 2);
    place(new gui::TButton(&dlg, QStringLiteral("."),
                           [&] {
                               calc.point();
                               entry->Refresh();
                           }),
          3, 2);
    auto* equals = operatorButton(QStringLiteral("    =    "), u'=');
    equals->setDefault(true);
    place(equals, 3, 3, 2);

    auto* colar = new gui::TButton(&dlg, QStringLiteral("Colar"), [&] {
        paste = true;
        dlg.End();
    });
    colar->setGeometry(5, 228, 95, 26);
    auto* saida = new gui::TButton(&dlg, QStringLiteral("Saida"), [&] { dlg.End(false); });
    // Ends with false and leaves paste unset, so nothing reaches the field.
    saida->setCancel(true);
    saida->setGeometry(105, 228, 95, 26);

    entry->setKeyDown([&operators, equals](const QKeyEvent& key) {
        // Enter in the entry presses the default button, as in any dialog.
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            equals->click();
            return true;
        }
        const int code = keypadVirtualKey(key);
        if (code == 0)
            return false;
        VERKEY(code, operators);
        return true;
    });

    // Runs modally; the entry is given the focus through the lambda handed to Activate.
    dlg.Activate([entry] { entry->setFocus(Qt::OtherFocusReason); });
    // A result too large to hold is not pasted: the field keeps its value.
    if (paste && field && calc.result()) {
        field->VarPut(*calc.result());
        field->Refresh();
    }
    // True whichever way the dialog ended.
    return true;
}

} // namespace vz::calculator
