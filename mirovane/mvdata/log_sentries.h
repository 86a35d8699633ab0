// Log sentries: scoped text collectors. Text is written into a sentry with <<; when the sentry ends it
// delivers the whole text at once, to the log, to a message box, or both. Every failure the player sees
// goes through one of these:
//
//   MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantFindImage") << ' ' << name << '!';
//
//   int answer = 0;
//   { MV::SSquawkLogSentry s(kLogSystem, plat::MB_YESNO); s << "Save anyway?" << BlogAnswerTo(answer); }
//
// The layers, each built on the one before: CBlog (the text), TRets_ui (box style and answer place),
// TSquawks (a presenter called at the end), TLogs (a log line written at the end, before the base's box).
// A sentry that collected no text delivers nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "pombrel/ptlog/log_levels.h"

namespace MV {

// Hands the sentry a place for the box's answer (the button id).
struct SBlogAnswerTo {
    int* answer;
};

class CBlog {
public:
    CBlog() = default;
    CBlog(const CBlog&) = delete;
    CBlog& operator=(const CBlog&) = delete;
    virtual ~CBlog() = default;

    std::ostream& Stream() { return m_text; }
    std::string GetText() const { return m_text.str(); }
    bool IsEmpty() const { return m_text.view().empty(); }
    // A disarmed sentry delivers nothing when it ends.
    void Disarm() { m_armed = false; }
    bool IsArmed() const { return m_armed; }
    // Answer places are kept by TRets_ui; a plain collector ignores them.
    virtual void SetAnswerTo(int*) {}

private:
    std::ostringstream m_text;
    bool m_armed = true;
};

// Adds the box style (default 0) and an optional place for the answer.
template <class Base = CBlog> class TRets_ui : public Base {
public:
    template <class... A>
    explicit TRets_ui(uint32_t style = 0, A&&... args) : Base(std::forward<A>(args)...), m_style(style) {}

    uint32_t GetStyle() const { return m_style; }
    void SetStyle(uint32_t style) { m_style = style; }
    void SetAnswerTo(int* answer) override { m_answer = answer; }
    void StoreAnswer(int answer) const {
        if (m_answer)
            *m_answer = answer;
    }

private:
    uint32_t m_style;
    int* m_answer = nullptr;
};

// Shows the text through a presenter (text, style) -> answer when it ends; the answer is stored.
template <class Base = TRets_ui<>> class TSquawks : public Base {
public:
    using Presenter = std::function<int(const std::string& text, uint32_t style)>;

    TSquawks(Presenter presenter, uint32_t style) : Base(style), m_presenter(std::move(presenter)) {}
    ~TSquawks() override { Deliver_(); }

private:
    void Deliver_() noexcept {
        if (!this->IsArmed() || this->IsEmpty() || !m_presenter)
            return;
        try {
            this->StoreAnswer(m_presenter(this->GetText(), this->GetStyle()));
        } catch (...) {
            // A presenter that fails leaves the answer as it was; the log line has been written.
        }
    }

    Presenter m_presenter;
};

// The titled form: its presenter takes (title, text, style).
template <class Base = TRets_ui<>> class TSquawkt : public Base {
public:
    using Presenter = std::function<int(const std::string& title, const std::string& text, uint32_t style)>;

    TSquawkt(Presenter presenter, std::string title, uint32_t style)
        : Base(style), m_presenter(std::move(presenter)), m_title(std::move(title)) {}
    ~TSquawkt() override { Deliver_(); }

    const std::string& GetTitle() const { return m_title; }

private:
    void Deliver_() noexcept {
        if (!this->IsArmed() || this->IsEmpty() || !m_presenter)
            return;
        try {
            this->StoreAnswer(m_presenter(m_title, this->GetText(), this->GetStyle()));
        } catch (...) {
        }
    }

    Presenter m_presenter;
    std::string m_title;
};

// Writes the text to the program log as one line at its level (negative: no line) when it ends, before the
// base delivers.
void LogSentryText(int level, const std::string& text) noexcept;

template <class Base> class TLogs : public Base {
public:
    template <class... A>
    explicit TLogs(int level, A&&... args) : Base(std::forward<A>(args)...), m_level(level) {}
    ~TLogs() override {
        if (this->IsArmed() && !this->IsEmpty())
            LogSentryText(m_level, this->GetText());
    }
    int GetLevel() const { return m_level; }

private:
    int m_level;
};

// Log line plus the application's message box.
class SSquawkLogSentry : public TLogs<TSquawks<>> {
public:
    SSquawkLogSentry(int level, uint32_t style);
};

// Log line plus a titled plain box with no owner, or, created hooked, the message-box hook's box.
class SSquawktLogSentry : public TLogs<TSquawkt<>> {
public:
    SSquawktLogSentry(int level, std::string title, uint32_t style, bool hooked = false);
};

// Log line only.
class SLogSentry : public TLogs<TRets_ui<>> {
public:
    explicit SLogSentry(int level);
};

// Writing into any sentry (a named one or a temporary): values go to its text, BlogAnswerTo to its answer
// place, stream manipulators to its stream.
template <class S, class T>
requires std::derived_from<std::remove_cvref_t<S>, CBlog> S && operator<<(S&& sentry, const T& value) {
    if constexpr (std::is_same_v<T, SBlogAnswerTo>)
        sentry.SetAnswerTo(value.answer);
    else
        sentry.Stream() << value;
    return std::forward<S>(sentry);
}
template <class S>
requires std::derived_from<std::remove_cvref_t<S>, CBlog> S &&
operator<<(S&& sentry, std::ostream& (*manip)(std::ostream&)) {
    sentry.Stream() << manip;
    return std::forward<S>(sentry);
}

} // namespace MV

// A squawk sentry: log line at the level and the application's box with the style.
MV::SSquawkLogSentry MakeSquawkSentry(int level, uint32_t style);

// Manipulator: the box's answer goes to the variable.
inline MV::SBlogAnswerTo BlogAnswerTo(int& answer) {
    return MV::SBlogAnswerTo{&answer};
}
