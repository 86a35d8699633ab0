// Order chains as the opponent's message 20 carries them: the first byte picks the kind (training, spells,
// moves), the rest are its lines. A chain that reads must write lines that read back to the same packets.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "kestrane/msgfactory/order_chains.h"
#include "pombrel/pttext/stringlist.h"

namespace {

template <class Chain> void RoundTrip(const YDStringList& list) {
    Chain chain;
    SStringListReader reader(list);
    if (!chain.Read(reader))
        return;
    YDStringList written;
    chain.Write(written);
    Chain again;
    SStringListReader rereader(written);
    if (!again.Read(rereader) || !(again.m_packets == chain.m_packets))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size == 0)
        return 0;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    YDStringList list;
    int count = 0;
    for (std::string line; std::getline(lines, line) && count < 4000; ++count)
        list << line;
    switch (data[0] % 3) {
    case 0:
        RoundTrip<CTrainChain>(list);
        break;
    case 1:
        RoundTrip<CSpellChain>(list);
        break;
    default:
        RoundTrip<CMoveChain>(list);
        break;
    }
    return 0;
}
