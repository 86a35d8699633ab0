#include "pombrel/ptcommservice/chat_names.h"

#include <ostream>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {
int g_finishedMotds = 0;
} // namespace

const std::string& GetServerSpeakerName() {
    static const std::string name = "SERVER HQ";
    return name;
}

const std::string& GetKilledText() {
    static const std::string text = "This copy of " + GetProductName() + " has been killed by a sysop.";
    return text;
}

const std::string& GetLocalSenderNick() {
    return GetTransportSettings().localSenderNick;
}

void SMotdText::AddLine(const std::string& line) {
    if (m_complete) {
        m_text.clear();
        m_complete = false;
    }
    size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ')
        --end;
    m_text.append(line, 0, end);
}

void SMotdText::Finish() {
    ++g_finishedMotds;
    m_complete = true;
    if (!ShouldShowMotd())
        return;
    const std::string text = GetServerTextEscaper().Unescape(m_text);
    Log(kLogInfo) << "COM: { Yielding to Message of the Day" << std::endl;
    plat::ThePresenter().AppBox(text, plat::MB_OK);
    Log(kLogInfo) << "COM: } Resuming" << std::endl;
}

bool ShouldShowMotd() {
    switch (ReadOptionsEnumOption("MessageOfTheDay", 2)) {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return g_finishedMotds == 1;
    default:
        PT_FAIL("MessageOfTheDay option out of range");
        return true;
    }
}

int GetFinishedMotdCount() {
    return g_finishedMotds;
}

void ResetMotdCountForTest() {
    g_finishedMotds = 0;
}

} // namespace PT
