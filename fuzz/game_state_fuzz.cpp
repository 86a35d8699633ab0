// Reading the game's state archive into a fresh world: the board's squares with their groups, minions and
// structures, then the three players' spell lists. Damaged input is refused with an archive error, and
// whatever was read before the refusal goes with the world.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/archive_fixture.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "platform/core/archive.h"

namespace {

// The spells of the seed inputs: one on a minion, one on a square, one on the world.
void RegisterSpells() {
    RegisterSpellCreator(101, [](CPlayer* o) -> CSpell* { return new CTestMinionSpell(o, 101, nullptr); });
    RegisterSpellCreator(102, [](CPlayer* o) -> CSpell* { return new CTestSquareSpell(o, 102, nullptr); });
    RegisterSpellCreator(103, [](CPlayer* o) -> CSpell* { return new CTestWorldSpell(o, 103, nullptr); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const bool registered = (RegisterSpells(), true);
    (void)registered;
    CTestWorld world;
    try {
        ReadBoardInto(world, std::vector<uint8_t>(data, data + size), true);
    } catch (const plat::ArchiveError&) {
    }
    return 0;
}
