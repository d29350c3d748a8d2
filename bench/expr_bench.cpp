// The period and account filter of the cash book over 1,000,000 records:
// through the positional fast path a table's records offer, and through
// look-ups by name.
#include "platform/table/expression.h"
#include "platform/table/memvars.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using vz::table::Date;
using vz::table::Decimal;
using vz::table::Expression;
using vz::table::FieldSource;
using vz::table::Value;

// One million evaluations cycle through 4,096 distinct records, using records[i % 4096].
constexpr int kRecords = 1'000'000;
constexpr std::size_t kDistinctRecords = 4096;
// The order of the names matches the values vector of each record: date, amount, account.
const std::array<std::string, 3> kNames{"DATAMOV", "VALORMO", "CODICON"};

// One record of a table, fields held decoded.
class Record : public FieldSource {
public:
    Record(std::uint64_t layout, std::vector<Value> values) : layout_(layout), values_(std::move(values)) {}
    // Lookup by name runs the same linear search as fieldPosition, then copies the value found.
    std::optional<Value> field(std::string_view upperName) const override
    {
        const auto position = fieldPosition(upperName);
        return position ? std::optional<Value>(values_[*position]) : std::nullopt;
    }
    std::uint64_t layoutId() const override { return layout_; }
    std::optional<std::size_t> fieldPosition(std::string_view upperName) const override
    {
        // Compares against the three names in order and returns nothing for any other name.
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == upperName)
                return i;
        }
        return std::nullopt;
    }
    Value fieldAt(std::size_t position) const override { return values_[position]; }

private:
    std::uint64_t layout_;
    std::vector<Value> values_;
};

// The same record without the fast path.
class NamedRecord : public Record {
public:
    using Record::Record;
    // A layout id of 0 makes the record go through name lookups instead of the positional path.
    std::uint64_t layoutId() const override { return 0; }
};

template <typename R>
std::vector<R> makeRecords(std::uint64_t layout)
{
    std::vector<R> records;
    const Date first = *Date::fromYmd(2020, 1, 1);
    // Dates fall on day (i * 7) % 2190 after 2020-01-01, about six years, so only part of them
    // fall within the 2021 to 2022 range.
    for (std::size_t i = 0; i < kDistinctRecords; ++i) {
        char code[4];
        // %03zu formats the size_t as "001" to "040".
        std::snprintf(code, sizeof code, "%03zu", 1 + i % 40);
        records.emplace_back(layout, std::vector<Value>{first.addDays(static_cast<std::int64_t>(i * 7 % 2190)),
                                                        Value(Decimal::fromCents(static_cast<std::int64_t>(i) * 1234)),
                                                        Value(std::string(code))});
    }
    return records;
}

template <typename R>
void filterOverRecords(benchmark::State& state)
{
    // These memory variables supply the vdataini, vdatafin and vcodicon that the expression reads.
    vz::table::memvars::set("VDATAINI", *Date::fromYmd(2021, 1, 1));
    vz::table::memvars::set("VDATAFIN", *Date::fromYmd(2022, 12, 31));
    vz::table::memvars::set("VCODICON", "007");
    // The expression is compiled once, outside the loop, so only evaluation is timed.
    const Expression filter =
        Expression::compile("datamov>=vdataini .and. datamov<=vdatafin .and. codicon=vcodicon");
    // Every record shares the single layout id created here.
    const std::vector<R> records = makeRecords<R>(FieldSource::newLayoutId());
    for (auto _ : state) {
        int matches = 0;
        // A true result adds 1 and a false result adds 0.
        for (int i = 0; i < kRecords; ++i)
            matches += filter.evaluate(records[i % kDistinctRecords]).logical();
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK_TEMPLATE(filterOverRecords, Record)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(filterOverRecords, NamedRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
