// SingleCopy.h: one running copy of the device per data folder.
//
// The data folder is the device's storage: two copies on it would each write
// their own presets over the other's at exit. So the first copy holds an
// exclusive lock (flock) on <data folder>/brewtick.lock for as long as it
// runs, and writes there where its window is: the X display and the window's
// id. A second launch on the same folder finds the lock held, asks the window
// manager to bring that window to the front, as a task bar does, and ends.
// The lock goes with its process however that ends, so a copy that crashed
// never keeps the next from starting. Launches on other folders run on their
// own, as separate devices.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bt::host::sdl {

class SingleCopy {
public:
    enum class Claim { Ours, HeldByAnother, Unavailable };

    // Claims the data folder (creating it and its lock file when missing).
    // Unavailable (with one line on stderr) when the lock cannot be taken at
    // all, e.g. on a read-only folder: this copy runs, unguarded.
    explicit SingleCopy(const std::filesystem::path& folder);
    ~SingleCopy();  // lets the lock go
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    Claim claim() const { return m_claim; }
    // Ours only: where this copy's window is, for the launches that follow.
    void recordWindow(const std::string& display, unsigned long window);
    // HeldByAnother only: brings the holder's window to the front and returns
    // the exit code for this launch: 0, or 1 when the window cannot be reached
    // (with the reason on stderr). Waits a few seconds for a holder that has
    // not opened its window yet.
    int bringHolderToFront() const;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    Claim m_claim = Claim::Unavailable;
};

}  // namespace bt::host::sdl
