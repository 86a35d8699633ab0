// Window and control operations that the screens and dialogs share, the default parent of windows opened
// without one, the HTML view whose "app:" links are program commands, and the search of top-level windows
// by title.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

// ---- screens and parents ------------------------------------------------------------------------------

// The full rectangle of the monitor nearest to the window; null: the application's main window.
CRect MonitorRectOfWindow(const plat::Window* window);

// Answers the window for windows opened without a parent (the client: the current top-level view).
using DefaultParentProvider = std::function<plat::Window*()>;
void SetDefaultParentProvider(DefaultParentProvider provider);
// The window when given; else the provider's answer; else null.
plat::Window* ResolveParentWindow(plat::Window* window);

// ---- windows ------------------------------------------------------------------------------------------

void InvalidateWindowRect(plat::Window* window, const CRect& rect, bool erase);
// Invalidates, in the parent, the area the window covers.
void InvalidateInParent(plat::Window* window, plat::Window* parent, bool erase);
void InvalidateParentArea(plat::Window* window, bool erase);
void ToggleVisible(plat::Window* window);
void RestoreIfMinimised(plat::Window* window);
// Keeps the top-left corner.
void SetWindowSize(plat::Window* window, CSize size, bool repaint);
void SetClientSize(plat::Window* window, CSize clientSize, bool repaint);
// In parent coordinates: the old area is invalidated in the parent, the right edge becomes newRight (0 keeps
// it) plus delta; answers the old right edge.
int MoveRightEdge(plat::Window* window, int newRight, int delta);
// The focused window when it is the window or one of its descendants, else null.
plat::Window* GetFocusWithin(plat::Window* window);
bool IsSelfOrDescendant(const plat::Window* ancestor, const plat::Window* window);
bool HasWindowText(const plat::Window* window);
std::string GetWindowTextOf(const plat::Window* window);
int GetChildCount(const plat::Window* window);
// Stacking order only (null insertAfter: the top).
bool SetZOrder(plat::Window* window, const plat::Window* insertAfter);
bool SetWindowPosSize(plat::Window* window, const plat::Window* insertAfter, CPoint position, CSize size);
// The first of the window and its ancestors that has a child with the id: (that child, that window).
std::pair<plat::Window*, plat::Window*> FindDlgItemUpward(plat::Window* window, int id);
// Non-zero control ids of the children, top of the stacking order first.
std::vector<int> ChildControlIds(const plat::Window* window);
// Those of the window, then of each ancestor in turn.
std::vector<int> AllControlIdsUpward(const plat::Window* window);
bool PostCommand(plat::Window* window, int controlId, uint16_t code);
plat::LRESULT SendCommand(plat::Window* window, plat::WPARAM wParam, plat::LPARAM lParam);

// ---- list and combo boxes -----------------------------------------------------------------------------

void* ListBoxItemData(const plat::ListBox* list, int index);
void* ListBoxSelectedData(const plat::ListBox* list);
bool ComboHasSelection(const plat::ComboBox* combo);
std::string ComboSelectedText(const plat::ComboBox* combo);
// Selects the item whose text is exactly the edit text, adding it first when absent; the index, or -1 for
// an empty text or a null box.
int ComboSelectTypedText(plat::ComboBox* combo);
int ComboSetAndSelectText(plat::ComboBox* combo, const std::string& text);
bool ComboMatchesList(const plat::ComboBox* combo, const std::vector<std::string>& list);
// Keep modes for the edit text remembered before refilling: 0 select nothing; else an item with exactly
// that text is selected, and when none has it: 1 leave it, 2 put the text back into the edit field, 3 add it
// as an item and select it.
void ComboFillFromList(plat::ComboBox* combo, const std::vector<std::string>& list, int keepMode);
void ComboRefill(plat::ComboBox* combo, const std::vector<std::string>& list, int keepMode);
int ComboFillFromPairs(plat::ComboBox* combo, const std::vector<std::pair<std::string, void*>>& items);

// ---- scroll bars --------------------------------------------------------------------------------------

// What the scroll helpers need of a scroll bar.
class IScrollBar {
public:
    virtual ~IScrollBar() = default;
    virtual void GetScrollRange(int& min, int& max) const = 0;
    virtual int GetScrollPos() const = 0;
    virtual void SetScrollPos(int pos, bool redraw) = 0;
    virtual int GetPageSize() const = 0;
};
// Scroll codes.
enum : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};
int ScrollPageSize(const IScrollBar* bar);
// The new position when it differs from the current one (which it becomes), else -1.
int ApplyScrollCode(IScrollBar* bar, int code, int thumb, bool redraw);

// ---- edits and keys -----------------------------------------------------------------------------------

bool IsMultilineEdit(const plat::Window* window);
// The native class name is exactly "Edit".
bool IsEditControl(const plat::Window* window);
// A key-down of Return or Escape: (the key, the window it is for when that is an edit, else null); any
// other message (0, null).
std::pair<uint32_t, plat::Window*> EditKeyOfMessage(const plat::PreMsg& message);
// Sends the edit the key as a character; true when the message was handled so.
bool ForwardEditKey(const plat::PreMsg& message);

// ---- HTML view and window search ----------------------------------------------------------------------

// The HTML view of the contents page: a navigation to "app:<command>" (exact spelling) is cancelled and
// handed to OnAppCommand, whatever it answers; "app:" acts only on a local page that the view loaded.
class CDispatchHtmlView : public plat::HtmlView {};

namespace MVUI {

// Visits top-level windows by title; answer false to stop.
class REnumWindows {
public:
    virtual ~REnumWindows() = default;
    virtual bool OnWindow(const std::string& title) = 0;
    // Visits this program's own top-level windows (other programs' windows cannot be listed here).
    void EnumTopWindows();
};

// Finds the first window whose lower-cased title (up to 128 characters) contains the search text.
struct SFindWindow : REnumWindows {
    explicit SFindWindow(std::string lowerCaseText) : text(std::move(lowerCaseText)) {}
    bool OnWindow(const std::string& title) override;
    std::string text; // the found title replaces it
    bool found = false;
};

} // namespace MVUI

// The search with SFindWindow; true when found (the search text then holds the title).
bool FindTopWindowByTitle(std::string& lowerCaseText);
// Brings the first top-level window whose title equals the text (letter case ignored) to the front and
// restores it; false when there is none.
bool ActivateTopWindowByTitle(const std::string& title);
