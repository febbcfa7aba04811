// CSV parsing throughput on a generated 10 MB table: plain fields, quoted fields with commas, doubled
// quotes and line breaks, in the proportions of a balancing table.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "data/CSVParser.h"

namespace {

const std::string& table() {
    static const std::string text = [] {
        std::mt19937 rng(42);
        std::string t = "id,name,speed,hp,score,description,weight,flags\r\n";
        for (int row = 1; t.size() < 10u * 1024 * 1024; ++row) {
            t += std::to_string(row) + ",monster_" + std::to_string(rng() % 500) + ",";
            t += std::to_string(rng() % 400) + "." + std::to_string(rng() % 100) + ",";
            t += std::to_string(rng() % 20) + "," + std::to_string(rng() % 100000) + ",";
            if (rng() % 4 == 0)
                t += "\"walks down, \"\"fast\"\"\r\nthen rises\",";
            else
                t += "\"a plain description of this monster, with a comma\",";
            t += std::to_string(rng() % 1000) + ",";
            t += (rng() % 2) ? "A|B|C" : "";
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

// Parsing alone: building the table. Freeing it (half again as long, most of it the allocator
// coalescing a million small blocks) is measured below.
void BM_CsvParse(benchmark::State& state) {
    const std::string& text = table();
    size_t rows = 0;
    for (auto _ : state) {
        auto csv = std::make_unique<CSVParser::Csv>(reinterpret_cast<const unsigned char*>(text.data()),
                                                    text.size());
        rows = csv->rows.size();
        state.PauseTiming();
        csv.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CsvParse)->Unit(benchmark::kMillisecond);

// A table's whole life: parse, then free.
void BM_CsvParseAndFree(benchmark::State& state) {
    const std::string& text = table();
    for (auto _ : state) {
        CSVParser::Csv csv(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        benchmark::DoNotOptimize(csv.rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CsvParseAndFree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
