/*
 * Keeps each presenter call as a name and a slice of one shared list of values, which the queries
 * cut out again.
 */
#include "kestrane/testing/recording_presenter.h"

#include <cstddef>

int CRecordingPresenter::Count(const std::string& name) const {
    int count = 0;
    for (const SCall& call : m_calls)
        if (name == call.name)
            ++count;
    return count;
}

std::vector<std::vector<int>> CRecordingPresenter::ValuesOf(const std::string& name) const {
    std::vector<std::vector<int>> values;
    for (const SCall& call : m_calls)
        if (name == call.name) {
            const auto first = m_values.begin() + static_cast<std::ptrdiff_t>(call.first);
            values.emplace_back(first, first + static_cast<std::ptrdiff_t>(call.count));
        }
    return values;
}

void CRecordingPresenter::Record_(const char* name, std::initializer_list<int> values) {
    // The size is taken before the values are added, so it marks their start: after a call with
    // two values, the next begins at 2.
    m_calls.push_back({name, m_values.size(), values.size()});
    m_values.insert(m_values.end(), values);
}
