// SingleCopy.h: one running copy of the device per data folder.
//
// The data folder is the device's storage: two copies on it would each write
// their own presets over the other's at exit. So the first copy holds an
// exclusive lock (flock) on <data folder>/brewtick.lock for as long as it
// runs, and answers on the socket <data folder>/brewtick.socket beside it
// (CopySocket.h). A second launch on the same folder finds the lock held,
// asks the running copy over that socket to bring its window forward (the
// running copy does it the way its own display allows, with the launcher's
// activation token), says what came of it, and ends. Nothing of this goes
// through a display server, so it works the same on X11 and Wayland. The lock
// goes with its process however that ends, so a copy that crashed never keeps
// the next from starting. Launches on other folders run on their own, as
// separate devices.
#pragma once

#include "platform/host/sdl/CopySocket.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bt::host::sdl {

class SingleCopy {
public:
    enum class Claim { Ours, HeldByAnother, Unavailable };
    // What the running copy's window did for a later launch.
    enum class Forward { InFront, AsksForAttention, NoWindow };

    // Claims the data folder (creating it and its lock file when missing).
    // Unavailable (with one line on stderr) when the lock cannot be taken at
    // all, e.g. on a read-only folder: this copy runs, unguarded.
    explicit SingleCopy(const std::filesystem::path& folder);
    ~SingleCopy();  // stops answering, lets the lock go
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    Claim claim() const { return m_claim; }
    // Ours only: answers later launches from now on, on a thread of its own,
    // with bringForward(activation token, possibly empty), which may block a
    // moment. Says on stderr when later launches cannot be answered.
    void serve(std::function<Forward(const std::string& token)> bringForward);
    // HeldByAnother only: asks the holder to bring its window forward with
    // `token` (the launcher's XDG_ACTIVATION_TOKEN or DESKTOP_STARTUP_ID),
    // says on stderr what happened, and returns this launch's exit code: 0
    // when the window came forward or asks for attention, 1 when the holder
    // could not be reached or has no window. Waits a few seconds for a holder
    // that has just started.
    int bringHolderToFront(const std::string& token) const;

private:
    std::filesystem::path m_folder;
    int m_fd = -1;
    Claim m_claim = Claim::Unavailable;
    std::unique_ptr<CopySocketServer> m_server;
};

// The token a launcher hands this launch for bringing a window forward; empty when none.
std::string launchActivationToken();

}  // namespace bt::host::sdl
