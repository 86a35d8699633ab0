// The server collection file "<player>.dacl" read from the cache folder into a collection.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_common.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/scoll/server_collection.h"
#include "pombrel/ptdata/config_switches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const bool once = [] {
        GetLocalNinjaManager().SetOptions(63);
        SetNinjaManager(nullptr);
        const std::string folder = fuzz::TempDir().string();
        SetCollRequestFactory([folder] { return std::make_unique<CCachedCollRequest>(folder); });
        return true;
    }();
    (void)once;
    GetCardManager().Reset();
    fuzz::WriteTempFile("player.dacl", fuzz::AsText(data, size));

    CCardCollection c;
    const bool loaded = c.LoadFromServer("player", "", "", 0);
    if (!loaded && c.TotalQuantity() != 0)
        fuzz::Fail(); // a refused file leaves the collection empty
    (void)CollectionText(c);
    (void)CCardCollection::LogDacl("player", "", "");

    // The raw request as the online layer would use it.
    CCachedCollRequest request(fuzz::TempDir().string());
    if (request.Fetch("player", "", "", 2)) {
        std::string line;
        while (request.ReadDataLine(line)) {
        }
    }
    return 0;
}
