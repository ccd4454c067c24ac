// A power cut during a save, at every point of it. Killing the process
// cannot show a missing fsync (the page cache survives the kill), so the
// store's file calls are recorded instead, and from every prefix of them the
// test rebuilds each state the disk could be left in:
//   - data written but not yet synced may be lost, kept in part (cut short
//     at any 512-byte sector or next to either end, or the file at its new
//     length with zeros where the data did not land), or kept whole;
//   - names created, renamed, linked or removed since the folder was last
//     synced may be lost, the later ones first (the file system applies them
//     in order).
// Each state is written to the folder and read back: the file must be the
// old store or the new one, never anything else; once flush() has returned,
// only the new one. Leaving out any one of the save's syncs must break this.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/StoreFiles.h"

using engine::KeyValueStore;
using platformtest::TempFolder;

namespace {

struct Call {
    enum Kind { Create, Write, Sync, Rename, Link, Unlink, SyncFolder } kind;
    std::string a, b; // paths; for Write, `a` holds the bytes
    int fd = -1;
};

// Passes every call through to the disk and records those that change it.
class RecordingFiles : public engine::StoreFiles {
public:
    std::vector<Call> calls;
    int dropSync = -1; // this sync (counting fsyncs and folder syncs from 0) is left out
    bool hardLinks = true;
    int syncs = 0;

    int open(const std::string& path, int flags, mode_t mode) override {
        const int fd = StoreFiles::open(path, flags, mode);
        if (fd >= 0 && (flags & O_CREAT)) {
            EXPECT_TRUE(flags & O_EXCL) << "a file the model takes as new may have been there";
            calls.push_back({Call::Create, path, {}, fd});
        }
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        const ssize_t n = StoreFiles::write(fd, data, size);
        if (n > 0) calls.push_back({Call::Write, std::string(static_cast<const char*>(data), static_cast<size_t>(n)), {}, fd});
        return n;
    }
    int fsync(int fd) override {
        if (syncs++ == dropSync) return 0;
        calls.push_back({Call::Sync, {}, {}, fd});
        return StoreFiles::fsync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        const int r = StoreFiles::rename(from, to);
        if (r == 0) calls.push_back({Call::Rename, from, to});
        return r;
    }
    int link(const std::string& from, const std::string& to) override {
        if (!hardLinks) { // as Android answers an app
            errno = EACCES;
            return -1;
        }
        const int r = StoreFiles::link(from, to);
        if (r == 0) calls.push_back({Call::Link, from, to});
        return r;
    }
    int unlink(const std::string& path) override {
        const int r = StoreFiles::unlink(path);
        if (r == 0) calls.push_back({Call::Unlink, path, {}});
        return r;
    }
    int syncFolder(const std::string& folder) override {
        if (syncs++ == dropSync) return 0;
        calls.push_back({Call::SyncFolder, folder, {}});
        return StoreFiles::syncFolder(folder);
    }
};

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// The disk as a power cut sees it: what is durable, and what is only in memory.
class Disk {
public:
    using Files = std::map<std::string, std::string>; // path -> bytes

    explicit Disk(const Files& start) {
        for (const auto& [path, bytes] : start) {
            mInodes.push_back({bytes, bytes});
            mDurable[path] = mLive[path] = static_cast<int>(mInodes.size()) - 1;
        }
    }

    void apply(const Call& c) {
        switch (c.kind) {
        case Call::Create:
            mInodes.push_back({});
            mOpen[c.fd] = static_cast<int>(mInodes.size()) - 1;
            break;
        case Call::Write: mInodes[mOpen.at(c.fd)].current += c.a; return;
        case Call::Sync: mInodes[mOpen.at(c.fd)].durable = mInodes[mOpen.at(c.fd)].current; return;
        case Call::SyncFolder: {
            std::vector<Pending> still;
            for (const Pending& p : mPending) {
                if (folderOf(p.call.a) == c.a) rename(mDurable, p);
                else still.push_back(p);
            }
            mPending = still;
            return;
        }
        default: break;
        }
        const Pending p{c, c.kind == Call::Create ? mOpen.at(c.fd) : -1};
        rename(mLive, p);
        mPending.push_back(p);
    }

    // Every state a power cut now could leave: `visit` gets the files.
    void crashStates(const std::function<void(const Files&)>& visit) const {
        for (size_t kept = 0; kept <= mPending.size(); ++kept) {
            std::map<std::string, int> names = mDurable;
            for (size_t i = 0; i < kept; ++i) rename(names, mPending[i]);
            std::vector<std::pair<std::string, std::vector<std::string>>> choices;
            for (const auto& [path, inode] : names) choices.push_back({path, contents(mInodes[inode])});
            Files files;
            std::function<void(size_t)> pick = [&](size_t i) {
                if (i == choices.size()) return visit(files);
                for (const std::string& bytes : choices[i].second) {
                    files[choices[i].first] = bytes;
                    pick(i + 1);
                }
                files.erase(choices[i].first);
            };
            pick(0);
        }
    }

private:
    struct Inode { std::string durable, current; };
    struct Pending { Call call; int inode; };

    static void rename(std::map<std::string, int>& names, const Pending& p) {
        switch (p.call.kind) {
        case Call::Create: names[p.call.a] = p.inode; break;
        case Call::Rename: {
            const int inode = names.at(p.call.a);
            names.erase(p.call.a);
            names[p.call.b] = inode;
            break;
        }
        case Call::Link: names[p.call.b] = names.at(p.call.a); break;
        case Call::Unlink: names.erase(p.call.a); break;
        default: break;
        }
    }

    // What a file may hold after the cut: its synced bytes, or those plus
    // part or all of what was written after them.
    static std::vector<std::string> contents(const Inode& n) {
        std::set<std::string> out{n.durable, n.current};
        if (n.current.size() > n.durable.size() && n.current.compare(0, n.durable.size(), n.durable) == 0) {
            const size_t extra = n.current.size() - n.durable.size();
            // Cut at every sector the data spans, and next to its ends.
            std::vector<size_t> cuts = {1, extra - 1};
            for (size_t at = 512; at < extra; at += 512) cuts.push_back(at);
            for (size_t keep : cuts) {
                const std::string part = n.current.substr(0, n.durable.size() + keep);
                out.insert(part);
                out.insert(part + std::string(n.current.size() - part.size(), '\0'));
            }
        }
        return {out.begin(), out.end()};
    }

    std::vector<Inode> mInodes;
    std::map<std::string, int> mDurable, mLive;
    std::vector<Pending> mPending;
    std::map<int, int> mOpen;
};

void clearFolder(const std::string& folder) {
    platformtest::removeTree(folder);
    ::mkdir(folder.c_str(), 0755);
}

struct Scenario {
    const char* label;
    Disk::Files before;        // relative to the store's folder
    bool linked;               // the store is reached through a link in another folder
    bool hardLinks = true;     // false: the file system has none, the old file is copied to the backup
};

std::string storeText(int32_t gold, int padding) {
    KeyValueStore s;
    s.setInt("GOLD_NUM", gold);
    s.setText("GOLD_NUM_checksum", "rf_" + std::to_string(gold));
    s.setText("OWN_HELI", "#3,#1,#12,");
    s.setText("notes", std::string(static_cast<size_t>(padding), 'n'));
    return s.serialize();
}

std::vector<Scenario> scenarios() {
    const std::string v1 = "rotorfall-store 1\ni\tGOLD_NUM\t100\ns\tGOLD_NUM_checksum\trf_100\n";
    return {
        {"first save", {}, false},
        {"save over a file", {{"store.txt", storeText(100, 3000)}}, false},
        {"save over a file, its backup and a stale temporary file",
         {{"store.txt", storeText(100, 3000)}, {"store.txt.bak", storeText(50, 10)},
          {"store.txt.tmp", storeText(150, 3000).substr(0, 900)}},
         false},
        {"save over a version 1 file", {{"store.txt", v1}}, false},
        {"save through a link", {{"store.txt", storeText(100, 3000)}}, true},
        // The backup is a copy: until its data is synced it may hold anything.
        {"save without hard links", {{"store.txt", storeText(100, 3000)}, {"store.txt.bak", storeText(50, 10)}},
         false, false},
    };
}

struct Outcome {
    size_t calls = 0, syncs = 0, states = 0;
    std::vector<std::string> failures;
};

// Saves the new entries over `s.before` with the recorder, then reads back
// every state a power cut could leave after every prefix of the calls.
Outcome cutPowerDuringSave(const Scenario& s, int dropSync) {
    TempFolder top;
    const std::string dir = top.file("real"), links = top.file("links");
    ::mkdir(dir.c_str(), 0755);
    ::mkdir(links.c_str(), 0755);
    const std::string file = dir + "/store.txt";
    const std::string storePath = s.linked ? links + "/store.txt" : file;
    if (s.linked) {
        EXPECT_EQ(::symlink(file.c_str(), storePath.c_str()), 0);
    }
    Disk::Files before;
    for (const auto& [name, bytes] : s.before) {
        platformtest::writeFile(dir + "/" + name, bytes);
        before[dir + "/" + name] = bytes;
    }
    const auto entriesOf = [](const std::string& text) {
        std::map<std::string, KeyValueStore::Entry> out;
        int line = 0;
        std::string why;
        std::string flat = KeyValueStore::parse(text, out, line, why) ? "" : "unreadable";
        for (const auto& [k, e] : out) flat += k + "=" + (e.isInt ? std::to_string(e.i) : e.s) + "\n";
        return flat;
    };
    const bool hadFile = before.count(file) != 0;
    const std::string oldEntries = hadFile ? entriesOf(before.at(file)) : entriesOf(KeyValueStore().serialize());
    const std::string bak = file + ".bak";
    const std::string oldBackup = before.count(bak) ? entriesOf(before.at(bak)) : "";

    RecordingFiles files;
    files.dropSync = dropSync;
    files.hardLinks = s.hardLinks;
    std::string newEntries;
    {
        KeyValueStore store(storePath, &files);
        EXPECT_EQ(store.loadProblem(), "") << s.label;
        files.calls.clear();
        files.syncs = 0;
        store.setInt("GOLD_NUM", 200);
        store.setText("GOLD_NUM_checksum", "rf_200");
        store.setText("notes", std::string(5000, 'N'));
        EXPECT_TRUE(store.flush()) << s.label;
        newEntries = entriesOf(store.serialize());
    }
    EXPECT_NE(oldEntries, newEntries);

    Outcome out;
    out.calls = files.calls.size();
    for (const Call& c : files.calls) out.syncs += c.kind == Call::Sync || c.kind == Call::SyncFolder;
    Disk disk(before);
    for (size_t done = 0; done <= files.calls.size(); ++done) {
        if (done > 0) disk.apply(files.calls[done - 1]);
        const bool saved = done == files.calls.size(); // flush() has returned
        disk.crashStates([&](const Disk::Files& state) {
            ++out.states;
            clearFolder(dir);
            for (const auto& [path, bytes] : state) platformtest::writeFile(path, bytes);
            const auto it = state.find(file);
            const std::string onDisk = it == state.end() ? "" : entriesOf(it->second);
            const bool isOld = it == state.end() ? !hadFile : onDisk == oldEntries;
            const bool isNew = it != state.end() && onDisk == newEntries;
            testing::internal::CaptureStderr();
            const KeyValueStore loaded(storePath);
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string read = entriesOf(loaded.serialize());
            std::string what;
            if (!s.hardLinks) {
                // Judged by what the load makes of it, backup and all.
                const bool fromBackup = it == state.end() && err.find("missing; loaded the backup") != std::string::npos;
                if (saved ? read != newEntries : !(read == newEntries || read == oldEntries))
                    what = "the store read back as neither: " + err;
                else if (!err.empty() && !fromBackup)
                    what = "the load said: " + err;
            } else if (saved ? !isNew : !(isOld || isNew)) {
                std::string shown = it == state.end() ? "missing" : onDisk.substr(0, 40);
                for (char& ch : shown) ch = ch == '\n' ? ' ' : ch;
                what = "the file is " + shown;
            }
            if (what.empty() && s.hardLinks && (read != (isNew ? newEntries : oldEntries) || !err.empty()))
                what = "the store read back otherwise: " + err;
            // The backup, when there, is a whole store: the old file or the old backup.
            const auto b = state.find(bak);
            if (what.empty() && b != state.end() && entriesOf(b->second) != oldEntries &&
                entriesOf(b->second) != oldBackup)
                what = "the backup is neither the old file nor the old backup";
            if (!what.empty() && out.failures.size() < 5)
                out.failures.push_back(std::string(s.label) + ": cut after call " + std::to_string(done) + " of " +
                                       std::to_string(files.calls.size()) + ": " + what);
        });
    }
    return out;
}

} // namespace

TEST(StorePowerCut, EveryCutLeavesTheOldOrTheNewStore) {
    size_t states = 0;
    for (const Scenario& s : scenarios()) {
        const Outcome o = cutPowerDuringSave(s, -1);
        for (const std::string& f : o.failures) ADD_FAILURE() << f;
        EXPECT_GT(o.states, o.calls) << s.label;
        states += o.states;
    }
    std::printf("power cuts checked: %zu disk states\n", states);
    RecordProperty("crashStates", static_cast<int>(states));
}

// The check above must be able to fail: without any one of the save's syncs
// some cut loses the save or leaves neither store.
TEST(StorePowerCut, LeavingOutAnySyncLetsACutLoseTheSave) {
    for (const Scenario& s : scenarios()) {
        const size_t syncs = cutPowerDuringSave(s, -1).syncs;
        EXPECT_GE(syncs, 2u) << s.label << ": the file's data and the folder's entries both need a sync";
        for (size_t drop = 0; drop < syncs; ++drop) {
            const Outcome o = cutPowerDuringSave(s, static_cast<int>(drop));
            EXPECT_FALSE(o.failures.empty()) << s.label << ": without sync " << drop << " every cut still reads";
            if (std::getenv("SHOW_CUTS")) for (const std::string& f : o.failures) std::printf("sync %zu left out: %s\n", drop, f.c_str());
        }
    }
}

namespace {

// Makes one of the store's file calls fail: the `failAt`-th (from 0) of
// those made while `failAt` is set, with `err`. Where there are no hard
// links every link fails with EACCES, as Android answers an app.
class FailingFiles : public engine::StoreFiles {
public:
    int failAt = -1, calls = 0, err = 0;
    bool hardLinks = true;
    std::string file, failed; // the store's file; the call that failed ("" if none)
    bool replaced = false;    // FILE.tmp was renamed over FILE

    int open(const std::string& p, int flags, mode_t mode) override {
        return failing("open") ? -1 : StoreFiles::open(p, flags, mode);
    }
    int fstat(int fd, struct stat& st) override { return failing("fstat") ? -1 : StoreFiles::fstat(fd, st); }
    ssize_t read(int fd, void* b, size_t n) override { return failing("read") ? -1 : StoreFiles::read(fd, b, n); }
    ssize_t write(int fd, const void* d, size_t n) override {
        return failing("write") ? -1 : StoreFiles::write(fd, d, n);
    }
    int fsync(int fd) override { return failing("fsync") ? -1 : StoreFiles::fsync(fd); }
    int close(int fd) override {
        const int r = StoreFiles::close(fd); // a failed close still lets go of the descriptor
        return failing("close") ? -1 : r;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (failing("rename")) return -1;
        const int r = StoreFiles::rename(from, to);
        if (r == 0 && to == file) replaced = true;
        return r;
    }
    int link(const std::string& from, const std::string& to) override {
        if (failing("link")) return -1;
        if (!hardLinks) return errno = EACCES, -1;
        return StoreFiles::link(from, to);
    }
    int unlink(const std::string& p) override { return failing("unlink") ? -1 : StoreFiles::unlink(p); }
    int syncFolder(const std::string& folder) override {
        return failing("syncFolder") ? -1 : StoreFiles::syncFolder(folder);
    }

private:
    bool failing(const char* call) {
        if (failAt < 0 || calls++ != failAt) return false;
        failed = call;
        errno = err;
        return true;
    }
};

int32_t goldIn(const std::string& path) {
    if (!platformtest::fileExists(path)) return -1;
    std::map<std::string, KeyValueStore::Entry> out;
    int line = 0;
    std::string why;
    if (!KeyValueStore::parse(platformtest::readFile(path), out, line, why) || !out.count("GOLD_NUM")) return -2;
    return out.at("GOLD_NUM").i;
}

} // namespace

// Every file call of a save failing in turn, with every error a phone's or
// a desktop's file system gives: after each failure the old store still
// reads back and the backup is still there; a save that reports success
// is the new store; and the next save works.
TEST(StorePowerCut, EveryFailingCallLeavesTheOldStoreAndItsBackup) {
    constexpr int32_t kOld = 100, kBackup = 50, kNew = 200;
    const auto text = [](int32_t gold) { return storeText(gold, 10); };
    size_t failures = 0;
    for (bool hardLinks : {true, false}) {
        for (int err : {EACCES, EPERM, EROFS, ENOSPC, EIO, EXDEV}) {
            for (int failAt = 0;; ++failAt) {
                TempFolder dir;
                const std::string path = dir.file("store.txt");
                platformtest::writeFile(path, text(kOld));
                platformtest::writeFile(path + ".bak", text(kBackup));
                platformtest::writeFile(path + ".tmp", "left by a crash"); // both stale files are removed first
                platformtest::writeFile(path + ".bak.tmp", "left by a crash");
                FailingFiles files;
                files.file = path;
                files.hardLinks = hardLinks;
                KeyValueStore store(path, &files);
                ASSERT_EQ(store.getInt("GOLD_NUM"), kOld);
                store.setInt("GOLD_NUM", kNew);
                files.err = err;
                files.failAt = failAt;
                testing::internal::CaptureStderr();
                const bool saved = store.flush();
                const std::string said = testing::internal::GetCapturedStderr();
                files.failAt = -1;
                if (files.failed.empty()) {
                    ASSERT_TRUE(saved);
                    ASSERT_GT(failAt, 5) << "a save makes more calls than that";
                    break; // every call has failed once
                }
                ++failures;
                const std::string where = std::string(hardLinks ? "" : "no hard links, ") + std::strerror(err) +
                                          ", call " + std::to_string(failAt) + " (" + files.failed + ")";
                const int32_t gold = goldIn(path), backup = goldIn(path + ".bak");
                if (saved) {
                    EXPECT_EQ(gold, kNew) << where;
                } else if (!files.replaced) {
                    EXPECT_EQ(gold, kOld) << where;
                    EXPECT_EQ(backup, kBackup) << where << ": a failed save changed the backup";
                    EXPECT_NE(said.find("cannot save"), std::string::npos) << where << ": " << said;
                } else { // only the folder's sync failed: the new file may not be on disk yet
                    EXPECT_TRUE(gold == kOld || gold == kNew) << where;
                }
                EXPECT_TRUE(backup == kBackup || backup == kOld) << where << ": the backup is " << backup;
                // A failed save leaves none of its own temporary files behind
                // (a crash's may still wait for the next save to remove them).
                for (const char* left : {".tmp", ".bak.tmp"}) {
                    const bool stays = platformtest::fileExists(path + left) &&
                                       platformtest::readFile(path + left) != "left by a crash";
                    EXPECT_FALSE(stays) << where << ": left " << left;
                }
                // The game goes on, and its next save works.
                testing::internal::CaptureStderr();
                EXPECT_TRUE(store.flush()) << where;
                testing::internal::GetCapturedStderr();
                EXPECT_FALSE(store.lastSaveFailed()) << where;
                EXPECT_EQ(goldIn(path), kNew) << where;
                EXPECT_TRUE(goldIn(path + ".bak") >= kBackup) << where;
            }
        }
    }
    std::printf("failing file calls checked: %zu failed saves\n", failures);
    RecordProperty("failedSaves", static_cast<int>(failures));
}
