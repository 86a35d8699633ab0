#include "pombrel/ptlog/lognoun.h"

#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {
bool g_refCountTrace = false;

// Index 0 on destruction, 1 on construction.
constexpr char kNounMarker[2] = {'~', '+'};

void LogNounLine(const void* self, const std::string& name, bool constructed) {
    Log(kLogInfo) << kNounMarker[constructed ? 1 : 0] << self << ' ' << name << std::endl;
}

void TraceRefCount(const void* self, char marker, int32_t count) {
    if (g_refCountTrace)
        Log(kLogTrace) << marker << marker << self << " == " << count << std::endl;
}
} // namespace

CLogNoun::CLogNoun(const std::string& logName) : m_logName(logName) {
    LogNounLine(static_cast<const void*>(this), m_logName, true);
}

CLogNoun::CLogNoun(const CLogNoun& other) : m_logName(other.m_logName) {
    LogNounLine(static_cast<const void*>(this), m_logName, true);
}

CLogNoun::~CLogNoun() {
    LogNounLine(static_cast<const void*>(this), m_logName, false);
}

int32_t CRefCount::AddRef() {
    ++m_refCount;
    TraceRefCount(static_cast<const void*>(this), '+', m_refCount);
    return m_refCount;
}

int32_t CRefCount::Release() {
    --m_refCount;
    TraceRefCount(static_cast<const void*>(this), '-', m_refCount);
    if (m_refCount == 0) {
        delete this;
        return 0;
    }
    return m_refCount;
}

void SetRefCountTrace(bool on) {
    g_refCountTrace = on;
}
bool GetRefCountTrace() {
    return g_refCountTrace;
}

} // namespace PT
