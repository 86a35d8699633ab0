/*
 * Keeps the process-wide message presenter and message-box hook, and implements the scripted
 * presenter that also serves as the default. Callers fetch the current presenter for each box, so
 * installing another takes effect at the next call. A scripted box takes the next queued answer or
 * the default of its style, is shown to the callback, and is then recorded.
 */
#include "platform/loop/presenter.h"

namespace plat {

namespace {
// Not owned. Null means that ThePresenter falls back to its own scripted one.
MessagePresenter* g_presenter = nullptr;
MessageBoxHook& Hook() {
    // Built on first use, so the hook can be set at any point of start-up.
    static MessageBoxHook hook;
    return hook;
}
} // namespace

int DefaultAnswerFor(uint32_t style) {
    // Only the button bits decide: MB_YESNO with MB_ICONSTOP is 20, and 20 & 15 is 4, so the
    // answer is IDNO.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

bool IsAnswerOf(uint32_t style, int answer) {
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
        return answer == IDRETRY || answer == IDCANCEL;
    default:
        return false;
    }
}

MessagePresenter::~MessagePresenter() {
    // Only the installed presenter clears the pointer; destroying another one leaves the
    // installation alone.
    if (g_presenter == this)
        g_presenter = nullptr;
}

MessagePresenter& ThePresenter() {
    if (g_presenter)
        return *g_presenter;
    static ScriptedPresenter fallback;
    return fallback;
}

// Answers null when the default was in use. Passing that null back later restores the default,
// which is how PresenterScope nests.
MessagePresenter* InstallPresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

bool HasMessageBoxHook() {
    return static_cast<bool>(Hook());
}

int CallMessageBoxHook(const std::string& text, const std::string& caption, uint32_t style) {
    // A copy: the hook may remove itself while it runs.
    MessageBoxHook hook = Hook();
    return hook ? hook(text, caption, style) : 0;
}

int ScriptedPresenter::AppBox(const std::string& text, uint32_t style) {
    return Show(Kind::App, text, "", style);
}

int ScriptedPresenter::PlainBox(const std::string& text, const std::string& caption, uint32_t style) {
    return Show(Kind::Plain, text, caption, style);
}

void ScriptedPresenter::Beep(uint32_t type) {
    m_beeps.push_back(type);
}

void ScriptedPresenter::Script(std::initializer_list<int> answers) {
    m_script.insert(m_script.end(), answers.begin(), answers.end());
}

// Forgets answers and records but keeps the OnShow callback.
void ScriptedPresenter::Clear() {
    m_script.clear();
    m_boxes.clear();
    m_beeps.clear();
}

int ScriptedPresenter::Show(Kind kind, const std::string& text, const std::string& caption, uint32_t style) {
    Box box{kind, text, caption, style, DefaultAnswerFor(style), false};
    if (!m_script.empty()) {
        box.answer = m_script.front();
        box.scripted = true;
        m_script.pop_front();
    }
    // The answer is already taken from the script and the box is not yet in Boxes(). A box opened
    // from the callback therefore gets the next scripted answer and is recorded before this one.
    if (m_onShow)
        m_onShow(box);
    m_boxes.push_back(box);
    return box.answer;
}

} // namespace plat
