// The picture dialog (a pop-up showing one picture at its own size) and the snoop windows that mirror a
// picture while blits write into it: a debugging aid whose switches are all off in the program.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/ui/window.h"

class CDIBDlg : public plat::Dialog {
public:
    CDIBDlg(CDIB* picture, CPoint screen, plat::Window* parent = nullptr);
    ~CDIBDlg() override;
    // Stores the picture; with a window, takes its size and moves there.
    void SetDIB(CDIB* picture);
    // Moves (and repaints) only when the position changes.
    void SetPosition(CPoint screen);
    void Reposition();
    CPoint GetPosition() const { return m_position; }
    int RepositionCount() const { return m_repositions; }

protected:
    bool OnInitDialog() override;
    void OnPaint(plat::DC& dc) override;

private:
    CDIB* m_picture;
    CPoint m_position;
    CSize m_size;
    int m_repositions = 0;
};

// Makes CDIB's snoop windows CDIBDlgs (call once when windows can exist).
void InstallSnoopWindows();

// Places the snoop windows of registered pictures on a grid of cells, lowest free slot first.
class CSnoopManager {
public:
    CSnoopManager(CSize origin, int gap, std::function<CSize()> extentProvider);
    ~CSnoopManager();
    // The slot used, or -1 when the picture is registered already.
    int Add(CDIB* dib);
    // The slot freed, or -1 when the picture was not registered.
    int Remove(CDIB* dib);
    int Place(CDIB* dib, int slot);

private:
    std::unique_ptr<MV2d::CPlaneTiling> m_tiling;
    std::function<CSize()> m_extentProvider;
    bool m_extentSet = false;
    std::map<CDIB*, unsigned> m_slotOf;
    std::vector<CDIB*> m_slots;
};

// The program's snoop manager.
CSnoopManager& TheSnoopManager();
