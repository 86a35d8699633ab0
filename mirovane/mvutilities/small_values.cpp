/*
 * Converts a spell stamp to text and back, builds the invalid-point error, and finds a type's bare
 * class name.
 */
#include "mirovane/mvutilities/small_values.h"

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

bool SpellStampText(SSpellStamp& stamp, std::string& text, bool store) {
    if (store) {
        std::ostringstream os;
        // Reference 0x1f with time 100 becomes "0x1f!100".
        os << "0x" << std::hex << stamp.reference << '!' << std::dec << stamp.time;
        text = os.str();
        return true;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoull and strtoll set errno on overflow but never clear it, so an old error would look
    // like a failure here.
    errno = 0;
    const unsigned long long reference = std::strtoull(begin, &end, 16);
    // The end-of-text test also keeps end + 1 inside the string.
    if (end == begin || errno != 0 || *end == '\0')
        return false;
    const char* timeText = end + 1; // one separator character
    char* timeEnd = nullptr;
    const long long time = std::strtoll(timeText, &timeEnd, 10);
    if (timeEnd == timeText || errno != 0)
        return false;
    // Written only after both numbers parsed, which keeps a failed load from changing the stamp.
    stamp.reference = static_cast<uintptr_t>(reference);
    stamp.time = time;
    return true;
}

void ThrowInvalidPoint(const std::string& name, CPoint point) {
    throw std::out_of_range(name + ": invalid point: (" + std::to_string(point.x) + ", " +
                            std::to_string(point.y) + ")");
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    // Only the class's own name, as a run-time class carries it.
    const size_t colon = text.rfind("::");
    // "MV::SPerfTimer" becomes "SPerfTimer".
    return colon == std::string::npos ? text : text.substr(colon + 2);
}
