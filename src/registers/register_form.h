#pragma once
// The registers' include, alter and view forms: a modal, centred dialog with
// a framed group of labelled rows (labels in Times New Roman, fields in Arial)
// and its buttons below. Positions are the kit's layout units (row, column),
// two pixels each; the dialog's own size is in pixels.
#include "platform/gui/combobox.h"
#include "platform/gui/dialog.h"
#include "platform/gui/say.h"
#include "registers/register_codes.h"
#include "session/corget.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace vz::registers {

// Pixels of one layout unit.
inline constexpr int kUnit = 2;
// Places a widget at a layout position and size.
void place(QWidget& widget, int row, int column, int width, int height);

class RegisterForm {
public:
    // `group`: top, left, bottom, right of the framed group, in layout units.
    RegisterForm(const QString& title, int width, int height, int groupTop, int groupLeft, int groupBottom,
                 int groupRight, int labelColumn, int fieldColumn);

    // An edit field (CorGet) over a text variable, as wide as the variable.
    session::CorGet* addGet(const QString& label, int row, int width, QString& variable, const QString& picture = {});
    // The include form's code field: digits only, as wide as the register's
    // code, entered until a code is reserved, validated by the code rule.
    session::CorGet* addNewCode(const QString& label, int row, int width, const RegisterDef& def, QString& code,
                              CodeReservation& reservation);
    // A drop-down list without typing over the chosen item (empty: none).
    gui::TComboBox* addChoice(const QString& label, int row, int width, QString& variable, const QStringList& items,
                              int column = -1);
    // A value shown only.
    gui::TSay* addShown(const QString& label, int row, int width, const QString& value, bool bold);
    // A text beside the rows (the hint of the code field).
    void addNote(const QString& text, int row, int column, int width);

    // "&Ok" ("ok.bmp") and "&Cancela" ("cancela.bmp") at the row and columns
    // given; true when Ok closed the form, false for Cancel, Escape or the
    // close box.
    bool runOkCancel(int row, int okColumn, int cancelColumn);
    // One "&Sair" ("Saida.bmp") that closes the form.
    void runExit(int row, int column);

    gui::TDialog& dialog() { return dialog_; }

private:
    void addLabel(const QString& label, int row);

    gui::TDialog dialog_;
    int labelColumn_;
    int fieldColumn_;
};

} // namespace vz::registers
