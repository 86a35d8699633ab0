// The spell-cost table checksum that the two clients compare before a game, and the table's log form for
// when they differ.
#include <cstdint>
#include <sstream>

#include "mirovane/mvdata/log_sentries.h"
#include "orbhold/scard/card_data_cache.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

int CCardManager::GetSpellCostChecksum() {
    // LoadSpellCosts must have succeeded first; otherwise the result is 0.
    if (!m_costsLoaded) {
        ReportInternalError("cardmanager", "GetSpellCostChecksum: costs not loaded");
        return 0;
    }
    // Wraps in 32 bits the same way on every client.
    uint32_t sum = 0;
    for (const auto& [id, record] : m_table) {
        const CSpellCost& cost = record.cost;
        int32_t code = cost.GetCostCode();
        if (id > 0 && id < kCardIdLimit) {
            // Each card adds id times cost code, so id 12 with code 5 adds 60. Addition makes the
            // order of the table irrelevant, and the unsigned types make overflow well defined.
            sum += static_cast<uint32_t>(id) * static_cast<uint32_t>(code);
            continue;
        }
        // Ids outside the card range stay out of the sum; they are reported only if they carry a
        // cost.
        if (code == 0)
            continue;
        // The message is raised once per manager, while the log line below is written for each
        // such entry.
        if (!m_warnedUnexpectedCost) {
            m_warnedUnexpectedCost = true;
            MakeSquawkSentry(kLogFailure, plat::MB_OK) << "Unexpected spell cost entry for id " << id << "!";
        }
        // Raw costs are stored by mana, so the house's pair tells which two to print.
        const ManaPair& pair = GetHouseManaPair(cost.GetHouse());
        Log(kLogFailure) << "SChecksum_: [" << id << ":" << cost.GetRawCost(pair.first) << ":"
                         << cost.GetRawCost(pair.second) << ":" << cost.GetHouse() << ":" << cost.GetRarity()
                         << "] == " << code << "!" << std::endl;
    }
    return static_cast<int32_t>(sum);
}

void CCardManager::LogSpellCosts() {
    if (!m_costsLoaded) {
        ReportInternalError("cardmanager", "LogSpellCosts: costs not loaded");
        return;
    }
    Log(kLogInfo) << "** log spell costs" << std::endl;
    for (const auto& [id, record] : m_table) {
        std::ostringstream cost;
        // Id and cost fields together have the shape of a cost table line, which lets two logs be
        // compared line by line.
        record.cost.WriteCostFields(cost);
        Log(kLogInfo) << id << cost.str() << '\t' << FormatDefnFields(record.defn) << std::endl;
    }
    Log(kLogInfo) << "**V1.5 bah" << std::endl;
}
