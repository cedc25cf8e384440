// The program's memory after start, read from /proc once the main window has
// loaded and drawn itself: resident; private, what the process has written
// and holds alone (its heap and stacks); and the clean pages of files it has
// mapped (the database file, read through a memory map, and the program and
// its libraries), which the system can drop and read again at any time. Clean
// pages mapped by this process alone count as "Private_Clean" in /proc, so
// they are kept out of the private figure and shown apart. Measured
// in two processes, each started from this one: on the delivered database as
// it stands (an empty shop) and on it grown to 100,000 items in 3 price
// lists, 10,000 customers, 100,000 invoices and 300,000 lines. Prints
// figures only. Linux only.
//
// Run from the build folder after building:
//     QT_QPA_PLATFORM=offscreen bench/bench_memory [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"

#include <QApplication>
#include <cstdio>
#include <map>

namespace {

// One measurement, in a fresh process: the program started on the shop, its
// three figures printed for the first process.
int measure(int argc, char** argv, bool grown) {
    return RunFreshProgram(argc, argv, [grown](BenchProgram& program) {
        if (grown)
            FillHistoryShop(program.path);
        frmMain main;
        if (!LoadAndShowMain(main, program.app))
            return false;
        PrintFreshFigure("resident", ProcMegabytes("/proc/self/status", "VmRSS"));
        PrintFreshFigure("private", PrivateMegabytes());
        PrintFreshFigure("clean", ProcMegabytes("/proc/self/smaps_rollup", "Private_Clean") +
                                      ProcMegabytes("/proc/self/smaps_rollup", "Shared_Clean"));
        return true;
    });
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray shop = FreshPart();
    if (!shop.isEmpty())
        return measure(argc, argv, shop == "grown");

    std::printf("memory after start: %-20s %11s %11s %11s\n", "", "resident", "private",
                "clean file");
    for (const char* which : {"empty", "grown"}) {
        std::map<QByteArray, double> figures = RunFreshProcess(argc, argv, which, QString());
        std::printf("  %-34s %8.1f MB %8.1f MB %8.1f MB\n",
                    qstrcmp(which, "grown") == 0 ? "100,000 items, invoices and lines"
                                                 : "empty shop (delivered database)",
                    figures["resident"], figures["private"], figures["clean"]);
    }
    return 0;
}
