/*
 * Reads whole regular files up to a size limit and holds a lock on a store that other processes
 * respect. readRegularFile() opens, checks, reads and closes through the StoreFiles object it is
 * given, whose methods pass straight to the system calls and leave failures in errno. StoreLock
 * takes its lock in the constructor and lets go in the destructor. Code that may ask twice in one
 * process goes through StoreLock::acquire(), which shares a live lock by way of a table guarded by
 * a mutex.
 */
#include "engine/StoreFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {

// Meant for modes already known not to be regular: the last line is the answer for whatever no
// test recognised.
const char* fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Only Ok leaves anything in text. For NotAFile, CannotOpen and Failed, detail says why; for
// Missing and TooBig it is left as the caller passed it.
FileRead readRegularFile(StoreFiles& files, const std::string& path, size_t maxBytes, bool followLinks,
                         std::string& text, std::string& detail) {
    text.clear();
    struct stat st;
    // Looks before opening, since opening a device or FIFO can itself have effects. A failing stat
    // is passed over because the open below meets the same trouble and reports it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        detail = fileKindName(st.st_mode);
        return FileRead::NotAFile;
    }
    // The path may name something else since the stat: O_NONBLOCK keeps a FIFO from stalling the
    // open, and O_NOCTTY keeps a terminal from becoming the controlling one. With O_NOFOLLOW a
    // link as the last path component ends in CannotOpen.
    const int fd = files.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), 0);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return FileRead::Missing;
        detail = std::strerror(err);
        return FileRead::CannotOpen;
    }
    FileRead result = FileRead::Ok;
    // Asked of the descriptor, so the answer is about the very file that will be read, whatever
    // the path names by now.
    if (files.fstat(fd, st) != 0) {
        detail = std::strerror(errno);
        result = FileRead::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        detail = fileKindName(st.st_mode);
        result = FileRead::NotAFile;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        result = FileRead::TooBig;
    }
    char buf[65536];
    while (result == FileRead::Ok) {
        const ssize_t n = files.read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            detail = std::strerror(errno);
            result = FileRead::Failed;
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<size_t>(n) > maxBytes) {
            result = FileRead::TooBig; // grew while being read
        } else {
            text.append(buf, static_cast<size_t>(n));
        }
    }
    files.close(fd);
    if (result != FileRead::Ok) text.clear();
    return result;
}

// A signal can interrupt the open, so EINTR starts it again; any other failure returns -1 with
// errno set.
int StoreFiles::open(const std::string& path, int flags, mode_t mode) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

int StoreFiles::fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }

ssize_t StoreFiles::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }

ssize_t StoreFiles::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int StoreFiles::fsync(int fd) { return ::fsync(fd); }

int StoreFiles::close(int fd) { return ::close(fd); }

int StoreFiles::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int StoreFiles::link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int StoreFiles::unlink(const std::string& path) { return ::unlink(path.c_str()); }

// A new, renamed or removed name lives in the folder, so syncing the file alone does not make that
// name durable.
int StoreFiles::syncFolder(const std::string& folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Some file systems cannot sync a folder; their entries are as durable as they get.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    // close() may change errno, so the value from fsync is put back for the caller.
    const int err = errno;
    ::close(fd);
    errno = err;
    return result;
}

namespace {

// "process 1234 (rotorfall)" from the holder's id in the lock file.
std::string describeHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    // An empty file is possible while the holder has the lock but has not yet written its id.
    if (n <= 0) return {};
    long pid = 0;
    // Stops at the first non-digit, so "1234" and a newline give 1234. The bound lets in at most
    // nine significant digits, which fit even a 32-bit long.
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9' && pid < 100000000; ++i) pid = pid * 10 + (buf[i] - '0');
    if (pid <= 0) return {};
    std::string name;
    // Where /proc has no such entry the name stays empty and only the process number is given.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    if (comm) std::getline(comm, name);
    return "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
}

} // namespace

// An flock belongs to one opening of the file, so a second opening in this process is refused too.
// Busy may therefore mean our own lock, which is looked up by device and inode and shared. The
// result is never null, but it may be Busy or failed, so its state must be checked.
std::shared_ptr<StoreLock> StoreLock::acquire(const std::string& lockPath) {
    static std::mutex guard;
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<StoreLock>> held;
    // Held across the constructor as well: otherwise another thread could find the file locked
    // before the owner is entered in the table.
    std::lock_guard<std::mutex> hold(guard);
    auto lock = std::make_shared<StoreLock>(lockPath);
    if (lock->mState == State::Busy) {
        const auto it = held.find({lock->mDevice, lock->mInode});
        if (it != held.end())
            if (auto mine = it->second.lock()) return mine;
    }
    // The table holds weak pointers, so it never prolongs a lock; an expired entry for the same
    // file is replaced here.
    if (lock->mState == State::Held) held[{lock->mDevice, lock->mInode}] = lock;
    return lock;
}

StoreLock::StoreLock(const std::string& lockPath) {
    mFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (mFd < 0) {
        mDetail = lockPath + ": " + std::strerror(errno);
        return;
    }
    struct stat st;
    if (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        mDetail = lockPath + " is not a regular file";
        ::close(mFd);
        mFd = -1;
        return;
    }
    // Noted before locking, because acquire() needs both to look up a Busy lock.
    mDevice = st.st_dev;
    mInode = st.st_ino;
    int r;
    do r = ::flock(mFd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            mState = State::Busy;
            mDetail = describeHolder(mFd);
        } else {
            mDetail = lockPath + ": " + std::strerror(err);
        }
        ::close(mFd);
        mFd = -1;
        return;
    }
    mState = State::Held;
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Written only once the lock is held, so a refused process cannot overwrite the holder's id. A
    // failure is ignored: the id only feeds describeHolder(), and the lock stands without it.
    if (::ftruncate(mFd, 0) == 0) (void)!::pwrite(mFd, pid.data(), pid.size(), 0);
}

StoreLock::~StoreLock() {
    if (mFd >= 0) ::close(mFd); // closing the last descriptor lets go of the lock
}

StoreFiles& StoreFiles::system() {
    static StoreFiles files;
    return files;
}

} // namespace engine
