#pragma once
// The session's global variables (`Sessao`), the only state the features share.
// They live in the memory-variable registry, so filter expressions read them
// by name ("tver"); C++ callers use the typed accessors below.
#include "platform/text/decimal.h"

#include <QString>

#include <cstdint>

namespace vz::session {

// A character variable: Windows-1252 bytes in the registry, QString here.
class TextVar {
public:
    explicit constexpr TextVar(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }
    QString get() const; // empty while unset
    void set(const QString& value) const;

private:
    const char* name_;
};

// A logical variable; false while unset.
class LogicalVar {
public:
    explicit constexpr LogicalVar(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }
    bool get() const;
    void set(bool value) const;

private:
    const char* name_;
};

// A numeric variable; 0 while unset.
class NumberVar {
public:
    explicit constexpr NumberVar(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }
    text::Decimal get() const;
    std::int64_t integer() const; // rounded to a whole number
    void set(text::Decimal value) const;

private:
    const char* name_;
};

struct Sessao {
    static constexpr TextVar TMAE{"TMAE"};         // data folder name
    static constexpr TextVar TEMP{"TEMP"};         // company folder name, unset until a company opens
    static constexpr TextVar VNUMREMP{"VNUMREMP"}; // current company number, two digits
    static constexpr TextVar VRASOEMP{"VRASOEMP"}; // current company name
    static constexpr TextVar SIS{"SIS"};           // system title
    static constexpr TextVar TSIS{"TSIS"};         // system title on reports
    static constexpr TextVar USUARIO{"USUARIO"};   // operator name
    static constexpr TextVar TVER{"TVER"};         // program version
    static constexpr TextVar CDLL{"CDLL"};         // library folder, relative to the working folder
    static constexpr LogicalVar TEMSENHA{"TEMSENHA"}; // the chosen company has a password
    static constexpr TextVar SRASOEMP{"SRASOEMP"};    // firm that keeps the books (a setting)
    static constexpr NumberVar TCTDCRIA{"TCTDCRIA"};  // position of the table-check meter

    // The report in progress.
    static constexpr TextVar TIPOREL{"TIPOREL"}; // "M" text printer, "J" printer object
    static constexpr NumberVar NTAM{"NTAM"};     // character width of the object path's fonts
    static constexpr TextVar CTITULO{"CTITULO"}; // report title
    static constexpr TextVar CFILE{"CFILE"};     // report text file name

    // The current feature's dialog.
    static constexpr LogicalVar LSAVE{"LSAVE"};   // Ok was pressed
    static constexpr NumberVar NREC{"NREC"};      // a saved record number
    static constexpr LogicalVar ADDSIM{"ADDSIM"}; // a record was reserved by an include

    // Gives every variable its initial value (start-up, tests).
    static void reset();
};

} // namespace vz::session
