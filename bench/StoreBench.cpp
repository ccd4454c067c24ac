// The key-value store: writing the file text, reading it, and a full
// crash-safe flush (two syncs) of a store the size the game keeps (~100 keys).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"

namespace {

// Each round writes two keys, so the store ends up with 100 entries, half integers and half text.
// For i = 2 these are level_of_2 = 74 and level_of_2_checksum = "ab_1822_cd_-2".
void fillLikeTheGame(engine::KeyValueStore& store) {
    for (int i = 0; i < 50; ++i) {
        const std::string key = "level_of_" + std::to_string(i);
        store.setInt(key, i * 37);
        store.setText(key + "_checksum", "ab_" + std::to_string(i * 911) + "_cd_" + std::to_string(-i));
    }
}

void BM_StoreSerialize(benchmark::State& state) {
    engine::KeyValueStore store;
    fillLikeTheGame(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.serialize());
}
BENCHMARK(BM_StoreSerialize);

void BM_StoreParse(benchmark::State& state) {
    engine::KeyValueStore store;
    fillLikeTheGame(store);
    // The text is built once, before the timed loop, so only parsing is measured.
    const std::string text = store.serialize();
    std::map<std::string, engine::KeyValueStore::Entry> out;
    int bad = 0;
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(engine::KeyValueStore::parse(text, out, bad, why));
    // Iterations times the text's length, which lets the library report parsing as bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StoreParse);

void BM_StoreFlushToDisk(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it and the folder outlasts the store.
    platformtest::TempFolder dir;
    engine::KeyValueStore store(dir.file("store.txt"));
    fillLikeTheGame(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.flush());
}
BENCHMARK(BM_StoreFlushToDisk)->Unit(benchmark::kMicrosecond);

} // namespace
