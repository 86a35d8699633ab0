// The chat server's realm file on fuzzed bytes: every realm it takes becomes a topic line that the client's
// realm reader takes back with the same title and description, and no topic breaks the line it goes in.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "pombrel/pbplace/place.h"
#include "servers/chat/chat_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::istringstream in{std::string(fuzz::AsText(data, size))};
    std::vector<orbsrv::chat::SRealm> realms;
    std::string why;
    if (!orbsrv::chat::ReadRealms(in, realms, &why)) {
        if (why.empty())
            fuzz::Fail();
        return 0;
    }
    for (const orbsrv::chat::SRealm& realm : realms) {
        const std::string topic = orbsrv::chat::RealmTopic(realm);
        if (topic.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            fuzz::Fail();
        const auto place = PT::CPlace::Make_(nullptr, realm.channel, topic);
        if (!place || place->GetTitle() != realm.title || place->GetDescription() != realm.description)
            fuzz::Fail();
    }
    return 0;
}
