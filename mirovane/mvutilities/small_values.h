// Small shared values: the text form of a spell order's stamp, the out-of-range error of two-dimensional
// tables, and the run-time class name of an object.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "platform/core/geometry.h"

// When a spell-order packet was built and which cast it belongs to. The reference identifies the cast
// within the sending program only; it is never followed as an address.
struct SSpellStamp {
    uintptr_t reference = 0;
    int64_t time = 0;
};

// store: text becomes "<reference in hexadecimal, 0x...>!<time in decimal>". Load: reads the reference,
// one separator character and the time back; false (stamp unchanged) when the text does not hold them.
bool SpellStampText(SSpellStamp& stamp, std::string& text, bool store);

// Throws std::out_of_range "<name>: invalid point: (<x>, <y>)".
[[noreturn]] void ThrowInvalidPoint(const std::string& name, CPoint point);

// The class name of a polymorphic object as the program spells it ("CJustMessageDlg"); empty for null.
std::string DemangledTypeName(const std::type_info& type);
template <class T> std::string RuntimeClassName(const T* object) {
    return object ? DemangledTypeName(typeid(*object)) : std::string();
}
