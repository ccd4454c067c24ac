// The few file calls the key-value store makes, in one place so a test can
// stand between the store and the disk: record every call (and rebuild what
// a power cut could leave after any of them), or make one call fail.
// Each call returns what the POSIX call of the same name returns, with errno
// set on failure; the default implementation is exactly that call.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace engine {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual int fstat(int fd, struct stat& st);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int link(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    // Makes the folder's entries (names created, renamed, linked, removed) durable.
    virtual int syncFolder(const std::string& folder);

    // The plain POSIX calls, shared by every store that is given no other.
    static StoreFiles& system();
};

// What reading a whole file came to (readRegularFile).
enum class FileRead { Ok, Missing, NotAFile, CannotOpen, Failed, TooBig };

// "a folder", "a device", "a FIFO", "a socket" or "not a regular file".
const char* fileKindName(mode_t mode);

// Reads the whole of `path` through `files` if it is a regular file of at
// most `maxBytes`. A path that is not one is never opened (opening a device
// can do something); the file is opened without blocking (a FIFO put in its
// place would wait for a writer) and checked again on the descriptor, so what
// is read is what was checked. A symbolic link is followed only if
// `followLinks`. `detail` says what the path is (NotAFile) or the system's
// reason (CannotOpen, Failed); `text` is empty unless the answer is Ok.
[[nodiscard]] FileRead readRegularFile(StoreFiles& files, const std::string& path, size_t maxBytes,
                                       bool followLinks, std::string& text, std::string& detail);

// An advisory lock (flock) on a lock file beside the store, held for as long
// as this object lives. The kernel lets go of it when the process ends, by a
// crash or a kill too, so no lock outlives its game. The holder writes its
// process id into the file, so a refused game can say who has it.
// Stores of one process on the same file share one lock (acquire()): it
// keeps other processes out, not the process's own second look at a file.
class StoreLock {
public:
    static std::shared_ptr<StoreLock> acquire(const std::string& lockPath);

    enum class State {
        Held,        // this process has it
        Busy,        // another open of the file has it (another running game)
        Unavailable, // the lock file cannot be made (read-only folder, ...)
    };
    explicit StoreLock(const std::string& lockPath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return mState; }
    // Busy: "process 1234 (rotorfall)", or "" when the holder is unknown.
    // Unavailable: why.
    const std::string& detail() const { return mDetail; }

private:
    int mFd = -1;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    State mState = State::Unavailable;
    std::string mDetail;
};

} // namespace engine
