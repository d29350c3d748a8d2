#pragma once
// The benchmarks' cash book: SEMPRE06, HISTORIC and CONTAS in a data folder and
// LIVCAIXA of 100,000 entries in its company folder EMP01, each with its tags.
#include <filesystem>

namespace vz::bench {

inline constexpr int kBookEntries = 100'000;

// Makes the four tables (the folders are created; the tables are closed
// afterwards): company 01 "EMPRESA DEMONSTRACAO" with PAGINAS 12, history
// codes 001-039, account 001, and the entries: dates over about three years
// from 01/01/2014, "E" and "S" with some other types, histories 001-040 (040
// missing from the register), a second row on every tenth entry.
void makeBookTables(const std::filesystem::path& dataFolder);

// Makes the data folder the working folder and company 01 the session's
// company, as the opening leaves them.
void enterBookCompany(const std::filesystem::path& dataFolder);

} // namespace vz::bench
