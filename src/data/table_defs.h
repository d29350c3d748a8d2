#pragma once
// The system's main tables, field by field, with their index tags and the
// texts of their checks: the one list that creation, the structure check, the
// index rebuild and every feature share.
#include "platform/table/field_def.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace vz::data {

// Where a table lies: the data folder (TMAE) or the company folder (TMAE\TEMP).
enum class Folder { Data, Company };

struct TagDef {
    std::string name; // as created ("sempre1")
    std::string key;  // key expression as stored ("numremp")
};

struct TableDef {
    std::string name;  // file base name in capitals, also the default alias
    std::string alias; // alias of the features ("emp")
    Folder folder;
    table::Structure fields;
    std::vector<TagDef> tags; // in order: order n is the n-th tag
    QString stepText;         // progress text while the table's step starts
    QString checkText;        // progress text while its field names are compared
    // A table created fresh (not from a rebuild copy) gets its seed row.
    bool seededWhenCreated = false;
    std::vector<std::pair<std::string, std::string>> seed; // field, value
};

const TableDef& LIVCAIXA();
const TableDef& SEMPRE06();
const TableDef& HISTORIC();
const TableDef& CONTAS();

// The shared tables of the data folder, in the order they are checked and indexed.
std::vector<const TableDef*> sharedTables();

} // namespace vz::data
