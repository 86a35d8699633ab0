#include "mirovane/mvdialogs/window_ops.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cctype>

#include "platform/loop/event_loop.h"

namespace {

DefaultParentProvider& Provider() {
    static DefaultParentProvider provider;
    return provider;
}

plat::Window* MainWindow() {
    return dynamic_cast<plat::Window*>(plat::TheEventLoop().MainTarget());
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The window's rectangle in its parent's client coordinates (screen coordinates for a top-level one).
CRect RectInParent(const plat::Window* window) {
    CRect r = window->GetWindowRect();
    if (window->GetParent() && !(window->GetStyle() & plat::WS_POPUP))
        window->GetParent()->ScreenToClient(r);
    return r;
}

int FindExact(const plat::ComboBox* combo, const std::string& text) {
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (combo->GetLBText(i) == text)
            return i;
    }
    return plat::CB_ERR;
}

} // namespace

CRect MonitorRectOfWindow(const plat::Window* window) {
    return plat::MonitorRectOf(window ? window : MainWindow());
}

void SetDefaultParentProvider(DefaultParentProvider provider) {
    Provider() = std::move(provider);
}

plat::Window* ResolveParentWindow(plat::Window* window) {
    if (window)
        return window;
    return Provider() ? Provider()() : nullptr;
}

void InvalidateWindowRect(plat::Window* window, const CRect& rect, bool erase) {
    if (window)
        window->InvalidateRect(&rect, erase);
}

void InvalidateInParent(plat::Window* window, plat::Window* parent, bool erase) {
    if (!window || !parent)
        return;
    CRect r = window->GetWindowRect();
    parent->ScreenToClient(r);
    parent->InvalidateRect(&r, erase);
}

void InvalidateParentArea(plat::Window* window, bool erase) {
    if (window)
        InvalidateInParent(window, window->GetParent(), erase);
}

void ToggleVisible(plat::Window* window) {
    if (window)
        window->ShowWindow(window->IsWindowVisible() ? plat::SW_HIDE : plat::SW_SHOW);
}

void RestoreIfMinimised(plat::Window* window) {
    if (window && window->IsIconic())
        window->ShowWindow(plat::SW_RESTORE);
}

void SetWindowSize(plat::Window* window, CSize size, bool repaint) {
    if (!window)
        return;
    window->MoveWindow(CRect(RectInParent(window).TopLeft(), size), repaint);
}

void SetClientSize(plat::Window* window, CSize clientSize, bool repaint) {
    if (!window)
        return;
    const CSize outer = window->GetWindowRect().Size();
    const CSize inner = window->GetClientRect().Size();
    SetWindowSize(window, CSize(clientSize.cx + outer.cx - inner.cx, clientSize.cy + outer.cy - inner.cy),
                  repaint);
}

int MoveRightEdge(plat::Window* window, int newRight, int delta) {
    if (!window)
        return 0;
    CRect r = RectInParent(window);
    const int oldRight = r.right;
    InvalidateParentArea(window, true);
    if (newRight != 0)
        r.right = newRight;
    r.right += delta;
    window->MoveWindow(r, true);
    return oldRight;
}

plat::Window* GetFocusWithin(plat::Window* window) {
    plat::Window* focus = plat::Window::GetFocus();
    return IsSelfOrDescendant(window, focus) ? focus : nullptr;
}

bool IsSelfOrDescendant(const plat::Window* ancestor, const plat::Window* window) {
    if (!ancestor)
        return false;
    for (const plat::Window* w = window; w; w = w->GetParent()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

bool HasWindowText(const plat::Window* window) {
    return window && window->GetWindowTextLength() > 0;
}

std::string GetWindowTextOf(const plat::Window* window) {
    return window ? window->GetWindowText() : std::string();
}

int GetChildCount(const plat::Window* window) {
    return window ? static_cast<int>(window->Children().size()) : 0;
}

bool SetZOrder(plat::Window* window, const plat::Window* insertAfter) {
    return window && window->SetWindowPos(insertAfter, 0, 0, 0, 0,
                                          plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
}

bool SetWindowPosSize(plat::Window* window, const plat::Window* insertAfter, CPoint position, CSize size) {
    return window && window->SetWindowPos(insertAfter, position.x, position.y, size.cx, size.cy, 0);
}

std::pair<plat::Window*, plat::Window*> FindDlgItemUpward(plat::Window* window, int id) {
    for (plat::Window* w = window; w; w = w->GetParent()) {
        if (plat::Window* child = w->GetDlgItem(id))
            return {child, w};
    }
    return {nullptr, nullptr};
}

std::vector<int> ChildControlIds(const plat::Window* window) {
    std::vector<int> ids;
    if (!window)
        return ids;
    for (const plat::Window* child : window->Children()) {
        if (child->GetDlgCtrlID() != 0)
            ids.push_back(child->GetDlgCtrlID());
    }
    return ids;
}

std::vector<int> AllControlIdsUpward(const plat::Window* window) {
    std::vector<int> ids;
    for (const plat::Window* w = window; w; w = w->GetParent()) {
        const std::vector<int> own = ChildControlIds(w);
        ids.insert(ids.end(), own.begin(), own.end());
    }
    return ids;
}

bool PostCommand(plat::Window* window, int controlId, uint16_t code) {
    if (!window)
        return false;
    auto [control, owner] = FindDlgItemUpward(window, controlId);
    (void)owner;
    return window->PostMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(controlId), code),
                               reinterpret_cast<plat::LPARAM>(control));
}

plat::LRESULT SendCommand(plat::Window* window, plat::WPARAM wParam, plat::LPARAM lParam) {
    return window ? window->SendMessage(plat::WM_COMMAND, wParam, lParam) : 0;
}

void* ListBoxItemData(const plat::ListBox* list, int index) {
    if (!list || index < 0 || index >= list->GetCount())
        return nullptr;
    return list->GetItemDataPtr(index);
}

void* ListBoxSelectedData(const plat::ListBox* list) {
    return list ? ListBoxItemData(list, list->GetCurSel()) : nullptr;
}

bool ComboHasSelection(const plat::ComboBox* combo) {
    return combo && combo->GetCurSel() != plat::CB_ERR;
}

std::string ComboSelectedText(const plat::ComboBox* combo) {
    return ComboHasSelection(combo) ? combo->GetLBText(combo->GetCurSel()) : std::string();
}

int ComboSelectTypedText(plat::ComboBox* combo) {
    if (!combo)
        return -1;
    const std::string text = combo->GetWindowText();
    if (text.empty())
        return -1;
    int index = FindExact(combo, text);
    if (index == plat::CB_ERR)
        index = combo->AddString(text);
    combo->SetCurSel(index);
    return index;
}

int ComboSetAndSelectText(plat::ComboBox* combo, const std::string& text) {
    if (!combo)
        return -1;
    combo->SetWindowText(text);
    return ComboSelectTypedText(combo);
}

bool ComboMatchesList(const plat::ComboBox* combo, const std::vector<std::string>& list) {
    if (!combo || combo->GetCount() != static_cast<int>(list.size()))
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (combo->GetLBText(static_cast<int>(i)) != list[i])
            return false;
    }
    return true;
}

void ComboFillFromList(plat::ComboBox* combo, const std::vector<std::string>& list, int keepMode) {
    if (!combo)
        return;
    const std::string remembered = combo->GetWindowText();
    combo->ResetContent();
    for (const std::string& item : list)
        combo->AddString(item);
    if (keepMode == 0 || remembered.empty())
        return;
    const int index = FindExact(combo, remembered);
    if (index != plat::CB_ERR) {
        combo->SetCurSel(index);
        return;
    }
    if (keepMode == 2)
        combo->SetWindowText(remembered);
    else if (keepMode == 3)
        combo->SetCurSel(combo->AddString(remembered));
}

void ComboRefill(plat::ComboBox* combo, const std::vector<std::string>& list, int keepMode) {
    if (!ComboMatchesList(combo, list))
        ComboFillFromList(combo, list, keepMode);
}

int ComboFillFromPairs(plat::ComboBox* combo, const std::vector<std::pair<std::string, void*>>& items) {
    if (!combo)
        return 0;
    combo->ResetContent();
    for (const auto& [text, data] : items)
        combo->SetItemDataPtr(combo->AddString(text), data);
    return combo->GetCount();
}

int ScrollPageSize(const IScrollBar* bar) {
    return bar ? bar->GetPageSize() : 0;
}

int ApplyScrollCode(IScrollBar* bar, int code, int thumb, bool redraw) {
    if (!bar)
        return -1;
    int min = 0, max = 0;
    bar->GetScrollRange(min, max);
    const int pos = bar->GetScrollPos();
    const int page = bar->GetPageSize();
    int next = thumb;
    switch (code) {
    case SB_LINEUP:
        next = pos > min ? pos - 1 : pos;
        break;
    case SB_LINEDOWN:
        next = pos < max ? pos + 1 : pos;
        break;
    case SB_PAGEUP:
        next = pos > min ? std::max(min, pos - page) : pos;
        break;
    case SB_PAGEDOWN:
        next = pos < max ? std::min(max, pos + page) : pos;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = thumb;
        break;
    case SB_TOP:
        next = min;
        break;
    case SB_BOTTOM:
        next = max;
        break;
    case SB_ENDSCROLL:
        return -1;
    default:
        break;
    }
    if (next == pos)
        return -1;
    bar->SetScrollPos(next, redraw);
    return next;
}

bool IsMultilineEdit(const plat::Window* window) {
    return window && (window->GetStyle() & plat::ES_MULTILINE) != 0;
}

bool IsEditControl(const plat::Window* window) {
    return window && window->GetClassName() == "Edit";
}

std::pair<uint32_t, plat::Window*> EditKeyOfMessage(const plat::PreMsg& message) {
    if (message.message != plat::WM_KEYDOWN ||
        (message.wParam != plat::VK_RETURN && message.wParam != plat::VK_ESCAPE))
        return {0, nullptr};
    return {static_cast<uint32_t>(message.wParam), IsEditControl(message.window) ? message.window : nullptr};
}

bool ForwardEditKey(const plat::PreMsg& message) {
    const auto [key, edit] = EditKeyOfMessage(message);
    if (key == 0 || !edit)
        return false;
    edit->SendMessage(plat::WM_CHAR, key, 1);
    return true;
}

namespace MVUI {

void REnumWindows::EnumTopWindows() {
    if (!plat::CanCreateWindows())
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->windowTitle().isEmpty())
            continue;
        if (!OnWindow(w->windowTitle().toStdString()))
            return;
    }
}

bool SFindWindow::OnWindow(const std::string& title) {
    const std::string lower = Lower(title.substr(0, 128));
    if (lower.empty() || lower.find(text) == std::string::npos)
        return true;
    text = lower;
    found = true;
    return false;
}

} // namespace MVUI

bool FindTopWindowByTitle(std::string& lowerCaseText) {
    MVUI::SFindWindow finder(lowerCaseText);
    finder.EnumTopWindows();
    if (finder.found)
        lowerCaseText = finder.text;
    return finder.found;
}

bool ActivateTopWindowByTitle(const std::string& title) {
    if (!plat::CanCreateWindows())
        return false;
    const std::string wanted = Lower(title);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || Lower(w->windowTitle().toStdString()) != wanted)
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        return true;
    }
    return false;
}
