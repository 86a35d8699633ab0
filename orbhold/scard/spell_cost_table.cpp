// Loading the spell-cost table: one cost line per card from the cost request.
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "orbhold/scard/card_lines.h"
#include "orbhold/scard/card_manager.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// A cost table holds one line per card and helper; anything far longer is not one.
constexpr int kMaxCostLines = 65536;

} // namespace

void CCardManager::SetCostsRequestFactory(CostsRequestFactory factory) {
    m_costsFactory = std::move(factory);
}

bool CCardManager::ParseSpellCostLine(std::string_view line, int& id, CSpellCost& cost) {
    // Whatever numbers the line holds are taken; only a line without an id, amounts and a house cannot be.
    SLineCursor c{line};
    int cardId = 0;
    if (!c.ReadInt(cardId))
        return false;
    std::istringstream in{std::string(line.substr(c.pos))};
    CSpellCost parsed;
    if (!parsed.ReadCostFields(in, cardId))
        return false;
    id = cardId;
    cost = parsed;
    return true;
}

bool CCardManager::ReadSpellCostLine(std::string_view line) {
    int id = 0;
    CSpellCost cost;
    if (!ParseSpellCostLine(line, id, cost))
        return false;
    GetOrAddCardData(id).cost = cost;
    return true;
}

bool CCardManager::LoadSpellCosts(const std::string& login, const std::string& password, int flags) {
    std::unique_ptr<ICostsRequest> request =
        m_costsFactory ? m_costsFactory() : std::make_unique<CCachedCostsRequest>();
    if (!request || !request->Open(login, password, flags))
        return false;
    // A server error line refuses the whole table; a line that cannot be read is skipped (the checksum
    // that both clients compare tells whether they hold the same table).
    std::vector<std::pair<int, CSpellCost>> costs;
    std::string line;
    int number = 0;
    while (request->ReadDataLine(line)) {
        ++number;
        int id = 0;
        CSpellCost cost;
        if (number > kMaxCostLines) {
            Log(kLogSystem) << "Card manager: Spell cost table too long: " << request->Describe()
                            << std::endl;
            return false;
        }
        if (!ParseSpellCostLine(line, id, cost)) {
            Log(kLogSystem) << "Card manager: Skipped spell cost line " << number << " in "
                            << request->Describe() << ": " << QuotedForLog(line) << std::endl;
            continue;
        }
        costs.emplace_back(id, cost);
    }
    if (!request->ErrorText().empty()) {
        Log(kLogSystem) << "Card manager: Spell costs refused, server error: "
                        << QuotedForLog(request->ErrorText()) << std::endl;
        return false;
    }
    for (const auto& [id, cost] : costs)
        GetOrAddCardData(id).cost = cost;
    m_costsLoaded = true;
    Log(kLogInfo) << "Card manager: Loaded " << costs.size() << " spell costs from: " << request->Describe()
                  << std::endl;
    return true;
}
