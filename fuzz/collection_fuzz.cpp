// CCardCollection's stored form (decks, collections) loaded from a memory archive under schemas 0, 10,
// 20, 21 and 30. A collection read with one element per card (schemas above 10, or none) must store and
// load again to the same bytes, as long as the card table knows its cards: an entry without card data
// answers card id 0, so its id is not stored, and a per-copy list stores each element's whole checked-out
// count, so it grows on every round.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "platform/core/archive.h"

namespace {

constexpr int32_t kSchemas[] = {0, 10, 20, 21, 30, -1};

std::vector<uint8_t> Store(CCardCollection& c, int32_t schema) {
    plat::Archive ar;
    ar.SetObjectSchema(schema);
    c.Serialize(ar);
    return ar.TakeBuffer();
}

bool Load(CCardCollection& c, std::span<const uint8_t> bytes, int32_t schema) {
    plat::Archive ar{bytes};
    ar.SetObjectSchema(schema);
    try {
        c.Serialize(ar);
    } catch (const plat::ArchiveError&) {
        return false;
    }
    return true;
}

// The card table as the program holds it: every card id of the game.
void FillCardTable() {
    GetCardManager().Reset();
    for (int id = 1; id < kCardIdLimit; ++id) {
        CCardData& data = GetCardManager().GetOrAddCardData(id);
        data.defn.id = id;
        data.cost.SetForHouse(id % 13, 1, id % 3, 0);
    }
}

bool AllCardsKnown(const CCardCollection& c) {
    for (const auto& [id, entry] : c.GetEntries())
        if (entry.GetCardId() != id)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 1)
        return 0;
    static const bool filled = (FillCardTable(), true);
    (void)filled;
    const int32_t schema = kSchemas[data[0] % std::size(kSchemas)];
    CCardCollection c;
    if (!Load(c, {data + 1, size - 1}, schema))
        return 0;
    (void)CollectionText(c);
    if (schema == 0 || schema == 10 || !AllCardsKnown(c))
        return 0;
    // A loaded collection stores and loads back to the same stored form.
    const std::vector<uint8_t> once = Store(c, schema);
    CCardCollection again;
    if (!Load(again, once, schema))
        fuzz::Fail();
    if (Store(again, schema) != once)
        fuzz::Fail();
    return 0;
}
