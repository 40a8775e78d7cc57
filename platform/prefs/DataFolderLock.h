#pragma once
// One game per data folder: an exclusive lock on <folder>/settings.lock, held until the object goes.
// The kernel lets go of it when the process ends however it ends (flock), so a crash never leaves a
// stale lock behind. Two copies of the game on one folder would otherwise overwrite each other's saves.
#include <filesystem>
#include <string>

namespace Platform {

class DataFolderLock {
public:
    enum class State {
        Held,          // this process has the folder
        HeldElsewhere, // another process has it: do not save here
        Unavailable,   // no lock could be taken (see Problem()); saving goes on unguarded
    };

    // Creates the folder and the lock file if missing. Never blocks.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

    State GetState() const { return state_; }
    const std::string& Problem() const { return problem_; }

private:
    DataFolderLock(State state, int fd, std::string problem);

    State state_;
    int fd_;
    std::string problem_;
};

} // namespace Platform
