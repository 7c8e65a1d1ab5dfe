// Saving a list of 100 000 thirteen-digit codes as a CSV file.
#include "codes/CsvFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void BM_SaveCodeListCsv(benchmark::State& state)
{
    const int entries = int(state.range(0));
    // Row 0 is the list's header row; its text is never written.
    std::vector<std::string> rows(std::size_t(entries) + 1);
    for (int i = 1; i <= entries; ++i) {
        // Sums from 123400001 up keep nine digits for 100 000 entries, so every row has the same
        // length in the file.
        std::string digits = std::to_string(123400000 + i);
        rows[std::size_t(i)] = "590 " + digits + " " + char('0' + i % 10);
    }
    char folder[] = "/tmp/csv_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/kody.csv";
    const CodeListEntryOfRow entryOfRow = [&rows](int row) -> const std::string& { return rows[std::size_t(row)]; };
    for (auto _ : state) {
        // The row count includes the header row. The first pass creates the file, later ones
        // replace it.
        if (!SaveCodeListCsv(path, entries + 1, entryOfRow)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * entries);
    // The header line takes 12 bytes and a row 17: thirteen digits, two quotes, CR and LF. With
    // 100 000 entries a pass writes 1 700 012 bytes.
    state.SetBytesProcessed(state.iterations() * (12 + std::int64_t(entries) * 17));
    // rmdir takes only an empty folder, so the file goes first.
    unlink(path.c_str());
    rmdir(folder);
}

} // namespace

BENCHMARK(BM_SaveCodeListCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
