/*
 * Keeps a picture and its size in step with a file name: loading fills both, while a failed load
 * or an unload clears both, so a held picture has loaded successfully.
 */
#include "mirovane/mvgraphics/filedib.h"

#include <stdexcept>
#include <vector>

CFileDIB::CFileDIB(std::string name, CPoint position) : m_name(std::move(name)), m_position(position) {}

CFileDIB::~CFileDIB() {
    Unload();
}

bool CFileDIB::Load() {
    if (m_dib)
        return true;
    if (m_name.empty())
        return false;
    m_dib = std::make_unique<CDIB>();
    if (m_dib->Load(m_name)) {
        m_size = m_dib->GetSize();
        return true;
    }
    Unload();
    return false;
}

void CFileDIB::Unload() {
    m_dib.reset();
    m_size = CSize(0, 0);
}

bool CFileDIB::SetName(const std::string& name) {
    if (name == m_name)
        return true;
    m_name = name;
    return Load();
}

bool CFileDIB::DecodeRLE() {
    if (!m_dib || !m_dib->GetInfo() || m_dib->GetInfo()->biCompression != BI_SPRITE_RLE)
        return false;
    if (!m_dib->DecodeRLEInPlace(16).second)
        return false;
    // Decoding replaced the picture's contents, so the cached size is read again.
    m_size = m_dib->GetSize();
    return true;
}

const std::string& ConnectionPictureName(size_t index) {
    // Static, so the returned reference outlives the call.
    static const std::vector<std::string> names = {"2Browser", "2Forlane", "2Kestrane", "2Player", "2Server"};
    // The vector's operator[] does not check its index, hence this test.
    if (index >= names.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return names[index];
}
