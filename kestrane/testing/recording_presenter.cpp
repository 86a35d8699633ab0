#include "kestrane/testing/recording_presenter.h"

#include <utility>

int CRecordingPresenter::Count(const std::string& name) const {
    int count = 0;
    for (const SCall& call : m_calls)
        if (call.name == name)
            ++count;
    return count;
}

std::vector<std::vector<int>> CRecordingPresenter::ValuesOf(const std::string& name) const {
    std::vector<std::vector<int>> values;
    for (const SCall& call : m_calls)
        if (call.name == name)
            values.push_back(call.values);
    return values;
}

void CRecordingPresenter::Record_(const char* name, std::vector<int> values) {
    m_calls.push_back({name, std::move(values)});
}
