#include "session/sessao.h"

#include "platform/os/settings.h"
#include "platform/os/paths.h"
#include "platform/table/memvars.h"
#include "platform/text/codepage.h"
#include "session/texts.h"

namespace vz::session {

namespace memvars = table::memvars;
using table::Value;

namespace {

Value valueOf(const char* name) { return memvars::get(name).value_or(Value()); }

} // namespace

QString TextVar::get() const { return text::fromWindows1252(valueOf(name_).bytes()); }

void TextVar::set(const QString& value) const { memvars::set(name_, Value(text::toWindows1252(value))); }

bool LogicalVar::get() const { return valueOf(name_).logical(); }

void LogicalVar::set(bool value) const { memvars::set(name_, Value(value)); }

text::Decimal NumberVar::get() const { return valueOf(name_).decimal(); }

std::int64_t NumberVar::integer() const { return get().rounded(0).units(); }

void NumberVar::set(text::Decimal value) const { memvars::set(name_, Value(value)); }

void Sessao::reset()
{
    TMAE.set(QString::fromUtf8(os::kDataFolderName));
    VNUMREMP.set(QStringLiteral("  "));
    VRASOEMP.set(QString());
    SIS.set(kSystemName);
    TSIS.set(kSystemName);
    USUARIO.set(QStringLiteral("Operador"));
    TVER.set(QStringLiteral("02.2016.02"));
    CDLL.set(QStringLiteral(".\\DLL\\"));
    TEMSENHA.set(false);
    SRASOEMP.set(os::setting(os::Setting::FirmName));
    TCTDCRIA.set(1);
    LSAVE.set(false);
    ADDSIM.set(false);
    // Set by the company's opening, the reports and the features: none yet.
    for (const char* unset : {TEMP.name(), TIPOREL.name(), NTAM.name(), CTITULO.name(), CFILE.name(), NREC.name()})
        memvars::set(unset, Value());
}

} // namespace vz::session
