// Objects whose birth and death show in the log, and the reference-counting base of spells and other
// shared objects (with an optional trace of every count change).
#pragma once

#include <cstdint>
#include <string>

namespace PT {

// Logs "+<address> <name>" at level 5 when built and "~<address> <name>" when destroyed. The name is a
// constant of the derived class that outlives the object.
class CLogNoun {
public:
    explicit CLogNoun(const std::string& logName);
    virtual ~CLogNoun();
    CLogNoun(const CLogNoun& other);
    CLogNoun& operator=(const CLogNoun&) { return *this; }

    const std::string& LogName() const { return m_logName; }

private:
    const std::string& m_logName;
};

// Intrusive reference count, 0 after construction. Release destroys the object when the count reaches 0.
// While the trace is on, every change is logged at level 7: "++<address> == <count>" or "--...".
// Not thread-safe: used on the user-interface thread only.
class CRefCount {
public:
    CRefCount() = default;
    // A copy is a new object: it starts at 0.
    CRefCount(const CRefCount&) {}
    CRefCount& operator=(const CRefCount&) { return *this; }
    virtual ~CRefCount() = default;

    virtual int32_t AddRef();
    virtual int32_t Release();

    int32_t RefCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
};

// Switches the reference-count trace (the game's options set it from Debug "_LogRefCount").
void SetRefCountTrace(bool on);
bool GetRefCountTrace();

} // namespace PT
