// The key-value store: its entries, reading the file and the crash-safe flush.
#include "engine/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Printable.h"

namespace engine {

namespace {

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p of the folder that holds `path`.
bool makeParentFolders(const std::string& path) {
    const std::string folder = parentFolder(path);
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows symbolic links from `path` to the name of the file they lead to
// (which may not exist yet). False with `why` for a loop or an unreadable link.
bool resolveLinks(const std::string& path, std::string& target, std::string& why) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buf[4096];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buf) {
            why = "cannot read the symbolic link " + target;
            return false;
        }
        const std::string link(buf, static_cast<size_t>(n));
        target = link[0] == '/' ? link : parentFolder(target) + "/" + link;
    }
    why = "too many symbolic links";
    return false;
}

enum class Read { Ok, Missing, NotAFile, CannotOpen, Failed, TooBig, Newer };

Read asStoreRead(FileRead read) {
    switch (read) {
    case FileRead::Ok: return Read::Ok;
    case FileRead::Missing: return Read::Missing;
    case FileRead::NotAFile: return Read::NotAFile;
    case FileRead::CannotOpen: return Read::CannotOpen;
    case FileRead::Failed: return Read::Failed;
    case FileRead::TooBig: return Read::TooBig;
    }
    return Read::Failed;
}

// Why a read file is not a store, or "" when `out` holds its entries.
std::string readStore(StoreFiles& files, const std::string& path, Read& read,
                      std::map<std::string, KeyValueStore::Entry>& out) {
    out.clear();
    std::string text, detail;
    // Links were followed to the file before (resolveLinks): one put in its
    // place since is refused.
    read = asStoreRead(readRegularFile(files, path, KeyValueStore::kMaxFileBytes, false, text, detail));
    switch (read) {
    case Read::Missing: return {};
    case Read::NotAFile: return "is " + detail + ", not a file";
    case Read::CannotOpen: return "cannot open: " + detail;
    case Read::Failed: return "read error: " + detail;
    case Read::TooBig: return "larger than " + std::to_string(KeyValueStore::kMaxFileBytes >> 20) + " MiB";
    case Read::Ok:
    case Read::Newer: break;
    }
    int badLine = 0;
    std::string why;
    if (KeyValueStore::parse(text, out, badLine, why)) return {};
    out.clear();
    const int version = KeyValueStore::fileVersion(text);
    if (version > KeyValueStore::kFormatVersion) {
        read = Read::Newer;
        return "saved by a newer version of Rotorfall (store version " + std::to_string(version) + ")";
    }
    return "line " + std::to_string(badLine) + ": " + why;
}

// FILE.corrupt, or FILE.corrupt.N when an earlier unreadable file already
// sits there; "" when it could not be moved.
std::string moveAside(StoreFiles& files, const std::string& file) {
    std::string aside = file + ".corrupt";
    for (int n = 1; fileExists(aside) && n < 1000; ++n) aside = file + ".corrupt." + std::to_string(n);
    if (fileExists(aside) || files.rename(file, aside) != 0) return {};
    files.syncFolder(parentFolder(file));
    return aside;
}

bool writeAll(StoreFiles& files, int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = files.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

KeyValueStore::KeyValueStore(std::string path, StoreFiles* files)
    : mPath(std::move(path)), mFiles(files ? files : &StoreFiles::system()) {
    if (!mPath.empty()) load();
}

KeyValueStore::~KeyValueStore() = default;

namespace {
KeyValueStore::ProblemOutput gProblemOutput = nullptr;
} // namespace

void KeyValueStore::setProblemOutput(ProblemOutput output) { gProblemOutput = output; }

int32_t KeyValueStore::getInt(const std::string& key) const {
    const auto it = mEntries.find(key);
    return it != mEntries.end() && it->second.isInt ? it->second.i : 0;
}

std::string KeyValueStore::getText(const std::string& key) const {
    const auto it = mEntries.find(key);
    return it != mEntries.end() && !it->second.isInt ? it->second.s : std::string();
}

void KeyValueStore::setInt(const std::string& key, int32_t value) {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        mEntries.emplace(key, Entry{true, value, {}});
        return;
    }
    it->second.isInt = true;
    it->second.i = value;
    it->second.s.clear();
}

void KeyValueStore::setText(const std::string& key, const std::string& value) {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        mEntries.emplace(key, Entry{false, 0, value});
        return;
    }
    it->second.isInt = false;
    it->second.i = 0;
    it->second.s = value;
}

bool KeyValueStore::hasKey(const std::string& key) const { return mEntries.count(key) != 0; }

void KeyValueStore::remove(const std::string& key) { mEntries.erase(key); }

void KeyValueStore::clear() { mEntries.clear(); }

void KeyValueStore::note(const std::string& line) {
    const std::string full = "store " + printable(mPath) + ": " + printable(line);
    if (gProblemOutput) gProblemOutput(full);
    else std::fprintf(stderr, "%s\n", full.c_str());
}

void KeyValueStore::report(const std::string& line) {
    mProblem = "store " + printable(mPath) + ": " + printable(line);
    note(line);
}

// A second game on the same file reads it but never writes: the two would
// otherwise each overwrite what the other saved.
void KeyValueStore::takeLock() {
    if (!makeParentFolders(mFile)) return; // the first save says why
    mLock = StoreLock::acquire(mFile + ".lock");
    if (mLock->state() != StoreLock::State::Busy) return;
    mInUse = mReadOnly = true;
}

void KeyValueStore::load() {
    std::string why;
    if (!resolveLinks(mPath, mFile, why)) {
        mRefused = mReadOnly = true;
        report(why + "; nothing was read or changed");
        return;
    }
    // Looked at before anything opens it: opening a device or a FIFO can
    // itself do something (rewind a tape, wait for a writer).
    struct stat st;
    if (::lstat(mFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        mRefused = mReadOnly = true;
        report("is " + std::string(fileKindName(st.st_mode)) + ", not a file; nothing was read or changed");
        return;
    }
    takeLock();
    const std::string inUse = mInUse ? "the save is in use by another running game" +
                                           (mLock->detail().empty() ? "" : " (" + mLock->detail() + ")") +
                                           "; this game reads it but saves nothing"
                                     : "";
    Read read;
    const std::string problem = readStore(*mFiles, mFile, read, mEntries);
    switch (read) {
    case Read::Ok:
        if (problem.empty()) {
            if (mInUse) report(inUse);
            return;
        }
        break;
    case Read::Missing: {
        // A save cut between moving the file to the backup and putting the
        // new one in its place (as older builds saved without hard links).
        if (!fileExists(mFile + ".bak")) { // first run: nothing there
            if (mInUse) report(inUse);
            return;
        }
        std::string said = mInUse ? inUse + "; the file is missing" : "missing";
        loadBackup(said);
        report(said);
        return;
    }
    case Read::NotAFile:
        mRefused = mReadOnly = true;
        report(problem + "; nothing was read or changed");
        return;
    case Read::Newer:
        // Rolling back a version must not cost the progress the newer one keeps.
        mNewer = mReadOnly = true;
        report(problem + "; the file is left as it is, the game starts from defaults and saving is off");
        return;
    case Read::CannotOpen:
    case Read::Failed:
        mReadOnly = true; // never write over a file we could not read
        report(problem + "; the file is left as it is, the game starts from defaults and saving is off");
        return;
    case Read::TooBig:
        break;
    }
    // Unreadable: keep it aside, never delete it, and fall back on the backup.
    std::string said = problem;
    if (mInUse) {
        said = inUse + "; the file is unreadable (" + problem + ") and left as it is";
        loadBackup(said);
        report(said);
        return;
    }
    const std::string aside = moveAside(*mFiles, mFile);
    if (aside.empty()) {
        // Saving is off, so the file stays where it is, and the backup can
        // still be read in its place.
        mReadOnly = true;
        said += "; could not move it aside (" + std::string(std::strerror(errno)) + "), so saving is off";
    } else {
        said += "; moved aside to " + aside;
    }
    loadBackup(said);
    report(said);
}

// Loads FILE.bak in place of the main file, adding to `said` what became of it.
void KeyValueStore::loadBackup(std::string& said) {
    const std::string bak = mFile + ".bak";
    Read read;
    const std::string problem = readStore(*mFiles, bak, read, mEntries);
    if (read == Read::Ok && problem.empty()) {
        said += "; loaded the backup " + bak;
        return;
    }
    if (read == Read::Missing) {
        said += ", starting with an empty store";
        return;
    }
    said += "; the backup " + bak + " is unreadable too (" + problem;
    if (!mReadOnly && (read == Read::Ok || read == Read::TooBig)) {
        const std::string aside = moveAside(*mFiles, bak);
        said += aside.empty() ? "" : "; moved aside to " + aside;
    } else if (!mReadOnly) {
        mReadOnly = true; // it may be fine on a better day (or a newer game's): never replace it
        said += "; saving is off";
    }
    said += "), starting with an empty store";
}

void KeyValueStore::reportSaveProblem(const std::string& line) {
    const bool first = mSaveProblem.empty();
    mSaveProblem = "store " + printable(mPath) + ": " + printable(line);
    if (mReportedFlushError && !first) return;
    mReportedFlushError = true;
    note(line);
}

// Copies the current file to `to` (created new) and syncs the copy: the
// backup of a file system without hard links.
bool KeyValueStore::copyForBackup(const std::string& to) {
    std::string text, detail;
    if (readRegularFile(*mFiles, mFile, kMaxFileBytes, false, text, detail) != FileRead::Ok) {
        errno = EIO;
        return false;
    }
    const int fd = mFiles->open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(*mFiles, fd, text) && mFiles->fsync(fd) == 0;
    const int err = errno;
    if (mFiles->close(fd) != 0) ok = false;
    if (!ok) {
        mFiles->unlink(to);
        errno = err;
    }
    return ok;
}

// Puts the current file's bytes under FILE.bak.tmp (a hard link, or a synced
// copy where there are none), to be renamed over FILE.bak once the new file
// is in place. Nothing of FILE or FILE.bak changes here. False (and the save
// goes on without a new backup) when it cannot be made.
bool KeyValueStore::prepareBackup(std::string& bakTmp) {
    bakTmp = mFile + ".bak.tmp";
    struct stat st;
    if (::lstat(mFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false; // nothing to keep yet
    const auto skip = [&](const std::string& what) {
        if (!mReportedBackup) note("no backup kept (" + what + ")");
        mReportedBackup = true;
        return false;
    };
    const std::string bak = mFile + ".bak";
    if (::lstat(bak.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return skip(bak + " is " + fileKindName(st.st_mode));
    if (::lstat(bakTmp.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return skip(bakTmp + " is " + fileKindName(st.st_mode));
        if (mFiles->unlink(bakTmp) != 0) return skip("remove stale " + bakTmp + ": " + std::strerror(errno));
    }
    if (mFiles->link(mFile, bakTmp) == 0) return true;
    const int err = errno;
    // No hard links here: Android refuses them to apps (EACCES), FAT and
    // the browser's file system have none.
    if (err != EPERM && err != EACCES && err != EMLINK && err != ENOSYS && err != EOPNOTSUPP && err != EXDEV)
        return skip(std::string("link: ") + std::strerror(err));
    if (copyForBackup(bakTmp)) return true;
    return skip(std::string("copy: ") + std::strerror(errno));
}

bool KeyValueStore::flush() {
    ++mFlushes;
    if (mPath.empty()) return true;
    if (mReadOnly) {
        reportSaveProblem("saving is off for this run (see the line about it at start-up)");
        return false;
    }
    const std::string data = serialize();
    if (data.size() > kMaxFileBytes) {
        // Written, it could never be read back: the next start would move it
        // aside and lose everything in it. The last good file stays.
        reportSaveProblem("cannot save: the store would take " + std::to_string(data.size()) +
                          " bytes, more than the " + std::to_string(kMaxFileBytes >> 20) +
                          " MiB a store may hold; nothing was written");
        return false;
    }
    const std::string tmp = mFile + ".tmp";
    std::string bakTmp;
    bool created = false, backup = false;
    const auto fail = [&](const std::string& what) {
        const int err = errno;
        if (created) mFiles->unlink(tmp);
        if (backup) mFiles->unlink(bakTmp);
        reportSaveProblem("cannot save (" + what + ": " + std::strerror(err) + ")");
        return false;
    };
    if (!makeParentFolders(mFile)) return fail("create folder");
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0) {
        // A regular file there is what a crash mid-save leaves; anything else
        // (a link, a folder) is not ours to write through or remove.
        if (!S_ISREG(st.st_mode)) {
            errno = EEXIST;
            return fail(tmp + " is " + std::string(S_ISLNK(st.st_mode) ? "a symbolic link" : fileKindName(st.st_mode)));
        }
        if (mFiles->unlink(tmp) != 0) return fail("remove stale " + tmp);
    }
    const int fd = mFiles->open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create " + tmp);
    created = true;
    if (!writeAll(*mFiles, fd, data) || mFiles->fsync(fd) != 0) {
        const int err = errno;
        mFiles->close(fd);
        errno = err;
        return fail("write");
    }
    if (mFiles->close(fd) != 0) return fail("close");
    backup = prepareBackup(bakTmp);
    if (mFiles->rename(tmp, mFile) != 0) return fail("rename");
    created = false;
    // The new file is in place: only now may the old backup go.
    if (backup && mFiles->rename(bakTmp, mFile + ".bak") != 0) {
        if (!mReportedBackup) note(std::string("no backup kept (rename: ") + std::strerror(errno) + ")");
        mReportedBackup = true;
        mFiles->unlink(bakTmp);
    }
    backup = false;
    if (mFiles->syncFolder(parentFolder(mFile)) != 0) return fail("sync folder");
    if (!mSaveProblem.empty()) note("saving works again");
    mSaveProblem.clear();
    mReportedFlushError = false;
    return true;
}

} // namespace engine
