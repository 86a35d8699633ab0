/*
 * Joins the sentry templates to the program log and the message-box functions, so that an ending
 * sentry writes its log line before its box appears.
 */
#include "mirovane/mvdata/log_sentries.h"

#include "mirovane/mvdata/message_dictionary.h"
#include "pombrel/ptlog/logstream.h"

namespace MV {

// Called from destructors, where an escaping exception would end the program, so a failed log
// write is dropped.
void LogSentryText(int level, const std::string& text) noexcept {
    if (level < 0)
        return;
    try {
        Log(level) << text << std::endl;
    } catch (...) {
    }
}

SSquawkLogSentry::SSquawkLogSentry(int level, uint32_t style) : TLogs(level, &ShowAppMessageBox, style) {}

// The presenter gets the title first but the box functions take the text first, so the lambdas
// swap them.
SSquawktLogSentry::SSquawktLogSentry(int level, std::string title, uint32_t style, bool hooked)
    : TLogs(level,
            hooked ? TSquawkt<>::Presenter([](const std::string& t, const std::string& text, uint32_t s) {
                return ShowHookedMessageBox(text, t, s);
            })
                   : TSquawkt<>::Presenter([](const std::string& t, const std::string& text, uint32_t s) {
                         return ShowPlainMessageBox(text, t, s);
                     }),
            std::move(title), style) {}

SLogSentry::SLogSentry(int level) : TLogs(level) {}

} // namespace MV

MV::SSquawkLogSentry MakeSquawkSentry(int level, uint32_t style) {
    return MV::SSquawkLogSentry(level, style);
}
