// table_bench FOLDER N [SEED [FIGURE...]]: builds LIVCAIXA.DBF with N
// deterministic pseudo-random cash entries in FOLDER and prints one line per
// figure, "name: seconds". With FIGUREs named, only the figures whose names
// begin with one of them run, besides the append and the four tags the others
// need (for profiling one figure). LIVCAIXA.DBF and LIVCAIXA.CDX stay,
// consistent, for checks by other engines.
#include "platform/table/engine.h"
#include "platform/table/memvars.h"
#include "platform/table/table_error.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace vz::table;

namespace {

const Structure kFields = {{"DATAMOV", 'D', 8, 0}, {"TIPOMOV", 'C', 1, 0}, {"VALORMO", 'N', 19, 2},
                           {"CODIHIS", 'C', 3, 0}, {"CODICON", 'C', 3, 0}, {"HISTOR1", 'C', 30, 0},
                           {"HISTOR2", 'C', 60, 0}};
const char* const kTags[4][2] = {
    {"livcai1", "datamov"}, {"livcai2", "dtos(datamov)+tipomov"}, {"livcai3", "codihis"}, {"livcai4", "codicon"}};
const Date kFirstDay = *Date::fromYmd(2019, 1, 1);
constexpr int kDays = 6 * 365;

std::vector<std::string> wantedFigures;

double timed(const char* name, const std::function<void()>& work)
{
    const std::string_view figure(name);
    const bool wanted = wantedFigures.empty() || figure.starts_with("append") || figure == "four tags"
        || std::any_of(wantedFigures.begin(), wantedFigures.end(),
                       [&](const std::string& w) { return figure.starts_with(w); });
    if (!wanted)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f\n", name, seconds);
    std::fflush(stdout);
    return seconds;
}

class Rows {
public:
    explicit Rows(unsigned seed) : rng_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Date date() { return below(50) == 0 ? Date() : kFirstDay.addDays(below(kDays)); }
    std::string code()
    {
        if (below(20) == 0)
            return "   ";
        char text[12];
        std::snprintf(text, sizeof text, "%03d", 1 + below(40));
        return text;
    }
    void fill(WorkArea& a)
    {
        a.put("DATAMOV", Value(date()));
        a.put("TIPOMOV", Value(below(2) ? "E" : "S"));
        const std::int64_t cents = below(10) == 0 ? std::uniform_int_distribution<std::int64_t>(0, 1'000'000'000'000'000)(rng_)
                                                  : below(10'000'000);
        a.put("VALORMO", Value(Decimal::fromCents(cents)));
        a.put("CODIHIS", Value(code()));
        a.put("CODICON", Value(code()));
        // CP850 accented bytes as the cash book holds them.
        static const char* const texts[] = {"PAGAMENTO FORNECEDOR", "RECEBIMENTO \x80LIENTE", "DEP\xE0SITO BANC\xB5RIO",
                                            "SERVI\x80O PRESTADO", "TRANSFER\x90NCIA"};
        a.put("HISTOR1", Value(texts[below(5)]));
        a.put("HISTOR2", Value("NF " + std::to_string(below(100000))));
        if (below(10) == 0)
            a.deleteRecord();
    }

private:
    std::mt19937_64 rng_;
};

void seeks(WorkArea& a, unsigned seed, int count)
{
    Rows keys(seed);
    a.ordSetFocus("livcai2");
    int found = 0;
    for (int i = 0; i < count; ++i) {
        std::string key = keys.date().dtos();
        if (keys.below(2))
            key += keys.below(2) ? "E" : "S";
        found += a.seek(Value(key), keys.below(4) == 0) ? 1 : 0;
    }
    std::fprintf(stderr, "  (%d of %d seeks found)\n", found, count);
}

void scan(WorkArea& a, int order)
{
    memvars::set("VDATAINI", Value(*Date::fromYmd(2020, 1, 1)));
    memvars::set("VDATAFIN", Value(*Date::fromYmd(2021, 12, 31)));
    a.ordSetFocus(order);
    a.setFilter("datamov>=vdataini .and. datamov<=vdatafin");
    Decimal sum;
    long rows = 0;
    for (a.goTop(); !a.eof(); a.skip()) {
        sum += a.get("VALORMO").decimal();
        ++rows;
    }
    a.clearFilter();
    std::fprintf(stderr, "  (%ld rows, sum %s)\n", rows, sum.toString().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: table_bench FOLDER N [SEED]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long n = std::atol(argv[2]);
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1;
    wantedFigures.assign(argv + std::min(argc, 4), argv + argc);
    const auto table = folder / "LIVCAIXA.DBF";
    try {
        setDeletedHidden(true);
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder / "LIVCAIXA.CDX");
        create(table, kFields);
        Rows rows(seed);

        WorkArea* a = use(table, {}, OpenMode::Exclusive);
        timed(("append " + std::to_string(n)).c_str(), [&] {
            for (long i = 0; i < n; ++i) {
                a->append();
                rows.fill(*a);
            }
            a->commit();
        });
        for (const auto& tag : kTags)
            timed((std::string("tag ") + tag[0]).c_str(), [&] { a->ordCreate({}, tag[0], tag[1]); });
        timed("four tags", [&] {
            std::vector<TagSpec> all;
            for (const auto& tag : kTags)
                all.push_back({tag[0], tag[1]});
            a->ordCreate({}, all);
        });
        timed("100k seeks livcai2 exclusive", [&] { seeks(*a, seed + 1, 100000); });
        timed("scan record order exclusive", [&] { scan(*a, 0); });
        closeAll();

        a = use(table, {}, OpenMode::Shared);
        timed("100k seeks livcai2 shared", [&] { seeks(*a, seed + 1, 100000); });
        timed("scan record order shared", [&] { scan(*a, 0); });
        timed("scan livcai2 order shared", [&] { scan(*a, 2); });
        timed("10k shared appends, four tags", [&] {
            for (int i = 0; i < 10000; ++i) {
                if (!a->append())
                    throw TableError(TableError::Kind::Busy, "append refused");
                rows.fill(*a);
                a->commit();
            }
            a->unlock();
        });
        timed("10k shared rewrites, four tags", [&] {
            Rows picks(seed + 2);
            for (int i = 0; i < 10000; ++i) {
                a->goTo(1 + static_cast<std::uint32_t>(picks.below(static_cast<int>(n))));
                if (!a->rlock())
                    throw TableError(TableError::Kind::Busy, "record lock refused");
                rows.fill(*a);
                a->commit();
            }
            a->unlock();
        });
        closeAll();

        a = use(table, {}, OpenMode::Exclusive);
        timed("10k exclusive appends, four tags", [&] {
            for (int i = 0; i < 10000; ++i) {
                a->append();
                rows.fill(*a);
            }
            a->commit();
        });
        closeAll();

        a = use(table, {}, OpenMode::Exclusive);
        timed("pack with tags", [&] { a->pack(); });
        closeAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "table_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
