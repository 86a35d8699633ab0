/*
 * Serves spell-cost lines from a file on disk. Open settles the path and loads the whole text,
 * after which ReadDataLine hands out lines from memory. A caller must look at ErrorText once the
 * lines run out, because a false result alone does not tell the end from a server error.
 */
#include "orbhold/scard/costs_request.h"

#include <utility>

#include "mirovane/mvdata/game_dirs.h"
#include "orbhold/scard/card_file.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logstream.h"

CCachedCostsRequest::CCachedCostsRequest() = default;
CCachedCostsRequest::CCachedCostsRequest(std::string path) : m_path(std::move(path)) {}
CCachedCostsRequest::~CCachedCostsRequest() = default;

bool CCachedCostsRequest::Open(const std::string&, const std::string&, int flags) {
    m_lines.Clear();
    m_error.clear();
    // A path found once is kept for later calls; after a failed search it stays empty and the next
    // Open searches again.
    if (m_path.empty()) {
        std::string name = GetProductName() + ".nsc";
        m_path = FindDataFile(MV::kGDirCache, name);
        if (m_path.empty()) {
            Log(kLogFailure) << "Card manager: No spell cost table: " << name << std::endl;
            return false;
        }
    }
    if (flags & 2)
        Log(kLogFailure) << "Card manager: No cost download here; reading the cached table: " << m_path
                         << std::endl;
    CardFileFailure why = CardFileFailure::none;
    auto text = ReadCardFile(m_path, &why);
    if (!text) {
        Log(kLogFailure) << "Card manager: Can't read spell costs (" << CardFileFailureText(why)
                         << "): " << m_path << std::endl;
        return false;
    }
    m_lines.Assign(*text);
    return true;
}

bool CCachedCostsRequest::ReadDataLine(std::string& line) {
    if (m_lines.ReadDataLine(line))
        return true;
    if (m_lines.StoppedAtError())
        m_error = m_lines.ErrorText().empty() ? "!" : m_lines.ErrorText();
    return false;
}
