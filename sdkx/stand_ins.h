// Stand-ins for platform services that have no counterpart here: the taskbar object, the debug-heap switch,
// COM error texts and the guarded multimedia file opener. They keep the callers' order of calls and the
// state a caller can observe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// ---- taskbar object (the window layer asks for attention itself) ----
struct STaskbarList {};
// Creates the program-wide object; answers 0 (success) like the platform's initialisation.
long CreateTaskbarList();
void ReleaseTaskbarList();
// The object, or null when not created (or released).
STaskbarList* GetTaskbarList();

// ---- debug heap switch (only the flag's save/restore is kept) ----
void SetHeapCheckAlways(bool on);
bool IsHeapCheckAlways();

// A text that names the error code ("Error 0x80004005").
std::string ComErrorText(int32_t hresult);

// ---- guarded file opener ----
inline constexpr uint32_t MMIO_READ = 0x0000;
inline constexpr uint32_t MMIO_WRITE = 0x0001;
inline constexpr uint32_t MMIO_READWRITE = 0x0002;
inline constexpr uint32_t MMIO_CREATE = 0x1000;
inline constexpr uint32_t MMIO_PARSE = 0x0100;
inline constexpr uint32_t MMIO_EXIST = 0x4000;
inline constexpr uint32_t MMIO_GETTEMP = 0x20000;
// Refuses the flags that would write into the file name (parse, exist, get-temp): diagnostic line and
// null. Otherwise opens the file (read; write/create; read-write); the caller closes it.
std::FILE* SafeMmioOpen(const std::string& fileName, uint32_t flags);
