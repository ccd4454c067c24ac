// Saving that stops working in the middle of a run (a full disk) and works
// again is news to the player once each way; saving off from the start is
// the start-up's to tell.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "SaveWatch.h"
#include "engine/KeyValueStore.h"
#include "engine/StoreFiles.h"

namespace {

// Plays a disk that can fill up and be freed again, so the tests can follow a write failure from
// the store to what the player is told. While full is set, each write fails; otherwise it goes to
// the real StoreFiles. A SaveWatch is built on a store, and after a flush its poll() gives the
// news, which words() turns into a notice, while title() shows the lasting state.
struct FullDisk : engine::StoreFiles {
    bool full = false;
    ssize_t write(int fd, const void* data, size_t size) override {
        // The comma sets errno first and then returns -1, the way a POSIX write reports an error.
        if (full) return errno = ENOSPC, -1;
        return StoreFiles::write(fd, data, size);
    }
};

} // namespace

TEST(SaveWatch, SavingThatStopsAndWorksAgainIsToldOnceEachWay) {
    platformtest::TempFolder dir;
    // Declared before the store that is given its address, so it is destroyed after it.
    FullDisk disk;
    engine::KeyValueStore store(dir.file("store.txt"), &disk);
    frontend::SaveWatch watch(store);
    using frontend::SaveNews;
    struct Step {
        bool full;
        SaveNews news;
        const char* words;
        const char* title;
    };
    // News comes only when the state changes: the second full step reports nothing, yet its title
    // still says that saving is off.
    const std::vector<Step> steps = {
        {false, SaveNews::None, "", "My Game"},
        {true, SaveNews::Stopped, "Saving has stopped working: progress from now on is not kept",
         "My Game (saving is off)"},
        {true, SaveNews::None, "", "My Game (saving is off)"},
        {false, SaveNews::WorksAgain, "Saving works again", "My Game"},
        {false, SaveNews::None, "", "My Game"},
    };
    int32_t gold = 0;
    for (const Step& s : steps) {
        disk.full = s.full;
        // The value differs in each step, 100 up to 500, so every flush has a change to write. It
        // also tells which step failed.
        store.setInt("GOLD_NUM", gold += 100);
        testing::internal::CaptureStderr();
        store.flush();
        testing::internal::GetCapturedStderr();
        const SaveNews news = watch.poll();
        EXPECT_EQ(news, s.news) << gold;
        EXPECT_EQ(frontend::SaveWatch::words(news, frontend::Language::English), s.words) << gold;
        EXPECT_EQ(watch.title("My Game", "saving is off"), s.title) << gold;
        // The first poll used up the news, so a second one without a flush between them has
        // nothing to tell.
        EXPECT_EQ(watch.poll(), SaveNews::None) << "told once";
    }
}

TEST(SaveWatch, SavingOffFromTheStartIsNotNewsButShowsInTheTitle) {
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("store.txt"), "rotorfall-store 3\nfrom a newer game\n");
    testing::internal::CaptureStderr();
    engine::KeyValueStore store(dir.file("store.txt"));
    testing::internal::GetCapturedStderr();
    // Saving is already off when the watch is made, so it sees no change to report, but failing()
    // and the title still give the state.
    frontend::SaveWatch watch(store);
    EXPECT_EQ(watch.poll(), frontend::SaveNews::None);
    EXPECT_TRUE(watch.failing());
    EXPECT_EQ(watch.title("Rotorfall", "saving is off"), "Rotorfall (saving is off)");
}

// The notices come from the shell's tables: a Chinese player reads them in
// Chinese, never the English words.
TEST(SaveWatch, NoticesAreInThePlayersLanguage) {
    using frontend::Language;
    using frontend::SaveNews;
    for (const SaveNews news : {SaveNews::Stopped, SaveNews::WorksAgain}) {
        const std::string en = frontend::SaveWatch::words(news, Language::English);
        const std::string zh = frontend::SaveWatch::words(news, Language::Chinese);
        EXPECT_FALSE(zh.empty());
        // Equal texts would mean that a notice was left in English.
        EXPECT_NE(zh, en);
    }
    EXPECT_EQ(frontend::SaveWatch::words(SaveNews::None, Language::Chinese), "");
}
