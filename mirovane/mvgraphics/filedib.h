// A picture bound to its file name, loaded on first use, with the place where it is drawn.
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvgraphics/dib.h"

namespace plat {
class DC;
class Window;
} // namespace plat

class CFileDIB {
public:
    CFileDIB(std::string name = {}, CPoint position = {});
    ~CFileDIB();
    bool Load();
    void Unload();
    // Same name: true, nothing loaded. Otherwise the name changes and Load runs.
    bool SetName(const std::string& name);
    // A held sprite is expanded in place at 16 bits; false for anything else.
    bool DecodeRLE();
    // Resizes a window to the picture, keeping its top-left corner (graphics UI library).
    void FitWindow(plat::Window* window) const;
    // Draws at the position at its own size (graphics UI library).
    void Draw(plat::DC& dc) const;
    CDIB* GetDIB() const { return m_dib.get(); }
    CSize GetSize() const { return m_size; }
    const std::string& GetName() const { return m_name; }
    CPoint GetPosition() const { return m_position; }
    void SetPosition(CPoint p) { m_position = p; }

private:
    std::string m_name;
    CPoint m_position;
    CSize m_size;
    std::unique_ptr<CDIB> m_dib;
};

// The connecting dialog's pictures: "2Browser", "2Forlane", "2Kestrane", "2Player", "2Server"; an index of
// 5 or more throws std::out_of_range ("invalid vector<T> subscript").
const std::string& ConnectionPictureName(size_t index);
