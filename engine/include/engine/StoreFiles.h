// The few file calls the key-value store makes, in one place so a test can
// stand between the store and the disk: record every call (and rebuild what
// a power cut could leave after any of them), or make one call fail.
// Each call returns what the POSIX call of the same name returns, with errno
// set on failure; the default implementation is exactly that call.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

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

} // namespace engine
