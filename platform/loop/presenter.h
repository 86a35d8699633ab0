// Message boxes through one presenter: the program installs a Qt presenter (platform/ui), tests install
// a ScriptedPresenter that records every box and answers from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Box styles: the button set in the low four bits, the icon in the next four.
constexpr uint32_t MB_OK = 0;
constexpr uint32_t MB_OKCANCEL = 1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 2;
constexpr uint32_t MB_YESNOCANCEL = 3;
constexpr uint32_t MB_YESNO = 4;
constexpr uint32_t MB_RETRYCANCEL = 5;
constexpr uint32_t MB_TYPEMASK = 0x0F;
constexpr uint32_t MB_ICONSTOP = 16;
constexpr uint32_t MB_ICONERROR = 16;
constexpr uint32_t MB_ICONQUESTION = 32;
constexpr uint32_t MB_ICONEXCLAMATION = 48;
constexpr uint32_t MB_ICONWARNING = 48;
constexpr uint32_t MB_ICONINFORMATION = 64;
constexpr uint32_t MB_ICONMASK = 0xF0;

// Answers (button ids).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// The message dialog's "Exit" button.
constexpr int IDEXIT = 8;

// The answer a box gives when it is closed without a choice: Cancel where there is one, No for Yes/No,
// Abort for Abort/Retry/Ignore, else OK.
int DefaultAnswerFor(uint32_t style);
// True when the answer is one of the style's buttons.
bool IsAnswerOf(uint32_t style, int answer);

class MessagePresenter {
public:
    virtual ~MessagePresenter();
    // The application's box (the program routes it to its own message dialog).
    virtual int AppBox(const std::string& text, uint32_t style) = 0;
    // The platform's plain box with no owner window.
    virtual int PlainBox(const std::string& text, const std::string& caption, uint32_t style) = 0;
    // MessageBeep: a refused key or a warning sound.
    virtual void Beep(uint32_t type) = 0;
};

// The installed presenter; without one, a process-wide ScriptedPresenter (every box answered with its
// default answer and recorded).
MessagePresenter& ThePresenter();
// Installs a presenter (null = back to the default); answers the previous one.
MessagePresenter* InstallPresenter(MessagePresenter* presenter);

class PresenterScope {
public:
    explicit PresenterScope(MessagePresenter& p) : m_previous(InstallPresenter(&p)) {}
    ~PresenterScope() { InstallPresenter(m_previous); }
    PresenterScope(const PresenterScope&) = delete;
    PresenterScope& operator=(const PresenterScope&) = delete;

private:
    MessagePresenter* m_previous;
};

// The message-box hook: while installed, hooked boxes go to it (the game window shows them itself).
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, uint32_t style)>;
void SetMessageBoxHook(MessageBoxHook hook);
bool HasMessageBoxHook();
// The hook's answer, or 0 with nothing shown when no hook is installed.
int CallMessageBoxHook(const std::string& text, const std::string& caption, uint32_t style);

// Records boxes and answers them from a script, in order.
class ScriptedPresenter : public MessagePresenter {
public:
    enum class Kind { App, Plain };
    struct Box {
        Kind kind;
        std::string text;
        std::string caption; // empty for App boxes
        uint32_t style;
        int answer;
        bool scripted; // false when the script was exhausted and the default answer was given
    };

    int AppBox(const std::string& text, uint32_t style) override;
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override;
    void Beep(uint32_t type) override;

    // Answers for the next boxes, in order; once used up, each box gets DefaultAnswerFor(style).
    void Script(std::initializer_list<int> answers);
    void Answer(int answer) { m_script.push_back(answer); }
    size_t ScriptLeft() const { return m_script.size(); }
    // Called while a box is "open", before it is answered (a test may pump or post from here).
    void OnShow(std::function<void(const Box&)> f) { m_onShow = std::move(f); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<uint32_t>& Beeps() const { return m_beeps; }
    void Clear();

private:
    int Show(Kind kind, const std::string& text, const std::string& caption, uint32_t style);

    std::deque<int> m_script;
    std::vector<Box> m_boxes;
    std::vector<uint32_t> m_beeps;
    std::function<void(const Box&)> m_onShow;
};

} // namespace plat
