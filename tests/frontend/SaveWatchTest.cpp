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

struct FullDisk : engine::StoreFiles {
    bool full = false;
    ssize_t write(int fd, const void* data, size_t size) override {
        if (full) return errno = ENOSPC, -1;
        return StoreFiles::write(fd, data, size);
    }
};

} // namespace

TEST(SaveWatch, SavingThatStopsAndWorksAgainIsToldOnceEachWay) {
    platformtest::TempFolder dir;
    FullDisk disk;
    engine::KeyValueStore store(dir.file("store.txt"), &disk);
    frontend::SaveWatch watch(store);
    struct Step {
        bool full;
        const char* news;
        const char* title;
    };
    const std::vector<Step> steps = {
        {false, "", "My Game"},
        {true, "Saving has stopped working: progress from now on is not kept", "My Game (saving is off)"},
        {true, "", "My Game (saving is off)"},
        {false, "Saving works again", "My Game"},
        {false, "", "My Game"},
    };
    int32_t gold = 0;
    for (const Step& s : steps) {
        disk.full = s.full;
        store.setInt("GOLD_NUM", gold += 100);
        testing::internal::CaptureStderr();
        store.flush();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(watch.poll(), s.news) << gold;
        EXPECT_EQ(watch.title("My Game", "saving is off"), s.title) << gold;
        EXPECT_EQ(watch.poll(), "") << "told once";
    }
}

TEST(SaveWatch, SavingOffFromTheStartIsNotNewsButShowsInTheTitle) {
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("store.txt"), "rotorfall-store 3\nfrom a newer game\n");
    testing::internal::CaptureStderr();
    engine::KeyValueStore store(dir.file("store.txt"));
    testing::internal::GetCapturedStderr();
    frontend::SaveWatch watch(store);
    EXPECT_EQ(watch.poll(), "");
    EXPECT_TRUE(watch.failing());
    EXPECT_EQ(watch.title("Rotorfall", "saving is off"), "Rotorfall (saving is off)");
}
