/*
 * Shows pictures in pop-up dialogs and arranges those of registered pictures on a grid.
 * InstallSnoopWindows hands CDIB a maker, and a picture asked to show its snoop gets a window from
 * it that wraps a CDIBDlg. CSnoopManager picks a slot, turns it into a screen point and passes
 * that to the picture. Dialogs and manager hold plain pointers to pictures they do not own, so a
 * picture must outlive its dialog and be removed from the manager before it goes.
 */
#include "mirovane/mvgraphics/ui/snoop.h"

#include "mirovane/mvgraphics/ui/dib_draw.h"

CDIBDlg::CDIBDlg(CDIB* picture, CPoint screen, plat::Window* parent)
    : plat::Dialog(parent, CSize(50, 52)), m_picture(picture), m_position(screen) {}

CDIBDlg::~CDIBDlg() {
    DestroyWindow();
}

bool CDIBDlg::OnInitDialog() {
    // The picture given to the constructor could only be stored; now that the window exists, the
    // same call sizes and places it.
    SetDIB(m_picture);
    return true;
}

void CDIBDlg::SetDIB(CDIB* picture) {
    m_picture = picture;
    if (picture && IsCreated()) {
        // The height is negative for top-down pictures, hence the absolute value.
        m_size = CSize(picture->Width(), std::abs(picture->Height()));
        Reposition();
    }
}

void CDIBDlg::SetPosition(CPoint screen) {
    if (screen == m_position)
        return;
    // Stored even without a window, so a dialog created later opens at this point.
    m_position = screen;
    Reposition();
}

void CDIBDlg::Reposition() {
    if (!IsCreated())
        return;
    ++m_repositions;
    MoveWindow(CRect(m_position, m_size), true);
}

void CDIBDlg::OnPaint(plat::DC& dc) {
    if (!m_picture)
        return;
    const int saved = dc.SaveDC();
    m_picture->Draw(dc, CPoint(0, 0), CSize(0, 0), CPoint(0, 0));
    dc.RestoreDC(saved);
}

namespace {

class SnoopWindow : public BSnoopWindow {
public:
    SnoopWindow(CDIB& dib, CPoint screen) : m_dialog(&dib, screen) {
        m_dialog.CreateModeless(nullptr);
        m_dialog.ShowWindow(plat::SW_SHOW);
    }
    void SetPosition(CPoint screen) override { m_dialog.SetPosition(screen); }
    void Refresh() override {
        m_dialog.Invalidate(true);
        // Paints at once instead of waiting for the event loop, so the window keeps up with code
        // that blits without returning to it.
        m_dialog.UpdateWindow();
    }

private:
    CDIBDlg m_dialog;
};

std::unique_ptr<BSnoopWindow> MakeSnoop(CDIB& dib, CPoint screen) {
    if (!plat::CanCreateWindows())
        return nullptr;
    return std::make_unique<SnoopWindow>(dib, screen);
}

} // namespace

void InstallSnoopWindows() {
    SetSnoopMaker(MakeSnoop);
}

CSnoopManager::CSnoopManager(CSize origin, int gap, std::function<CSize()> extentProvider)
    : m_tiling(std::make_unique<MV2d::CPlaneTiling>(CPoint(origin.cx, origin.cy), gap, CSize(0, 0))),
      m_extentProvider(std::move(extentProvider)) {}

CSnoopManager::~CSnoopManager() = default;

int CSnoopManager::Add(CDIB* dib) {
    if (m_slotOf.count(dib))
        return -1;
    // A null entry is a free slot. The vector does not shrink, so slot numbers of other pictures
    // stay valid.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i]) {
            m_slots[i] = dib;
            return Place(dib, static_cast<int>(i));
        }
    }
    m_slots.push_back(dib);
    return Place(dib, static_cast<int>(m_slots.size() - 1));
}

int CSnoopManager::Remove(CDIB* dib) {
    auto it = m_slotOf.find(dib);
    if (it == m_slotOf.end())
        return -1;
    // Closes the window before the slot is given up, so a later picture does not open on top of
    // it.
    dib->SetSnoop(false);
    const unsigned slot = it->second;
    m_slots[slot] = nullptr;
    m_slotOf.erase(it);
    return static_cast<int>(slot);
}

int CSnoopManager::Place(CDIB* dib, int slot) {
    // The cell size is asked for once, at the first placement, and holds for all later ones.
    if (!m_extentSet) {
        m_extentSet = true;
        if (m_extentProvider)
            m_tiling->SetCellSize(m_extentProvider());
    }
    m_slotOf[dib] = static_cast<unsigned>(slot);
    dib->ShowSnoop(m_tiling->PointOfCell(slot, false));
    return slot;
}

CSnoopManager& TheSnoopManager() {
    static CSnoopManager manager(CSize(10, 10), 10, nullptr);
    return manager;
}
