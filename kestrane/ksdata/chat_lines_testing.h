// Tests: a chat display that keeps what it was given, one "speaker|text|kind" line per call.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_interface/kernel_faces.h"

namespace orbtest {

class ChatLines : public IChatDisplay {
public:
    void DisplayChat(const std::string& speaker, const std::string& text, int kind) override {
        lines.push_back(speaker + "|" + text + "|" + std::to_string(kind));
    }
    void ChatDisplayOp(int) override {}
    std::vector<std::string> lines;
};

} // namespace orbtest
