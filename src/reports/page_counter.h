#pragma once
// The company's page counter PAGINAS in SEMPRE06 (work area emp): the last
// page of the official book issued, which the official book offers and writes
// back and the page counter dialog corrects.
#include <QString>

#include <filesystem>

namespace vz::reports {

// The digits of PAGINAS (N 6), and the last page it can hold.
inline constexpr int kPageCounterDigits = 6;
inline constexpr int kLastCountedPage = 999999;

// Told when a book's pages would be numbered past kLastCountedPage.
inline const QString kPageCounterFull =
    QStringLiteral("O livro passaria da página 999999, a última que o contador de páginas guarda.\n"
                   "Corrija a Ultima Folha Emitida.");

// The page counter dialog's table: every table closed, then SEMPRE06 of the
// data folder shared in work area 1 as emp. False when another process holds
// it exclusively.
bool openPageCounter(const std::filesystem::path& dataFolder);

// Positions emp (order 1) on the company's record; its PAGINAS, or 0 when the
// company is missing.
int seekPageCounter(const QString& company);

// Selects emp, locks its current record (TRAVAREG) and stores PAGINAS. False,
// writing nothing, when the lock is refused, emp stands on no record or
// `pages` is past kLastCountedPage. The
// lock stays until the next lock in emp or until the table closes.
bool storePageCounter(int pages);

// The entry function of the ribbon's "Páginas": the dialog "Controle de
// Página" over PAGINAS of the current company; Ok stores the value under the
// record's lock (nothing, silently, when the lock is refused).
void CAIXAPAG1();

} // namespace vz::reports
