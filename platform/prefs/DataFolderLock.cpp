#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Platform {

DataFolderLock::DataFolderLock(State state, int fd, std::string problem)
    : state_(state), fd_(fd), problem_(std::move(problem)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_); // releases the lock
}

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / "settings.lock";
    // No symlinks and no blocking: the lock file is ours to create, and a named pipe put in its place
    // must not stall the start. Close-on-exec, so no child process keeps the folder locked.
    constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A read-only folder can still be locked through an existing file opened for reading.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return {State::Unavailable, -1, "cannot open " + path.string() + ": " + std::strerror(errno)};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return {State::Unavailable, -1, path.string() + " is not a regular file"};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return {State::Held, fd, {}};
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) return {State::HeldElsewhere, -1, {}};
    return {State::Unavailable, -1, "cannot lock " + path.string() + ": " + std::strerror(why)};
}

} // namespace Platform
