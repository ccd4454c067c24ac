// One game per save: a second process on the same store file is refused its
// saves (and told who has it), the first one's progress stays whole, and a
// holder that is killed lets go of the lock.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;
using platformtest::TempFolder;

namespace {

// A child process that opens the store, saves `gold`, says so on a pipe and
// then waits for one byte before it saves `laterGold` and ends.
struct Holder {
    pid_t pid = -1;
    int said = -1, go = -1;

    Holder(const std::string& path, int32_t gold, int32_t laterGold) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            KeyValueStore store(path);
            store.setInt("GOLD_NUM", gold);
            const char ok = store.writable() && store.flush() ? 'y' : 'n';
            (void)!::write(up[1], &ok, 1);
            char c;
            if (::read(down[0], &c, 1) == 1) {
                store.setInt("GOLD_NUM", laterGold);
                store.flush();
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        said = up[0];
        go = down[1];
    }
    char waitUntilSaved() const {
        char c = 0;
        return ::read(said, &c, 1) == 1 ? c : 0;
    }
    int finish() { // lets it save again and end; its exit status
        const char c = 'g';
        (void)!::write(go, &c, 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    void kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ~Holder() {
        if (said >= 0) ::close(said);
        if (go >= 0) ::close(go);
    }
};

std::string quietly(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(KeyValueStoreLock, SecondGameOnTheSaveIsRefusedAndTheFirstKeepsItsProgress) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    Holder first(path, 3480, 9300);
    ASSERT_GT(first.pid, 0);
    ASSERT_EQ(first.waitUntilSaved(), 'y');

    std::unique_ptr<KeyValueStore> second;
    const std::string said = quietly([&] { second = std::make_unique<KeyValueStore>(path); });
    EXPECT_FALSE(second->writable());
    EXPECT_TRUE(second->inUseElsewhere());
    EXPECT_FALSE(second->pathRefused()) << "the second game plays on, it only saves nothing";
    EXPECT_EQ(second->getInt("GOLD_NUM"), 3480) << "it starts from what the first one saved";
    EXPECT_NE(said.find("in use by another running game"), std::string::npos) << said;
    EXPECT_NE(said.find("process " + std::to_string(first.pid)), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    second->setInt("GOLD_NUM", 9000);
    bool saved = true;
    quietly([&] { saved = second->flush(); });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(second->lastSaveFailed());
    EXPECT_FALSE(platformtest::fileExists(path + ".tmp"));

    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(KeyValueStore(path).getInt("GOLD_NUM"), 9300) << "the first game's progress is whole";
    second.reset();
    // With both gone the save is free again.
    KeyValueStore third(path);
    EXPECT_TRUE(third.writable());
    EXPECT_FALSE(third.inUseElsewhere());
}

TEST(KeyValueStoreLock, AKilledHolderLeavesTheSaveFree) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    Holder crashed(path, 1200, 0);
    ASSERT_GT(crashed.pid, 0);
    ASSERT_EQ(crashed.waitUntilSaved(), 'y');
    crashed.kill();

    std::unique_ptr<KeyValueStore> next;
    const std::string said = quietly([&] { next = std::make_unique<KeyValueStore>(path); });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(next->writable());
    EXPECT_EQ(next->getInt("GOLD_NUM"), 1200);
    next->setInt("GOLD_NUM", 1300);
    EXPECT_TRUE(next->flush());
}

// A damaged file seen by the second game is neither moved aside nor
// replaced: the first game owns it; the backup is read in its place.
TEST(KeyValueStoreLock, SecondGameNeverMovesTheFirstOnesFilesAside) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    Holder first(path, 500, 600);
    ASSERT_EQ(first.waitUntilSaved(), 'y');
    KeyValueStore backup;
    backup.setInt("GOLD_NUM", 400);
    platformtest::writeFile(path + ".bak", backup.serialize());
    const std::string damaged = "rotorfall-store 2\ni\tGOLD_NUM\t5";
    platformtest::writeFile(path, damaged);

    std::unique_ptr<KeyValueStore> second;
    const std::string said = quietly([&] { second = std::make_unique<KeyValueStore>(path); });
    EXPECT_NE(said.find("in use by another running game"), std::string::npos) << said;
    EXPECT_EQ(second->getInt("GOLD_NUM"), 400);
    EXPECT_FALSE(platformtest::fileExists(path + ".corrupt"));
    EXPECT_EQ(platformtest::readFile(path), damaged);
    EXPECT_EQ(first.finish(), 0);
}
