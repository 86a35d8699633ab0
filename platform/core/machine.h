// Facts about the machine and the process that the program reports or needs.
#pragma once

#include "platform/core/geometry.h"

#include <cstdint>
#include <string>

namespace plat {

struct OsVersion {
    int platformId = 0; // 1 and 2 were the two Windows families; this system is neither
    int major = 0;
    int minor = 0;
};

// Kernel release as (0, major, minor).
OsVersion GetOsVersion();
// "Win9x" for 1, "WinNT" for 2, "Win??" otherwise.
std::string OsKindName(int platformId);
// OsKindName + "-" + major + "." + minor, e.g. "Win??-6.1": the form peers expect in the USER line.
std::string OsVersionText();

// Primary screen size in pixels. The UI layer sets it once it knows; {0, 0} until then.
void SetScreenSize(CSize size);
CSize GetScreenSize();

// A stable 32-bit number standing in for the volume serial: an application-specific hash of the machine id
// (/etc/machine-id), else the file-system id of the current folder's volume, else 0.
uint32_t MachineSerial();

// The host name (empty when it cannot be read).
std::string HostName();

// The system's message text for an error number (errno); empty when it has none.
std::string SystemErrorText(int error);

// The process's current folder; empty on failure.
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

// Full path of the running program; empty on failure.
std::string ExecutablePath();

// A writable per-user folder standing in for the operating system's folder (fallback for logs):
// $XDG_STATE_HOME/Orbhold, else ~/.local/state/Orbhold. Not created here.
std::string FallbackFolder();

} // namespace plat
