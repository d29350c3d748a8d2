/*
 * Translates between the entry form's buffers and the cash book's record. The include and alter
 * buffers are built here, and appendEntry, alterEntry and deleteCurrentEntry each select the book,
 * position it and then write or delete. Texts are stored converted to Windows-1252 and the type as
 * one letter, which reads back as "Entrada" when it is "E" and as "Saída" otherwise. Alter and
 * delete take the record lock through session::TRAVAREG before touching the record, while
 * viewCurrentEntry only reads, formats and looks up the two names.
 */
#include "entries/entry_save.h"

#include "entries/book.h"
#include "platform/os/sound.h"
#include "platform/table/workarea.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"
#include "registers/account_lookup.h"
#include "registers/history_lookup.h"
#include "session/funcoes.h"

namespace vz::entries {

namespace {

// Every text field is stored through here, so its bytes are Windows-1252, the same encoding the
// period filter converts its codes to before comparing.
void putText(table::WorkArea& cai, std::string_view field, const QString& value)
{
    cai.put(field, table::Value(text::toWindows1252(value)));
}

// The seven fields in the order the form writes them.
void writeEntry(table::WorkArea& cai, const EntryValues& values)
{
    // writeEntry serves both include and alter: the caller has already placed the book on the
    // record, appended or moved to and locked, and the single commit follows all seven puts.
    cai.put("DATAMOV", table::Value(values.datamov));
    putText(cai, "CODIHIS", values.codihis);
    putText(cai, "CODICON", values.codicon);
    cai.put("TIPOMOV", table::Value(typeLetter(values.tipomov)));
    putText(cai, "HISTOR1", values.histor1);
    putText(cai, "HISTOR2", values.histor2);
    cai.put("VALORMO", table::Value(values.valormo));
    cai.commit();
}

// Any stored letter but "E", an empty field included, reads as "Saída".
QString typeText(const table::WorkArea& cai) { return cai.get("TIPOMOV").bytes() == "E" ? kEntrada : kSaida; }

} // namespace

EntryValues includeValues(const text::Date& today)
{
    // The blanks give each code 3 characters and the two texts 30 and 60, so the form's inputs
    // open at those widths.
    return {today, QString(3, QLatin1Char(' ')), QString(3, QLatin1Char(' ')), kEntrada,
            QString(30, QLatin1Char(' ')), QString(60, QLatin1Char(' ')), text::Decimal()};
}

void startNextPass(EntryValues& values) { values.valormo = text::Decimal(); }

EntryValues alterValues(const table::WorkArea& cai)
{
    return {cai.get("DATAMOV").date(), fieldText(cai, "CODIHIS"), fieldText(cai, "CODICON"), typeText(cai),
            fieldText(cai, "HISTOR1"),  fieldText(cai, "HISTOR2"), cai.get("VALORMO").decimal()};
}

// "Entrada" gives "E" and "Saída" gives "S"; an empty tipomov gives an empty string.
std::string typeLetter(const QString& tipomov) { return text::toWindows1252(tipomov.left(1)); }

bool hasCurrentEntry(const table::WorkArea& cai) { return !cai.eof(); }

bool appendEntry(const EntryValues& values)
{
    table::WorkArea& cai = selectBook();
    // A refused append leaves the pointer where it was: writing anyway would
    // overwrite that entry.
    if (!cai.append())
        return false;
    writeEntry(cai, values);
    return true;
}

bool alterEntry(std::uint32_t recno, const EntryValues& values)
{
    table::WorkArea& cai = selectBook();
    // After goTo, eof or the deleted mark catches a recno past the end or a record deleted since
    // the form opened, before any lock is tried.
    cai.goTo(recno);
    if (cai.eof() || cai.deleted())
        return false;
    // Under the lock the record is read again: a delete made elsewhere shows only now.
    if (!session::TRAVAREG() || cai.deleted())
        return false;
    writeEntry(cai, values);
    return true;
}

bool deleteCurrentEntry()
{
    table::WorkArea& cai = selectBook();
    if (!hasCurrentEntry(cai))
        return false;
    if (!session::TRAVAREG()) {
        cai.goTop();
        return false;
    }
    cai.deleteRecord();
    os::sound::confirmTones();
    return true;
}

std::optional<EntryView> viewCurrentEntry()
{
    table::WorkArea& cai = selectBook();
    if (!hasCurrentEntry(cai))
        return std::nullopt;
    EntryView view;
    view.date = text::formatDate(cai.get("DATAMOV").date());
    view.codihis = fieldText(cai, "CODIHIS");
    view.codicon = fieldText(cai, "CODICON");
    view.histor1 = fieldText(cai, "HISTOR1");
    view.histor2 = fieldText(cai, "HISTOR2");
    view.type = typeText(cai);
    // The amount is formatted with the same picture the EntryView field names, from the stored
    // decimal.
    view.amount = text::Picture(u"@E 9,999,999.99").formatNumber(cai.get("VALORMO").decimal());
    view.historyName = registerName(registers::historyLookup(), view.codihis);
    view.accountName = registerName(registers::accountLookup(), view.codicon);
    // The two lookups leave other tables selected; selecting the book again leaves it current for
    // the browse.
    selectBook();
    return view;
}

} // namespace vz::entries
