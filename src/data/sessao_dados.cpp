#include "data/sessao_dados.h"

#include "platform/table/memvars.h"
#include "platform/text/codepage.h"

namespace vz::data {

namespace {

std::string textOf(const char* name)
{
    const table::Value value = table::memvars::get(name).value_or(table::Value());
    return text::fromWindows1252(value.bytes()).toStdString();
}

} // namespace

Folders sessionFolders() { return {textOf("TMAE"), textOf("TEMP")}; }

int checkCounter()
{
    const table::Value value = table::memvars::get("TCTDCRIA").value_or(table::Value());
    return static_cast<int>(value.decimal().rounded(0).units());
}

void setCheckCounter(int value) { table::memvars::set("TCTDCRIA", table::Value::number(value)); }

} // namespace vz::data
