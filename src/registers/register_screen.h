#pragma once
// The registers' maintenance screen: a browse of the register on the left, a
// column of seven buttons (include, alter, delete, view, search, report,
// exit) and the order box on its right. The screen owns its table: it closes
// all tables, opens the register shared, and closes them all again when it
// ends. Each button's operation is followed by a redraw of the browse, which
// then gets the focus.
#include "registers/register_def.h"
#include "registers/register_search.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace vz::registers {

struct ScreenColumn {
    QString header;
    int width = 0; // pixels
    std::string field;
};

struct ScreenSpec {
    QString title;
    std::vector<ScreenColumn> columns;
    QString reportCaption; // "Relá&torios"
    QString reportToolTip;
    QString exitCaption;   // "Sai&r"
    int orderBoxRow = 0;   // layout row under the buttons
    SearchStart searchStart = SearchStart::CurrentRecord;
    // The register's forms and delete, on the register's current record.
    std::function<void()> include;
    std::function<void()> alter;
    std::function<void()> remove;
    std::function<void()> view;
    std::function<void()> report; // the register's list
};

// True when the register's browse stands on a record: alter, view and delete
// have nothing to act on at the end of an empty or filtered register.
bool onRecord(const RegisterDef& def);

// Runs the screen until "Sair", Escape or the close box. When the register is
// held exclusively elsewhere: "Arquivo está em uso em modo exclusivo" and no screen.
void runRegisterScreen(const RegisterDef& def, const ScreenSpec& screen);

} // namespace vz::registers
