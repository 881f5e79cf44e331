/*
 * Measures loading the generated indexes, looking words up in them and the heap they hold, with
 * two yardsticks: plain reads of the same files and SQLite tables of the same entries. BindCorpus
 * connects the loading code to the corpus, and LoadCorpus also makes sure that every index is
 * loaded. The loaded files are state shared by all the benchmarks, so each one closes or loads
 * them itself and does not rely on the order of registration. Results are checked outside the
 * timed loops.
 */
#include "BenchCorpus.h"
#include "LookUp.h"
#include "Message.h"
#include "SearchFile.h"
#include "SqliteIndexes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quind::bench {
namespace {

// Binds the corpus as the API list and fails loudly on any loading message: a benchmark over
// indexes that did not load measures nothing.
void BindCorpus() {
    // Set only at the end, so an exception while the corpus is built leaves the binding to be
    // tried again.
    static bool bound = false;
    if (bound)
        return;
    SetApiListStore(&BenchCorpus::Get());
    SetMessageHandler([](const std::string& text, MessageButtons, MessageIcon) -> MessageAnswer {
        throw std::runtime_error("loading failed: " + text);
    });
    bound = true;
}

void LoadCorpus() {
    BindCorpus();
    if (!LoadSearchFiles() || LoadedSearchFileCount() != kIndexCount)
        throw std::runtime_error("the benchmark's indexes did not all load");
}

// Large blocks are mapped outside the arena and appear only in hblkhd, so both figures are needed
// to see big tables.
std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LoadSearchFiles(benchmark::State& state) {
    BindCorpus();
    for (auto _ : state) {
        // Closing is kept off the clock, and every timed load starts with nothing loaded.
        state.PauseTiming();
        CloseSearchFiles();
        state.ResumeTiming();
        LoadSearchFiles();
    }
    if (LoadedSearchFileCount() != kIndexCount)
        state.SkipWithError("not every index loaded");
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * BenchCorpus::Get().TotalTableBytes()));
}

// Reads BYTES(index) from the start of each index file into a fresh buffer, and nothing else.
template <typename Bytes> void ReadPlain(benchmark::State& state, Bytes bytes) {
    // The first call of Get builds the corpus, so it must come before the timed loop.
    const auto& indexes = BenchCorpus::Get().indexes();
    std::vector<std::unique_ptr<char[]>> buffers(indexes.size());
    std::size_t total = 0;
    for (auto _ : state) {
        // The old buffers are freed off the clock, while allocating the new ones is timed, as it
        // is part of loading.
        state.PauseTiming();
        for (auto& buffer : buffers)
            buffer.reset();
        // Starts again in each iteration, so that it ends as the bytes of one pass and can be
        // multiplied by the iterations below.
        total = 0;
        state.ResumeTiming();
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            std::string path = indexes[i].directory + "/Search.txt";
            int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            std::size_t size = bytes(indexes[i], fd);
            // Plain new leaves the bytes uninitialised; make_unique would add the cost of zeroing
            // them to the read.
            buffers[i].reset(new char[size]);
            if (fd < 0 || ::pread(fd, buffers[i].get(), size, 0) != static_cast<ssize_t>(size))
                state.SkipWithError("cannot read the benchmark's index");
            ::close(fd);
            benchmark::DoNotOptimize(buffers[i].get());
            total += size;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}

// The bytes loading reads: header and entry table.
void BM_ReadTablesPlain(benchmark::State& state) {
    ReadPlain(state, [](const BenchIndex& index, int) { return kHeaderSize + index.tableSize; });
}

// The whole files, records included.
void BM_ReadFilesPlain(benchmark::State& state) {
    ReadPlain(state, [](const BenchIndex&, int fd) {
        struct stat st {};
        // A failed fstat, as after a failed open, gives size 0.
        return ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    });
}

void BM_LookUp(benchmark::State& state, const char* word, std::size_t expectedRows) {
    LoadCorpus();
    // One lookup before the loop proves that the word gives the planted number of rows, so the
    // loop itself needs no check.
    if (LookUp(word).size() != expectedRows)
        state.SkipWithError("unexpected number of hits");
    for (auto _ : state)
        benchmark::DoNotOptimize(LookUp(word));
}

// Building the tables is slow. It happens in the first call, which BM_SqliteLookUp makes before
// its timed loop.
SqliteIndexes& Sqlite() {
    static SqliteIndexes indexes(BenchCorpus::Get());
    return indexes;
}

void BM_SqliteLookUp(benchmark::State& state, const char* word, std::size_t expectedRows) {
    LoadCorpus();
    // Compares the rows themselves and not only their number, so both sides are known to do the
    // same work.
    if (Sqlite().LookUp(word) != LookUp(word) || LookUp(word).size() != expectedRows)
        state.SkipWithError("SQLite and LookUp disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(Sqlite().LookUp(word));
}

// Heap held by the loaded table, against the entry text it holds.
void BM_LoadedTableMemory(benchmark::State& state) {
    // Binding builds the corpus, whose own heap must already be there when the first reading is
    // taken, or it would count as held by the table.
    BindCorpus();
    CloseSearchFiles();
    std::size_t held = 0;
    for (auto _ : state) {
        std::size_t before = HeapInUse();
        LoadSearchFiles();
        held = HeapInUse() - before;
        state.PauseTiming();
        CloseSearchFiles();
        state.ResumeTiming();
    }
    // The loop leaves everything closed, so the indexes are loaded again to count their entries.
    LoadCorpus();
    std::size_t entries = 0;
    for (const auto& file : LoadedSearchFiles())
        entries += static_cast<std::size_t>(file.count());
    double text = static_cast<double>(BenchCorpus::Get().TotalTableBytes());
    state.counters["text_MiB"] = text / (1 << 20);
    state.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
    state.counters["held_per_text"] = static_cast<double>(held) / text;
    state.counters["entries"] = static_cast<double>(entries);
    // What an entry costs beyond its table text: the held bytes less the text, spread over all
    // entries.
    state.counters["extra_B_per_entry"] = (static_cast<double>(held) - text) / static_cast<double>(entries);
}

} // namespace

// Wall-clock time, since waiting for the disk uses no processor time.
BENCHMARK(BM_ReadTablesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFilesPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSearchFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
// The row counts must match what the corpus plants: none for kMissWord, three for kThreeHitWord.
BENCHMARK_CAPTURE(BM_LookUp, miss, kMissWord, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookUp, three_hits, kThreeHitWord, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SqliteLookUp, miss, kMissWord, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SqliteLookUp, three_hits, kThreeHitWord, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadedTableMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace quind::bench

BENCHMARK_MAIN();
