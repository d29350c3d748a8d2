#pragma once
// Creation and structure check of the main tables: a missing table is created
// from its definition through the structure table ARQ_STRU.DBF of the working
// folder; a table whose field names differ by position is moved aside to .ALT,
// created anew and refilled from that copy by field name. A table created
// anew loses its old index file, which the index check then builds.
#include "data/table_paths.h"
#include "data/progress.h"
#include "data/table_defs.h"
#include "platform/table/workarea.h"

#include <filesystem>

namespace vz::data {

enum class CheckOutcome {
    Done,
    TableInUse,  // a table to rebuild is open elsewhere: nothing was changed
    CopyInTheWay // its .ALT copy could not be made (one is left from an earlier rebuild)
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Done;
    const TableDef* table = nullptr; // the table that stopped the check
};

// The work of CRIADBFE: the shared tables SEMPRE06, HISTORIC and CONTAS, in
// this order, creating the data folder when missing. `tctdcria` is the session's
// check counter (TCTDCRIA), raised by one at each table's step. A table that
// holds none of its defined fields (a foreign or damaged file, of which a
// rebuild would keep nothing) throws TableError(Corrupt) naming it, untouched.
CheckResult CRIA_ARQ2(Progress& progress, const Folders& folders, int& tctdcria);

// The work of CRIADBFF: the company's cash book LIVCAIXA (creating the company
// folder), once a period close or restore stopped midway is settled (period_run.h).
CheckResult CRIA_ARQ1(Progress& progress, const Folders& folders, int& tctdcria);

// True when the stored field names begin, position by position, with the
// defined names (types and widths are not compared; extra fields are kept).
bool fieldNamesMatch(const table::Structure& stored, const table::Structure& fields);

} // namespace vz::data
