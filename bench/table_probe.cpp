// table_probe TABLE.DBF COMMAND: takes an open or a lock on a table as this
// engine does, for checks against other processes and engines.
//   info                 header, fields and orders
//   rlock N [S]          lock record N; held S seconds (default: until killed)
//   flock [S]            lock the file
//   append [S]           append a blank record (locked while held)
//   try-rlock N, try-flock, try-append   the same, released at once
//   exclusive [S]        open exclusively (released at once without S)
//   walk TAG [N]         walk the table in the tag's order (the first N
//                        records), printing how many (for counting system
//                        calls a step)
// Exit 0 when the lock or open was granted, 1 when refused, 2 on errors.
#include "platform/table/engine.h"
#include "platform/table/table_error.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace vz::table;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: table_probe TABLE.DBF info|rlock N [S]|flock [S]|append [S]|"
                         "try-rlock N|try-flock|try-append|exclusive [S]|walk TAG [N]\n");
    return 2;
}

// Reports the outcome; a granted hold then lasts seconds (< 0: until killed).
int finish(bool granted, double seconds)
{
    std::printf("%s\n", granted ? "granted" : "refused");
    std::fflush(stdout);
    if (!granted)
        return 1;
    if (seconds < 0)
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 0;
}

int info(WorkArea& area)
{
    std::printf("records: %u\n", area.lastRec());
    for (const auto& f : area.structure())
        std::printf("field: %s %c %d %d\n", f.name.c_str(), f.type, f.length, f.decimals);
    for (const auto& tag : area.orders())
        std::printf("order: %s \"%s\" length %d\n", tag.name.c_str(), tag.keyExpression.c_str(), tag.keyLength);
    return 0;
}

int walk(WorkArea& area, const char* tag, long most)
{
    area.ordSetFocus(tag);
    long steps = 0;
    for (area.goTop(); !area.eof() && steps < most; area.skip())
        ++steps;
    std::printf("walked: %ld\n", steps);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[2];
    const auto arg = [&](int i, double fallback) { return argc > i ? std::atof(argv[i]) : fallback; };
    try {
        if (command == "exclusive") {
            const bool granted = use(argv[1], {}, OpenMode::Exclusive) != nullptr;
            return finish(granted, argc > 3 ? arg(3, 0) : 0);
        }
        WorkArea* area = use(argv[1], {}, OpenMode::Shared);
        if (!area)
            return finish(false, 0);
        if (command == "info")
            return info(*area);
        if (command == "walk" && argc > 3)
            return walk(*area, argv[3], argc > 4 ? std::atol(argv[4]) : 0x7FFFFFFF);
        const bool hold = command.rfind("try-", 0) != 0;
        const std::string what = hold ? command : command.substr(4);
        if (what == "rlock") {
            if (argc < 4)
                return usage();
            area->goTo(static_cast<std::uint32_t>(std::atol(argv[3])));
            return finish(area->rlock(), hold ? arg(4, -1) : 0);
        }
        if (what == "flock")
            return finish(area->flock(), hold ? arg(3, -1) : 0);
        if (what == "append")
            return finish(area->append(), hold ? arg(3, -1) : 0);
        return usage();
    } catch (const TableError& e) {
        std::fprintf(stderr, "table_probe: %s\n", e.what());
        return 2;
    }
}
