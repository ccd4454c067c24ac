#include "engine/StoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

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

int StoreFiles::syncFolder(const std::string& folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Some file systems cannot sync a folder; their entries are as durable as they get.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    const int err = errno;
    ::close(fd);
    errno = err;
    return result;
}

StoreFiles& StoreFiles::system() {
    static StoreFiles files;
    return files;
}

} // namespace engine
