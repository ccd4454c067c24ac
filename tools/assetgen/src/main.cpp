// assetgen OUT_DIR [--jobs N] [--contact-sheet DIR] [--no-generate] [--only PREFIX]
// assetgen --icons DIR
//
// Writes the whole asset tree of the game into OUT_DIR. With --contact-sheet
// it also writes one review sheet per group into DIR (from the files in
// OUT_DIR, so --no-generate reviews an existing tree). --icons writes the
// desktop menu icons (an icon theme's hicolor folders) into DIR instead.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "ContactSheet.h"
#include "Icon.h"
#include "Output.h"

using namespace assetgen;

namespace {

AssetList allAssets() {
    AssetList list;
    addHelicopters(list);
    addEffects(list);
    addPickups(list);
    addScenery(list);
    addHud(list);
    addPanels(list);
    addLevelSelect(list);
    addShellFont(list);
    addSounds(list);
    return list;
}

// Runs every job on `jobs` threads; the slow ones (music, backgrounds) are
// listed last, so they are picked first.
bool generate(const AssetList& list, const std::string& root, unsigned jobs, const std::string& only) {
    const auto& items = list.items();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex errorLock;
    auto worker = [&] {
        for (;;) {
            const size_t i = next.fetch_add(1);
            if (i >= items.size()) return;
            const Asset& a = items[items.size() - 1 - i];
            if (!only.empty() && a.name.rfind(only, 0) != 0) continue;
            try {
                a.make(root);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> g(errorLock);
                std::fprintf(stderr, "assetgen: %s: %s\n", a.name.c_str(), e.what());
                ok = false;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    return ok;
}

// The cores this process may run on (a build limited with taskset gets that many threads).
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen OUT_DIR [--jobs N] [--contact-sheet DIR] [--no-generate] [--only PREFIX]\n"
                 "       assetgen --icons DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        try {
            writeIcons(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: icons: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    std::string root, sheetDir, only;
    unsigned jobs = usableCores();
    bool doGenerate = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc) jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--contact-sheet" && i + 1 < argc) sheetDir = argv[++i];
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--no-generate") doGenerate = false;
        else if (!a.empty() && a[0] == '-') return usage();
        else if (root.empty()) root = a;
        else return usage();
    }
    if (root.empty()) return usage();
    const AssetList list = allAssets();
    const auto start = std::chrono::steady_clock::now();
    if (doGenerate) {
        if (!generate(list, root, jobs, only)) return 1;
        try {
            writeManifest(root);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: manifest: %s\n", e.what());
            return 1;
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %zu files in %s (%.1f s, %u threads)\n", list.items().size(), root.c_str(), secs,
                    jobs);
    }
    if (!sheetDir.empty()) {
        try {
            writeContactSheets(list, root, sheetDir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: contact sheets: %s\n", e.what());
            return 1;
        }
        std::printf("assetgen: contact sheets in %s\n", sheetDir.c_str());
    }
    return 0;
}
