#pragma once
// The registers' search button: the kit's input box ("Procura") asks for a
// code or a name as the order box reads, and the register goes to the record
// found, with the confirm tones, or back to where the search began, with the
// miss message.
#include "registers/register_def.h"

#include <QString>

namespace vz::registers {

enum class SearchStart {
    FirstRecord,   // companies: the search begins at the first record in the current order
    CurrentRecord, // accounts and history texts: at the record selected
};

// `orderText`: the order box's text (the register's first order name asks for
// a code, any other for a name). False when cancelled or not found.
bool searchRegister(const RegisterDef& def, const QString& orderText, SearchStart start);

} // namespace vz::registers
