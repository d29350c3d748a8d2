#pragma once
// The shared registers in a fresh drive root, for the lookup and opening tests:
// DUDUD as working folder, the session's TMAE set, SEMPRE06, HISTORIC and
// CONTAS created with their index files and seed rows. Header-only: the
// support libraries stay below the data module.
#include "data/criadbf1.h"
#include "data/indexa.h"
#include "data/progress.h"
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "platform/text/codepage.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace vz::registers::test {

using Fields = std::map<std::string, QString>; // field name -> text (character fields)

// Progress of the table checks and rebuilds that nobody watches; the fresh
// registers give nothing to tell.
struct SilentProgress : data::Progress {
    void setText(const QString&) override {}
    void setTitle(const QString&) override {}
    void setTotal(int) override {}
    void setPosition(int) override {}
    void tell(const data::Notice&) override {}
};

class SharedRegisters {
public:
    SharedRegisters()
    {
        table::closeAll();
        table::memvars::clearAll();
        table::memvars::set("TMAE", table::Value("DUDUD"));
        table::setDeletedHidden(true);
        table::setExclusive(false);
        std::filesystem::create_directory(dataFolder());
        workingFolder_.emplace(dataFolder());
        SilentProgress progress;
        int counter = 1;
        if (data::CRIA_ARQ2(progress, folders(), counter).outcome != data::CheckOutcome::Done ||
            !data::REORGANIZA(progress, folders()))
            throw std::runtime_error("the shared registers could not be made");
        table::setExclusive(false);
        table::closeAll();
    }

    ~SharedRegisters() { table::closeAll(); }

    SharedRegisters(const SharedRegisters&) = delete;
    SharedRegisters& operator=(const SharedRegisters&) = delete;

    std::filesystem::path root() const { return root_.path(); }
    std::filesystem::path dataFolder() const { return root_.path() / "DUDUD"; }
    static data::Folders folders() { return {"DUDUD", ""}; }
    static std::filesystem::path tablePath(const data::TableDef& def)
    {
        return data::tableFile(def, folders(), ".DBF");
    }

    // Opens the three registers shared under the aliases of the features.
    static void openAll()
    {
        open(data::SEMPRE06());
        open(data::CONTAS());
        open(data::HISTORIC());
    }

    // Appends a record (marked deleted when asked); the table is closed afterwards.
    static void add(const data::TableDef& def, const Fields& fields, bool deleted = false)
    {
        table::WorkArea* area = table::use(tablePath(def), "ADDING", table::OpenMode::Shared);
        if (!area || !area->append())
            throw std::runtime_error("cannot append to " + def.name);
        for (const auto& [field, text] : fields)
            area->put(field, table::Value(text::toWindows1252(text)));
        if (deleted)
            area->deleteRecord();
        area->commit();
        table::closeArea("ADDING");
    }

    // Removes every record of a register (the seed rows included).
    static void empty(const data::TableDef& def)
    {
        table::WorkArea* area = table::use(tablePath(def), "EMPTYING", table::OpenMode::Exclusive);
        if (!area)
            throw std::runtime_error("cannot empty " + def.name);
        for (area->goTop(); !area->eof(); area->skip())
            area->deleteRecord();
        area->pack();
        table::closeArea("EMPTYING");
    }

    // Opens a register shared under the alias of the features.
    static table::WorkArea& open(const data::TableDef& def)
    {
        table::WorkArea* area = table::use(tablePath(def), def.alias, table::OpenMode::Shared);
        if (!area)
            throw std::runtime_error("cannot open " + def.name);
        return *area;
    }

private:
    vz::test::TempFolder root_;
    vz::test::ScopedEnv drive_{"VAZEZAR_DRIVE", QByteArray::fromStdString(root_.path().string())};
    std::optional<vz::test::ScopedWorkingFolder> workingFolder_;
};

} // namespace vz::registers::test
