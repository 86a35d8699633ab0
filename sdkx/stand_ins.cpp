/*
 * Keeps the taskbar pointer and the heap-check flag as program-wide state, formats error codes and
 * opens files through fopen.
 */
#include "sdkx/stand_ins.h"

#include <iomanip>
#include <sstream>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace {

STaskbarList g_taskbar;
STaskbarList* g_taskbarPtr = nullptr;
int g_savedHeapCheck = 0;
bool g_heapCheck = false;

} // namespace

long CreateTaskbarList() {
    g_taskbarPtr = &g_taskbar;
    return 0;
}

void ReleaseTaskbarList() {
    g_taskbarPtr = nullptr;
}

STaskbarList* GetTaskbarList() {
    return g_taskbarPtr;
}

void SetHeapCheckAlways(bool on) {
    if (on) {
        // One earlier state is remembered, not a stack: after two "on" calls the first "off"
        // leaves the flag on and the second clears it.
        g_savedHeapCheck = g_heapCheck ? 1 : 0;
        g_heapCheck = true;
    } else {
        g_heapCheck = g_savedHeapCheck != 0;
        g_savedHeapCheck = 0;
    }
}

bool IsHeapCheckAlways() {
    return g_heapCheck;
}

std::string ComErrorText(int32_t hresult) {
    std::ostringstream out;
    // Padded to eight digits, so 5 gives "Error 0x00000005".
    out << "Error 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
        << static_cast<uint32_t>(hresult);
    return out.str();
}

std::FILE* SafeMmioOpen(const std::string& fileName, uint32_t flags) {
    if (flags & (MMIO_PARSE | MMIO_EXIST | MMIO_GETTEMP)) {
        plat::DebugOutputLine("SafeMmioOpen: refused flags that write into the file name: ", fileName);
        return nullptr;
    }
    // Create is tested first because its modes empty an existing file. Plain write uses "r+b",
    // which needs the file to exist and keeps its contents.
    const char* mode = "rb";
    if (flags & MMIO_CREATE)
        mode = (flags & MMIO_READWRITE) ? "w+b" : "wb";
    else if (flags & MMIO_READWRITE)
        mode = "r+b";
    else if (flags & MMIO_WRITE)
        mode = "r+b";
    return std::fopen(plat::ResolvePath(fileName).c_str(), mode);
}
