// Backup and restore of a data folder of about 100 MB: four company cash books
// of 200,000 entries each plus the registers, archived at level 9 and
// extracted again, beside a plain copy of the same files (the disk's pace).
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/zip/archive_files.h"
#include "platform/zip/staged_members.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <QDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using vz::table::Value;

// Four companies of 200,000 entries each make 800,000 cash-book rows in total.
constexpr int kCompanies = 4;
constexpr int kEntries = 200'000;

// The six texts cycle with i, followed by a number from 100,000 + (i * 7) % 900,000. For example,
// i = 1 gives "RECEBIMENTO CLIENTE NF 100007".
std::string historyText(int i)
{
    static const char* const texts[] = {"PAGTO FORNECEDOR", "RECEBIMENTO CLIENTE", "DESPESAS BANCARIAS",
                                        "SALARIOS", "ALUGUEL", "VENDA A VISTA"};
    return std::string(texts[i % 6]) + " NF " + std::to_string(100'000 + i * 7 % 900'000);
}

class DataFolder {
public:
    // Runs once through folder(). It writes the shared registers empty, then fills each company's
    // LIVCAIXA, and finally measures the whole tree.
    DataFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "copia_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        const fs::path data = root_ / "DUDUD";
        fs::create_directories(data);
        vz::table::closeAll();
        // The shared tables are only created, with no rows, while files_ names CONTAS, HISTORIC
        // and SEMPRE06 explicitly.
        for (const vz::data::TableDef* def : vz::data::sharedTables())
            vz::table::create(data / (def->name + ".DBF"), def->fields);
        files_ << "CONTAS.DBF" << "HISTORIC.DBF" << "SEMPRE06.DBF";
        const auto first = vz::table::Date::fromYmd(2015, 1, 1).value();
        for (int c = 1; c <= kCompanies; ++c) {
            // The single-digit suffix gives EMP01 to EMP04.
            const std::string company = "EMP0" + std::to_string(c);
            fs::create_directories(data / company);
            const fs::path dbf = data / company / "LIVCAIXA.DBF";
            vz::table::create(dbf, vz::data::LIVCAIXA().fields);
            vz::table::WorkArea* area = vz::table::use(dbf, "FILL", vz::table::OpenMode::Exclusive);
            // Only the DBF is written here; no index tags are built, so the archive holds tables
            // without their indexes.
            for (int i = 0; i < kEntries; ++i) {
                area->append();
                area->put("DATAMOV", Value(first.addDays(i / 100)));
                area->put("TIPOMOV", Value(i % 3 == 0 ? "S" : "E"));
                // i * 7919 stays below about 1.6e9 for i under 200,000, which is within int range.
                area->put("VALORMO", Value(vz::table::Decimal::fromCents(1 + (i * 7919) % 10'000'000)));
                area->put("CODIHIS", Value(i % 2 == 0 ? "001" : "002"));
                area->put("CODICON", Value("001"));
                area->put("HISTOR1", Value(historyText(i)));
                area->put("HISTOR2", Value("COMPLEMENTO " + std::to_string(i)));
            }
            // Closes the FILL area before the next company opens a new file under the same alias.
            vz::table::closeAll();
            // Member names use a backslash separator; BM_BackupOneCore turns it into '/' before
            // building paths and member names.
            files_ << QString::fromStdString(company + "\\LIVCAIXA.DBF");
        }
        // bytes_ sums every regular file under the data folder, not only those listed in files_,
        // and feeds the throughput figures.
        for (const auto& entry : fs::recursive_directory_iterator(data))
            if (entry.is_regular_file())
                bytes_ += static_cast<std::int64_t>(entry.file_size());
    }
    ~DataFolder() { fs::remove_all(root_); }

    fs::path data() const { return root_ / "DUDUD"; }
    fs::path archive() const { return root_ / "Dudud.zip"; }
    fs::path restored() const { return root_ / "RESTAURADO"; }
    fs::path copied() const { return root_ / "COPIADO"; }
    const QStringList& files() const { return files_; }
    std::int64_t bytes() const { return bytes_; }

private:
    fs::path root_;
    QStringList files_;
    std::int64_t bytes_ = 0;
};

DataFolder& folder()
{
    static DataFolder made;
    return made;
}

// CPU time of every thread of the process, in seconds.
double processCpu()
{
    // RUSAGE_SELF covers user and system time of all threads; seconds and microseconds are added
    // separately and then combined.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// How many cores the runs kept busy on average: CPU time over wall time.
class CoresUsed {
public:
    // Takes the snapshot at construction, so the measured window starts where the object is
    // declared.
    CoresUsed() : cpu_(processCpu()), wall_(std::chrono::steady_clock::now()) {}
    double now() const
    {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_;
        // Extra CPU seconds divided by elapsed wall seconds; for example, 6 s of CPU over 2 s of
        // wall time reports 3.0 cores.
        return (processCpu() - cpu_) / wall.count();
    }

private:
    double cpu_;
    std::chrono::steady_clock::time_point wall_;
};

void report(benchmark::State& state)
{
    // The byte count per iteration times the number of iterations lets the library report a rate
    // of bytes per second.
    state.SetBytesProcessed(state.iterations() * folder().bytes());
    state.counters["MB"] = static_cast<double>(folder().bytes()) / 1e6;
}

void BM_Backup(benchmark::State& state)
{
    int moves = 0;
    // Builds the data folder before the CoresUsed snapshot, so its one-time construction stays out
    // of the CPU and wall-time window.
    folder();
    const CoresUsed cores;
    for (auto _ : state) {
        // Deletes the previous pass's archive so each pass writes a fresh one.
        fs::remove(folder().archive());
        // The callback only counts its calls; meter_moves reports the average number per pass.
        if (!vz::zip::addFiles(folder().archive(), folder().files(), folder().data(),
                               [&](const QString&, int) { ++moves; }))
            state.SkipWithError("backup failed");
    }
    report(state);
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(folder().archive())) / 1e6;
    state.counters["meter_moves"] = moves / static_cast<double>(state.iterations());
    state.counters["cores_used"] = cores.now();
}

// libzip's own deflate at level 9, each whole file on one core: how the
// backup stored its members before they were deflated on several cores.
void BM_BackupOneCore(benchmark::State& state)
{
    // Writes to its own file so the archive that BM_Restore reads is left as BM_Backup made it.
    const fs::path archive = folder().archive().parent_path() / "UmNucleo.zip";
    for (auto _ : state) {
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const QString& file : folder().files()) {
            // The backslash in "EMP01\LIVCAIXA.DBF" becomes '/', which serves both the source path
            // on disk and the member name.
            const std::string name = QString(file).replace(u'\\', u'/').toStdString();
            // Offset 0 and length -1 take the whole file.
            zip_source_t* source = zip_source_file(zip, (folder().data() / name).c_str(), 0, -1);
            const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        }
        // libzip reads and deflates the sources when the archive is closed, so most of the timed
        // work happens in zip_close.
        if (zip_close(zip) != 0)
            state.SkipWithError("backup failed");
    }
    report(state);
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(archive)) / 1e6;
}

void BM_Restore(benchmark::State& state)
{
    // Creates the archive, untimed, only when BM_Backup has not already left one in place.
    if (!fs::exists(folder().archive()))
        vz::zip::addFiles(folder().archive(), folder().files(), folder().data(), {});
    const QStringList names = *vz::zip::memberNames(folder().archive());
    const CoresUsed cores;
    for (auto _ : state) {
        std::optional<vz::zip::StagedMembers> staged =
            vz::zip::StagedMembers::stage(folder().archive(), names, folder().restored(),
                                          std::numeric_limits<std::uint64_t>::max(), {});
        // A pass fails when staging yields nothing, any member is listed as failed, or swapIn's
        // result converts to true.
        if (!staged || !staged->failed().isEmpty() || staged->swapIn())
            state.SkipWithError("restore failed");
    }
    report(state);
    state.counters["cores_used"] = cores.now();
}

// The same files copied as they are: what the disk alone costs.
void BM_PlainCopy(benchmark::State& state)
{
    for (auto _ : state) {
        // std::filesystem::copy reports an error for a target file that already exists, so the
        // previous copy is removed first.
        fs::remove_all(folder().copied());
        fs::copy(folder().data(), folder().copied(), fs::copy_options::recursive);
    }
    report(state);
}

// Real time is used because the backup and restore run on several threads, where CPU time would
// overstate the wait.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// A single pass is enough for the one-core deflate at level 9.
BENCHMARK(BM_BackupOneCore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
