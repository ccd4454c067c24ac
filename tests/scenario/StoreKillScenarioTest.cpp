// The real game killed while it saves: `rotorfall --headless` takes a gold
// grant every frame (each one writes the gold with its checksum and flushes
// the store) and is killed with SIGKILL at a varying instant, again and again
// on the same file. Every time the file must read back whole: no unreadable
// file set aside, the gold and its checksum from the same save, never less
// gold than a save already finished before.
//
// ROTORFALL_CRASH_KILLS sets how many kills (scripts/crashtest.sh runs 1000).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostBridge.h"
#include "MyUtil.h"
#include "PlatformTestSupport.h"
#include "RunnerTestSupport.h"
#include "SavedKeys.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"

namespace {

// Seen as one save: the file replaced (another inode or another write time).
struct FileStamp {
    ino_t inode = 0;
    long long nanos = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

int killCount() {
    const char* v = std::getenv("ROTORFALL_CRASH_KILLS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 20;
}

pid_t startRunner(const std::string& save, const std::string& script, const std::string& err) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        if (out >= 0) ::dup2(out, 1);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (e >= 0) ::dup2(e, 2);
        std::vector<std::string> args = runnertest::runnerCommand();
        args.insert(args.end(), {"--headless", "--seed", "3", "--save", save, "--script", script,
                                 "--assets", ROTORFALL_ASSET_DIR});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Between runs the gold is set back, as an outside editor would, so it never
// reaches the top where a grant stops adding.
void resetGold(const std::string& save) {
    engine::KeyValueStore store(save);
    store.setInt(SavedKeys::GOLD_NUM, 0);
    store.setText(std::string(SavedKeys::GOLD_NUM) + SavedKeys::CHECKSUM_SUFFIX,
                  MyUtil::calChecksum(0, SavedKeys::GOLD_NUM));
    ASSERT_TRUE(store.flush());
}

TEST(StoreKillScenario, KilledWhileSavingTheFileReadsBackWholeEveryTime) {
    platformtest::TempFolder dir;
    const std::string save = dir.file("store.txt");
    const std::string script = dir.file("grants.txt");
    const std::string err = dir.file("stderr.txt");
    {
        std::string text;
        for (int f = 0; f < 20000; ++f) text += "at " + std::to_string(f) + " grant-gold\n";
        platformtest::writeFile(script, text);
    }

    // The gold saved once, so every later save is a grant's (a first grant
    // would also save the default of the missing key).
    resetGold(save);

    engine::seedRandom(20240611);
    const int kills = killCount();
    int32_t goldBefore = 0, goldMost = 0;
    int midSave = 0; // kills that left the temporary file behind
    for (int i = 0; i < kills; ++i) {
        const pid_t child = startRunner(save, script, err);
        ASSERT_GT(child, 0);
        // Wait until a varying number of saves have replaced the file (1 to
        // 12), then spin a varying while, then kill wherever the child is.
        const int want = 1 + static_cast<int>(engine::randomBits() % 12);
        int saves = 0, status = 0;
        bool ended = false;
        FileStamp last = stampOf(save);
        while (saves < want) {
            const FileStamp now = stampOf(save);
            if (!(now == last)) {
                ++saves;
                last = now;
            }
            if (::waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
        }
        ASSERT_FALSE(ended) << "kill " << i << ": the run ended on its own, status " << status
                            << "\n" << platformtest::readFile(err);
        for (uint32_t spin = engine::randomBits() % 3000000; spin > 0; --spin) asm volatile("");
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << i << ": status " << status;
        if (platformtest::fileExists(save + ".tmp")) ++midSave;

        testing::internal::CaptureStderr();
        engine::KeyValueStore store(save);
        const std::string problem = testing::internal::GetCapturedStderr();
        ASSERT_EQ(store.loadProblem(), "") << "kill " << i << ": " << problem;
        ASSERT_FALSE(platformtest::fileExists(save + ".corrupt")) << "kill " << i;
        const int32_t gold = store.getInt(SavedKeys::GOLD_NUM);
        ASSERT_EQ(store.getText(std::string(SavedKeys::GOLD_NUM) + SavedKeys::CHECKSUM_SUFFIX),
                  MyUtil::calChecksum(gold, SavedKeys::GOLD_NUM))
            << "kill " << i << ": gold " << gold << " and its checksum are from different saves";
        ASSERT_EQ(gold % kGoldGrant, 0) << "kill " << i;
        // Every save seen finished is in the file (the one under way may be too).
        ASSERT_GE(gold, goldBefore + saves * kGoldGrant) << "kill " << i;
        goldMost = std::max(goldMost, gold);
        goldBefore = gold;
        if (gold > 1000 * kGoldGrant) {
            resetGold(save);
            goldBefore = 0;
        }
    }
    EXPECT_GT(goldMost, 0);
    RecordProperty("kills", kills);
    RecordProperty("killedMidSave", midSave);
    std::printf("%d kills, %d of them mid-save (temporary file left)\n", kills, midSave);
}

} // namespace
