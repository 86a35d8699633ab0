// The configuration file from the configuration site: any bytes, read line by line into the server table.
// The lists stay bounded, ports stay in range, and the lobby port expansion stays bounded too.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_common.h"
#include "pombrel/ptinfoservice/info_request.h"
#include "pombrel/ptinfoservice/info_server.h"

namespace {

class QuietParser : public PT::IConfigParser {
public:
    void OnLobbyDown() override {}
    void OnObsolete(const std::string&) override {}
    void OnUnknownLine(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    PT::ResetServerTableForTest();
    const std::string path = fuzz::WriteTempFile("servers", fuzz::AsText(data, size));
    PT::CLocalInfoRequest request(path);
    if (!request.Open())
        fuzz::Fail();
    QuietParser parser;
    const int code = PT::ReadConfigLines(request, &parser);
    if (code < PT::eConfigOk || code > PT::eConfigLobbyDown || code == PT::eConfigNoSite)
        fuzz::Fail();
    PT::AddLobbyPorts();
    PT::PreferSavedPort(PT::eServerLobby, "KSPort");
    for (int32_t kind : {PT::eServerWeb, PT::eServerLobby}) {
        if (PT::GetServerList(kind).size() > PT::kMaxServersPerKind)
            fuzz::Fail();
        for (const PT::CInfoServer& s : PT::GetServerList(kind))
            if (s.GetPort() > 65535)
                fuzz::Fail();
    }
    // The program's own parser shows its boxes through the scripted presenter and opens nothing.
    PT::CLocalInfoRequest again(path);
    again.Open();
    PT::ReadConfigLines(again, nullptr);
    return 0;
}
