// The headless presenter of the tests: it answers as the headless presenter does and records every call,
// so that a test can see what the game would have shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "kestrane/headless/headless_presenter.h"

class CRecordingPresenter : public CHeadlessPresenter {
public:
    int Count(const std::string& name) const;
    // The values of the calls of that name, in order.
    std::vector<std::vector<int>> ValuesOf(const std::string& name) const;
    void ClearCalls() {
        m_calls.clear();
        m_values.clear();
    }
    // The texts of ShowSpeech and ShowMessage, in order.
    const std::vector<std::string>& Texts() const { return m_texts; }
    // The lines TellPlayer gave, in order.
    const std::vector<std::string>& Told() const { return m_told; }

protected:
    void Record_(const char* name, std::initializer_list<int> values) override;
    void RecordText_(const std::string& text) override { m_texts.push_back(text); }
    void RecordTold_(const std::string& text) override { m_told.push_back(text); }

private:
    // One call of the presenter: its name (the caller's literal) and where its values (ids, flags, counts)
    // stand among all calls' values; a game makes thousands of calls, none of which allocates. Deques: they
    // grow by blocks, never copying what a long game recorded so far.
    struct SCall {
        const char* name;
        size_t first;
        size_t count;
    };
    std::deque<SCall> m_calls;
    std::deque<int> m_values;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_told;
};
