// What the key-value store does with the file system around its file: only a
// regular file is read, replaced or moved aside; a read error never turns
// into a shorter store; the temporary file is never written through a link;
// a linked store stays a link; the backup stands in for a damaged file.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/StoreFiles.h"

using engine::KeyValueStore;
using platformtest::TempFolder;

namespace {

// A symbolic link a case stands on; one that cannot be made fails the case.
void makeLink(const char* target, const char* at) {
    // A missing link is reported but does not end the function, since EXPECT carries on. errno is
    // read in the message, which is built only on failure.
    EXPECT_EQ(::symlink(target, at), 0) << at << ": " << std::strerror(errno);
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Uses lstat, so a link is reported as S_IFLNK and not as what it leads to. The result 0 means
// that nothing could be looked at there; no real file type has that value, so the tests use it for
// "no such file".
mode_t typeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The exact text of a store that holds only this amount. Tests compare whole files with it, so a
// stray key or a leftover byte also fails them.
std::string savedWith(int32_t gold) {
    KeyValueStore s;
    s.setInt("GOLD_NUM", gold);
    return s.serialize();
}

// Loads `path` with stderr captured; `err` gets what was written there.
struct Loaded {
    // The constructor of KeyValueStore does the loading, so capturing around it alone gathers just
    // the load messages. The file interface in `files` is used again by later saves, so it has to
    // outlive this object; the tests declare it first.
    explicit Loaded(const std::string& path, engine::StoreFiles* files = nullptr) {
        testing::internal::CaptureStderr();
        store = std::make_unique<KeyValueStore>(path, files);
        // The capture has to end here: googletest allows one stderr capture at a time, and
        // flushQuietly starts its own.
        err = testing::internal::GetCapturedStderr();
    }
    std::unique_ptr<KeyValueStore> store;
    std::string err;
};

// Returns what flush returned. `err` is replaced and not added to, so a test can pass the same
// string twice and check that the second save was silent.
bool flushQuietly(KeyValueStore& store, std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    const bool ok = store.flush();
    const std::string said = testing::internal::GetCapturedStderr();
    if (err) *err = said;
    return ok;
}

} // namespace

// A folder, a device, a FIFO, a socket, or a link to one of them, given as
// the store: one line, the program told to stop, and nothing renamed.
TEST(KeyValueStoreFiles, RefusesAnythingButARegularFileAndTouchesNothing) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path)> make;
        const char* said;
        mode_t type; // what stays at the path
    };
    const std::vector<Case> cases = {
        {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, "is a folder", S_IFDIR},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "is a FIFO", S_IFIFO},
        {"link to a device", [](const std::string& p) { makeLink("/dev/null", p.c_str()); }, "is a device",
         S_IFLNK},
        {"link to a folder",
         [](const std::string& p) {
             ::mkdir((p + "-folder").c_str(), 0755);
             // The folder sits beside the store path under another name, so the path itself is the
             // link, and the lstat check expects S_IFLNK.
             makeLink((p + "-folder").c_str(), p.c_str());
         },
         "is a folder", S_IFLNK},
        {"socket",
         [](const std::string& p) {
             // Binding is what creates the socket's entry in the file system. The entry stays
             // after the descriptor is closed, so the store meets a socket that nobody listens on.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // std::string::copy writes no terminator. Stopping one byte short leaves the last
             // zero of the cleared address in place. A path too long for sun_path would be cut,
             // and the type check below would then stop the test.
             p.copy(addr.sun_path, sizeof addr.sun_path - 1);
             (void)::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
             ::close(fd);
         },
         "is a socket", S_IFSOCK},
        {"link loop",
         [](const std::string& p) {
             // A link may be made before its target exists, so the pair can be built in this
             // order. Following either one goes round for good, while lstat still sees an ordinary
             // link.
             makeLink((p + "-b").c_str(), p.c_str());
             makeLink(p.c_str(), (p + "-b").c_str());
         },
         "too many symbolic links", S_IFLNK},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("s"); // short: a socket's path has a small limit
        c.make(path);
        // Checked before the store is built, so that a fixture the system refused to make cannot
        // pass for a store that behaved.
        ASSERT_EQ(typeOf(path), c.type) << c.label << ": the fixture was not made";
        // Looked at, never opened: opening a device or a FIFO may itself act.
        struct CountingOpens : engine::StoreFiles {
            // Counts every open the store makes through its file interface and then lets it
            // through, so the count does not change what the store sees.
            int opens = 0;
            int open(const std::string& p, int flags, mode_t mode) override {
                ++opens;
                return StoreFiles::open(p, flags, mode);
            }
        } files;
        Loaded loaded(path, &files);
        KeyValueStore& store = *loaded.store;
        // Zero opens after a complete load means that the refusal came from looking at the file's
        // type alone.
        EXPECT_EQ(files.opens, 0) << c.label;
        // No lock file may appear beside a refused path either.
        EXPECT_EQ(typeOf(path + ".lock"), 0u) << c.label;
        // Two separate answers: pathRefused says the path itself is unusable, writable says
        // whether saves go out. A read error, tested below, turns off only the second.
        EXPECT_TRUE(store.pathRefused()) << c.label;
        EXPECT_FALSE(store.writable()) << c.label;
        EXPECT_EQ(lineCount(loaded.err), 1) << c.label << ": " << loaded.err;
        EXPECT_NE(loaded.err.find("store " + path + ": "), std::string::npos) << c.label << ": " << loaded.err;
        EXPECT_NE(loaded.err.find(c.said), std::string::npos) << c.label << ": " << loaded.err;
        // Gives the save something to write, so that the checks after it cover a real attempt.
        store.setInt("GOLD_NUM", 5);
        EXPECT_FALSE(flushQuietly(store)) << c.label;
        // Compared through lstat again, so a link replaced by a regular file would be caught as
        // well.
        EXPECT_EQ(typeOf(path), c.type) << c.label << ": the path was changed";
        EXPECT_FALSE(platformtest::fileExists(path + ".corrupt")) << c.label;
        EXPECT_EQ(typeOf(path + ".tmp"), 0u) << c.label;
    }
}

// A disk that fails in the middle of a read: the prefix must not pass for
// the whole store, and the good file must never be written over.
TEST(KeyValueStoreFiles, ReadErrorLeavesTheFileAloneAndTurnsSavingOff) {
    struct FailingRead : engine::StoreFiles {
        // Counts from 1, because reads goes up before the comparison. With failAt at 0 no read
        // fails.
        int failAt = 0, reads = 0;
        ssize_t read(int fd, void* buffer, size_t size) override {
            if (++reads == failAt) {
                // A failed system call is both the -1 and the errno. The store sees just what a
                // failing disk would give it.
                errno = EIO;
                return -1;
            }
            return StoreFiles::read(fd, buffer, size);
        }
    };
    // With 1 the store gets no data at all. With 2 and 3 earlier reads have already succeeded, so
    // a prefix is in hand when the error comes.
    for (int failAt : {1, 2, 3}) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        KeyValueStore big;
        big.setInt("GOLD_NUM", 1000800);
        big.setText("padding", std::string(200000, 'x')); // several reads long
        const std::string good = big.serialize();
        platformtest::writeFile(path, good);

        FailingRead files;
        files.failAt = failAt;
        Loaded loaded(path, &files);
        KeyValueStore& store = *loaded.store;
        EXPECT_EQ(lineCount(loaded.err), 1) << "read " << failAt << ": " << loaded.err;
        EXPECT_NE(loaded.err.find("read error"), std::string::npos) << loaded.err;
        EXPECT_NE(loaded.err.find("saving is off"), std::string::npos) << loaded.err;
        // The key must be absent and not just zero: nothing from the part already read may be
        // kept.
        EXPECT_FALSE(store.hasKey("GOLD_NUM")) << "read " << failAt;
        EXPECT_FALSE(store.writable());
        EXPECT_FALSE(store.pathRefused()); // the game plays on, from defaults

        // The harmful case in small: a run that began from defaults tries to save 0 over the
        // 1000800 in the file.
        store.setInt("GOLD_NUM", 0);
        std::string said;
        EXPECT_FALSE(flushQuietly(store, &said));
        EXPECT_EQ(lineCount(said), 1) << said;
        // The same string is passed again. flushQuietly overwrites it, so an empty result means
        // that this second save said nothing.
        EXPECT_FALSE(flushQuietly(store, &said));
        EXPECT_EQ(said, "") << "told once, not at every save";
        // Compared byte for byte with the text written at the start, after two attempts to save.
        EXPECT_EQ(platformtest::readFile(path), good) << "read " << failAt;
        EXPECT_FALSE(platformtest::fileExists(path + ".corrupt"));
        EXPECT_FALSE(platformtest::fileExists(path + ".tmp"));
    }
}

TEST(KeyValueStoreFiles, FileOverTheCapIsUnreadableAndKept) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    platformtest::writeFile(path, savedWith(1));
    // truncate also lengthens a file, filling it with zero bytes. The result is one byte over the
    // cap, the smallest size that must be turned down, and it still begins with a good store.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(KeyValueStore::kMaxFileBytes + 1)), 0);
    platformtest::writeFile(path + ".bak", savedWith(700));
    Loaded loaded(path);
    EXPECT_NE(loaded.err.find("larger than 16 MiB"), std::string::npos) << loaded.err;
    EXPECT_EQ(lineCount(loaded.err), 1) << loaded.err;
    // The amounts tell the sources apart: 1 would mean that the oversized file was read after all,
    // 700 can only come from the backup.
    EXPECT_EQ(loaded.store->getInt("GOLD_NUM"), 700);
    struct stat st;
    ASSERT_EQ(::stat((path + ".corrupt").c_str(), &st), 0);
    // The full length shows that the oversized file was kept whole when it was put aside, not cut
    // to the cap.
    EXPECT_EQ(static_cast<size_t>(st.st_size), KeyValueStore::kMaxFileBytes + 1);
}

// What may sit at FILE.tmp when a save starts.
TEST(KeyValueStoreFiles, TemporaryFileIsNeverWrittenThroughALink) {
    struct Case {
        const char* label;
        std::function<void(const std::string& tmp, const std::string& victim)> make;
        bool saves;
    };
    const std::vector<Case> cases = {
        {"stale file from a crash", [](const std::string& tmp, const std::string&) {
             // Text that stops in the middle, as after a crash. Its amount, 9, appears nowhere
             // else, so a save that reused any of it would not match savedWith(200).
             platformtest::writeFile(tmp, "rotorfall-store 2\ni\tGOLD_NUM\t9");
         }, true},
        {"link to another file", [](const std::string& tmp, const std::string& victim) {
             makeLink(victim.c_str(), tmp.c_str());
         }, false},
        {"dangling link", [](const std::string& tmp, const std::string& victim) {
             // Nothing exists at the link's target. Opening through the link with O_CREAT would
             // create it, which the check on victim + "-new" would notice.
             makeLink((victim + "-new").c_str(), tmp.c_str());
         }, false},
        {"folder", [](const std::string& tmp, const std::string&) { ::mkdir(tmp.c_str(), 0755); }, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("store.txt"), tmp = path + ".tmp", victim = dir.file("victim");
        platformtest::writeFile(path, savedWith(100));
        platformtest::writeFile(victim, "someone else's file");
        c.make(tmp, victim);
        // Taken before the store runs, so a refused save can be shown to have left the same kind
        // of entry in place.
        const mode_t before = typeOf(tmp);
        KeyValueStore store(path);
        store.setInt("GOLD_NUM", 200);
        std::string said;
        EXPECT_EQ(flushQuietly(store, &said), c.saves) << c.label;
        // Checked for all the cases, though only the first link leads to this file: its text must
        // survive whether or not the save succeeds.
        EXPECT_EQ(platformtest::readFile(victim), "someone else's file") << c.label;
        EXPECT_FALSE(platformtest::fileExists(victim + "-new")) << c.label;
        if (c.saves) {
            EXPECT_EQ(said, "") << c.label;
            EXPECT_EQ(platformtest::readFile(path), savedWith(200)) << c.label;
            // After a good save the temporary name is free again.
            EXPECT_EQ(typeOf(tmp), 0u) << c.label;
        } else {
            EXPECT_EQ(lineCount(said), 1) << c.label << ": " << said;
            // The message has to name the temporary file, since that is what stands in the way and
            // not the store.
            EXPECT_NE(said.find(tmp), std::string::npos) << c.label << ": " << said;
            // The refused save leaves the old amount, 100, on disk; the new 200 stays unsaved.
            EXPECT_EQ(platformtest::readFile(path), savedWith(100)) << c.label;
            EXPECT_EQ(typeOf(tmp), before) << c.label << ": what was there is left alone";
        }
    }
}

// The link stays a link; the file it leads to is replaced in its own folder.
TEST(KeyValueStoreFiles, LinkedStoreStaysALink) {
    struct Case { const char* label; bool relative; bool chain; bool targetExists; };
    for (const Case& c : {Case{"absolute link", false, false, true}, Case{"relative link", true, false, true},
                          Case{"link to a link", false, true, true}, Case{"dangling link", false, false, false}}) {
        TempFolder dir;
        ::mkdir(dir.file("real").c_str(), 0755);
        ::mkdir(dir.file("links").c_str(), 0755);
        // Both folders use the name store.txt, so a temporary file or backup made beside the link
        // can be told from one made beside the real file.
        const std::string target = dir.file("real/store.txt"), link = dir.file("links/store.txt");
        if (c.targetExists) platformtest::writeFile(target, savedWith(100));
        // The system reads a relative target from the folder of the link, not from the working
        // folder: links/../real/store.txt is real/store.txt.
        std::string first = c.relative ? "../real/store.txt" : target;
        if (c.chain) {
            // Makes two steps, links/store.txt to links/middle to real/store.txt. A store that
            // followed only one would end at the middle link and replace that.
            makeLink(target.c_str(), dir.file("links/middle").c_str());
            first = dir.file("links/middle");
        }
        ASSERT_EQ(::symlink(first.c_str(), link.c_str()), 0);

        KeyValueStore store(link);
        // A dangling link counts as a store not yet saved: no problem is reported, the amount is
        // 0, and the first save creates the target.
        EXPECT_EQ(store.loadProblem(), "") << c.label;
        EXPECT_EQ(store.getInt("GOLD_NUM"), c.targetExists ? 100 : 0) << c.label;
        store.setInt("GOLD_NUM", 200);
        ASSERT_TRUE(store.flush()) << c.label;
        // Renaming a new file onto the link's own path would replace the link, so the path has to
        // be resolved before the save.
        EXPECT_EQ(typeOf(link), static_cast<mode_t>(S_IFLNK)) << c.label;
        EXPECT_EQ(platformtest::readFile(target), savedWith(200)) << c.label;
        // A backup is made only where an older file existed, so the dangling case has none.
        EXPECT_EQ(typeOf(target + ".bak"), c.targetExists ? static_cast<mode_t>(S_IFREG) : 0u) << c.label;
        EXPECT_FALSE(platformtest::fileExists(link + ".tmp") || platformtest::fileExists(link + ".bak")) << c.label;
        EXPECT_EQ(KeyValueStore(link).getInt("GOLD_NUM"), 200) << c.label;
    }
}

// Follows one store through three saves. The backup trails the main file by one save: after 200 is
// written it holds 100, after 300 it holds 200. Older amounts are not kept.
TEST(KeyValueStoreFiles, EverySaveKeepsTheLastGoodFileAsTheBackup) {
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    KeyValueStore store(path);
    store.setInt("GOLD_NUM", 100);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(platformtest::fileExists(path + ".bak")); // nothing before the first save
    store.setInt("GOLD_NUM", 200);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(100));
    store.setInt("GOLD_NUM", 300);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(200));
    EXPECT_EQ(platformtest::readFile(path), savedWith(300));
}

// Where the main file is damaged or gone, the backup stands in; one line says so.
TEST(KeyValueStoreFiles, DamagedFileFallsBackOnTheBackup) {
    struct Case {
        const char* label;
        std::string main;      // "" leaves no file
        std::string backup;    // "" leaves no backup
        int32_t gold;          // read back
        const char* said;      // in the one line ("" for none)
    };
    // If the record has the form of the stale file above, the cut falls inside the number: 18
    // characters of header line, 11 up to the amount, then the first digit of 200. The amount 2
    // must not be taken for a saved one.
    const std::string cut = savedWith(200).substr(0, 30);
    const std::vector<Case> cases = {
        {"good file", savedWith(200), savedWith(100), 200, ""},
        {"cut file, good backup", cut, savedWith(100), 100, "loaded the backup"},
        {"junk file, good backup", "\x89PNG junk", savedWith(100), 100, "loaded the backup"},
        {"no file, good backup", "", savedWith(100), 100, "missing; loaded the backup"},
        {"cut file, no backup", cut, "", 0, "starting with an empty store"},
        {"cut file, cut backup", cut, savedWith(100).substr(0, 20), 0, "unreadable too"},
        {"no file, no backup", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        if (!c.main.empty()) platformtest::writeFile(path, c.main);
        if (!c.backup.empty()) platformtest::writeFile(path + ".bak", c.backup);
        Loaded loaded(path);
        EXPECT_EQ(loaded.store->getInt("GOLD_NUM"), c.gold) << c.label;
        // Rows without an expected text must load in silence. For them the search below finds the
        // empty text at once, so this count is the real check.
        EXPECT_EQ(lineCount(loaded.err), *c.said ? 1 : 0) << c.label << ": " << loaded.err;
        EXPECT_NE(loaded.err.find(c.said), std::string::npos) << c.label << ": " << loaded.err;
        // Holds in all rows, even when both files are unreadable: once the bad files have been
        // moved aside, their names are free for new saves.
        EXPECT_TRUE(loaded.store->writable()) << c.label;
        // Nothing the player had is gone: each unreadable file is kept aside.
        const bool mainBad = !c.main.empty() && c.main != savedWith(200);
        // True for the cut and junk files. A missing main file is not bad, as there is nothing to
        // keep.
        if (mainBad) {
            EXPECT_EQ(platformtest::readFile(path + ".corrupt"), c.main) << c.label;
        }
        // Only the row with both files cut gets here. Its backup is moved under a name of its own,
        // so the two damaged files do not overwrite each other.
        const bool backupBad = mainBad && !c.backup.empty() && c.backup != savedWith(100);
        if (backupBad) {
            EXPECT_EQ(platformtest::readFile(path + ".bak.corrupt"), c.backup) << c.label;
        } else if (!c.backup.empty()) {
            // A readable backup stays where it is, also when the store was loaded from it.
            EXPECT_EQ(platformtest::readFile(path + ".bak"), c.backup) << c.label;
        }

        // The game saves on; the next load reads the new file.
        loaded.store->setInt("GOLD_NUM", 300);
        ASSERT_TRUE(loaded.store->flush()) << c.label;
        // A new store on the same path must get 300 from the main file; the backups in the table
        // hold 100 at most.
        EXPECT_EQ(KeyValueStore(path).getInt("GOLD_NUM"), 300) << c.label;
    }
}

// A file system without hard links (Android refuses them to apps with
// EACCES; FAT, the browser and some others answer otherwise): the old file
// is copied to the backup, and nothing is said about it.
TEST(KeyValueStoreFiles, WithoutHardLinksTheBackupIsACopy) {
    struct NoLinks : engine::StoreFiles {
        // Each round sets another errno for the same failure, so the store is shown to treat them
        // alike.
        int answer = 0;
        int link(const std::string&, const std::string&) override {
            errno = answer;
            return -1;
        }
    };
    // All five mean that a link cannot be made here, for example EMLINK for too many links to one
    // file and EXDEV for names on different file systems. None may fail the save.
    for (int answer : {EACCES, EPERM, EMLINK, EXDEV, EOPNOTSUPP}) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        platformtest::writeFile(path, savedWith(100));
        // An older backup is already there, so the copy has to replace it. Finding 50 afterwards
        // would mean that the backup step had been skipped.
        platformtest::writeFile(path + ".bak", savedWith(50));
        NoLinks files;
        files.answer = answer;
        KeyValueStore store(path, &files);
        store.setInt("GOLD_NUM", 200);
        std::string said;
        ASSERT_TRUE(flushQuietly(store, &said)) << std::strerror(answer);
        EXPECT_EQ(said, "") << std::strerror(answer);
        EXPECT_EQ(platformtest::readFile(path), savedWith(200));
        EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(100)) << std::strerror(answer);
        // No half-made copy may be left under this name.
        EXPECT_FALSE(platformtest::fileExists(path + ".bak.tmp"));
        // A second save shows that the copy is renewed each time: the backup moves on from 100 to
        // 200.
        store.setInt("GOLD_NUM", 300);
        ASSERT_TRUE(flushQuietly(store));
        EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(200)) << std::strerror(answer);
    }
}

// A save that fails where FILE can be neither linked nor replaced (an
// immutable file) leaves both FILE and FILE.bak as they were.
TEST(KeyValueStoreFiles, ASaveThatFailsRemovesNothing) {
    // Refuses just the calls that would change the one path in `file`. Calls on other paths reach
    // the real file system, so the store can get partway through a save before it is stopped.
    struct Immutable : engine::StoreFiles {
        std::string file;
        int link(const std::string& from, const std::string& to) override {
            // The comma operator sets errno first and then returns -1.
            if (from == file) return errno = EPERM, -1;
            return StoreFiles::link(from, to);
        }
        int rename(const std::string& from, const std::string& to) override {
            // Refused in both directions: the file can neither be moved away nor be replaced by
            // another.
            if (from == file || to == file) return errno = EPERM, -1;
            return StoreFiles::rename(from, to);
        }
        int open(const std::string& path, int flags, mode_t mode) override {
            // The access mode is a field of values and O_RDONLY is not a bit to test for, so the
            // flags are masked before comparing. Reading stays allowed, so the store still loads
            // its 100.
            if (path == file && (flags & O_ACCMODE) != O_RDONLY) return errno = EPERM, -1;
            return StoreFiles::open(path, flags, mode);
        }
    };
    TempFolder dir;
    const std::string path = dir.file("s.txt");
    platformtest::writeFile(path, savedWith(100));
    platformtest::writeFile(path + ".bak", savedWith(50));
    Immutable files;
    files.file = path;
    KeyValueStore store(path, &files);
    store.setInt("GOLD_NUM", 200);
    std::string said;
    EXPECT_FALSE(flushQuietly(store, &said));
    EXPECT_NE(said.find("cannot save"), std::string::npos) << said;
    EXPECT_EQ(platformtest::readFile(path), savedWith(100));
    // The backup must still hold 50. Putting the copy of 100 in its place before the main file has
    // been replaced would lose the older backup to a save that failed.
    EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(50));
    // Both temporary names must be gone, though the save stopped partway.
    for (const char* left : {".tmp", ".bak.tmp"})
        EXPECT_FALSE(platformtest::fileExists(path + left)) << left;
}

// A store written by a newer game is kept exactly as it is: no move aside,
// no save over it, one line, defaults for this run.
TEST(KeyValueStoreFiles, NewerVersionIsNeverMovedOrWritten) {
    // The header carries 3 where the stale file above has 2, and the record has one more field
    // than the older form.
    const std::string newer = "rotorfall-store 3\nn\tGOLD_NUM\t9300\tnew field\nend\t1\t00000000\n";
    struct Case {
        const char* label;
        bool inMain, inBackup;
    };
    // The last row has no main file. A newer backup alone is still enough to turn saving off, so
    // no file may appear at the store's path.
    for (const Case& c : {Case{"the file", true, false}, Case{"the file and its backup", true, true},
                          Case{"only the backup, the file missing", false, true}}) {
        TempFolder dir;
        const std::string path = dir.file("store.txt");
        if (c.inMain) platformtest::writeFile(path, newer);
        if (c.inBackup) platformtest::writeFile(path + ".bak", newer);
        Loaded loaded(path);
        KeyValueStore& store = *loaded.store;
        EXPECT_EQ(lineCount(loaded.err), 1) << c.label << ": " << loaded.err;
        EXPECT_NE(loaded.err.find("saved by a newer version of Rotorfall"), std::string::npos) << loaded.err;
        EXPECT_FALSE(store.writable()) << c.label;
        // The path is a usable one, so the program is not told to stop; it just cannot save.
        EXPECT_FALSE(store.pathRefused()) << c.label;
        EXPECT_FALSE(store.hasKey("GOLD_NUM")) << c.label;
        store.setInt("GOLD_NUM", 0);
        EXPECT_FALSE(flushQuietly(store)) << c.label;
        // The word "none" stands for a missing file, so one comparison covers both the contents
        // and whether the file exists at all.
        EXPECT_EQ(platformtest::fileExists(path) ? platformtest::readFile(path) : "none", c.inMain ? newer : "none")
            << c.label;
        EXPECT_EQ(platformtest::fileExists(path + ".bak") ? platformtest::readFile(path + ".bak") : "none",
                  c.inBackup ? newer : "none")
            << c.label;
        EXPECT_FALSE(platformtest::fileExists(path + ".corrupt")) << c.label;
        EXPECT_FALSE(platformtest::fileExists(path + ".bak.corrupt")) << c.label;
    }
}

// A damaged file that cannot be moved aside: the backup is still read, the
// run saves nothing (so neither file changes), and the line says so.
TEST(KeyValueStoreFiles, DamagedFileThatCannotBeMovedAsideStillLoadsTheBackup) {
    struct NoRename : engine::StoreFiles {
        // Refuses all renames with the errno of a read-only file system, while reads work as
        // usual.
        int rename(const std::string&, const std::string&) override { return errno = EROFS, -1; }
    };
    TempFolder dir;
    const std::string path = dir.file("store.txt");
    // The damaged file was cut from a store with 900 and the backup holds 700, so the amount read
    // back shows which one was used.
    const std::string damaged = savedWith(900).substr(0, 30);
    platformtest::writeFile(path, damaged);
    platformtest::writeFile(path + ".bak", savedWith(700));
    NoRename files;
    Loaded loaded(path, &files);
    KeyValueStore& store = *loaded.store;
    // One line has to carry all three facts checked below: the failed move, the saving turned off
    // and the backup loaded.
    EXPECT_EQ(lineCount(loaded.err), 1) << loaded.err;
    EXPECT_NE(loaded.err.find("could not move it aside"), std::string::npos) << loaded.err;
    EXPECT_NE(loaded.err.find("saving is off"), std::string::npos) << loaded.err;
    EXPECT_NE(loaded.err.find("loaded the backup"), std::string::npos) << loaded.err;
    EXPECT_EQ(store.getInt("GOLD_NUM"), 700);
    // The values loaded, but the damaged file still sits at the store's path. A save would replace
    // it, and with it the only copy of what it holds.
    EXPECT_FALSE(store.writable());
    store.setInt("GOLD_NUM", 800);
    EXPECT_FALSE(flushQuietly(store));
    EXPECT_EQ(platformtest::readFile(path), damaged);
    EXPECT_EQ(platformtest::readFile(path + ".bak"), savedWith(700));
}
