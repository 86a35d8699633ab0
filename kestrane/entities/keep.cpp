/*
 * Gives a keep its picture, its two mana kinds and the training of a novice into mana, on top of
 * what the recruit factory does. The mana kinds come from the owner's house when the keep is
 * built, or from the archive when it is loaded. TrainMana, CommitTrainees and the button images
 * share the flag m_manaTrained: training sets it, taking the training back clears it, and the
 * commit clears it for the next round.
 */
#include "kestrane/entities/keep.h"

#include <array>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "orbhold/selements/houses.h"

namespace {

// Indexed by house number from 1 to 12; slot 0 only fills the gap. House 4 has row 9, which
// GetPaneArt turns into a strip starting at y = 20 * 9 = 180.
constexpr std::array<int, 13> kTitleRows = {-1, 7, 6, 4, 9, 5, 1, 10, 2, 3, 0, 11, 8};

} // namespace

int GetHouseTitleRow(int house) {
    // The range test comes first, so a bad house number never indexes the table.
    return house >= 1 && house <= 12 ? kTitleRows[static_cast<size_t>(house)] : -1;
}

CKeep::CKeep() : CRecruitFactory(nullptr, kNovicePeriod, 0, 0) {
    Init_();
}

CKeep::CKeep(CSquare* square, CPlayer* owner, int paneArt, int tileArt)
    : CRecruitFactory(square, kNovicePeriod,
                      paneArt == 0 && owner ? kTownPaneImage + owner->GetHouse() : paneArt, tileArt) {
    Init_();
    SetOwner(owner, false);
    if (owner)
        SetManaKinds(owner->GetHouse());
}

void CKeep::Init_() {
    m_firstMana = 0;
    m_secondMana = 0;
    m_manaTrained = false;
    SetPaneArtPath_("sidebars\\castles\\FortressBar.bm_");
}

void CKeep::SetManaKinds(int house) {
    const ManaPair& pair = GetHouseManaPair(house);
    m_firstMana = pair.first;
    m_secondMana = pair.second;
}

void CKeep::Serialize(plat::Archive& ar) {
    if (!ar.IsLoading()) {
        CRecruitFactory::Serialize(ar);
        return;
    }
    const int32_t first = ar.ReadInt32();
    const int32_t second = ar.ReadInt32();
    // Each kind must be 0 or a single bit up to kManaWorld. kind & (kind - 1) clears the lowest
    // set bit: 4 & 3 is 0 and passes, 6 & 5 is 4 and throws. Both are checked before either member
    // changes.
    for (int32_t kind : {first, second})
        if (kind != 0 && (kind < 0 || kind > kManaWorld || (kind & (kind - 1)) != 0))
            throw plat::ArchiveBadDataError("archive: keep mana kind " + std::to_string(kind));
    m_firstMana = first;
    m_secondMana = second;
    ReadFactoryRecord_(ar);
    if (m_square && !m_square->MarkKeepFootprint(m_owner))
        throw plat::ArchiveBadDataError("archive: the keep on square " + TargetText(m_square) +
                                        " lacks room for its footprint");
}

SPaneStrip CKeep::GetPaneArt(int) const {
    // A keep without an owner asks for house 0, gets row -1 and so shows no title strip.
    const int row = GetHouseTitleRow(m_owner ? m_owner->GetHouse() : 0);
    if (row < 0)
        return {};
    return {CPoint(6, 2), CPoint(5, 20 * row), CSize(173, 20)};
}

SPaneStrip CKeep::GetPaneRect() const {
    return {CPoint(143, 54), CPoint(5, 402), CSize(80, 19)};
}

void CKeep::SetOwner(CPlayer* owner, bool) {
    // Whatever the caller passes for asking, the base gets false.
    CRecruitFactory::SetOwner(owner, false);
}

bool CKeep::TrainMana(CNovice* novice, int nation, int delta, int kind) {
    const bool trained = delta > 0;
    // The flag allows one training and its undoing by turns. With nothing trained, delta 1 passes
    // and delta -1 is refused; after a training it is the other way round. A delta of 0 counts as
    // undoing.
    if ((kind != m_firstMana && kind != m_secondMana) || kind == 0 || trained == m_manaTrained) {
        if (novice)
            novice->SetManaOrder(0);
        return false;
    }
    std::ostringstream body;
    body << GetHouseRaceName(nation) << " #" << static_cast<uint32_t>(IndexOfNovice(novice)) << " @";
    WritePosition(body, m_square ? m_square->GetPos() : CPoint(-1, -1));
    body << " as " << delta << " " << GetManaName(kind);
    WriteJournalLine("TRMA", body.str());
    AddBasicMana(kind, delta);
    m_manaTrained = trained;
    // The same delta goes to the keep's own output above and to the owner's pool here, so undoing
    // with -1 reverses both.
    if (m_owner)
        m_owner->AddMana(kind, delta);
    if (novice)
        novice->SetManaOrder(m_manaTrained ? kind : 0);
    RefreshPane_();
    return true;
}

void CKeep::CommitTrainees() {
    CRecruitFactory::CommitTrainees();
    // Once cleared, a new novice can be trained, and a delta of -1 is refused, so a committed
    // training can't be undone.
    m_manaTrained = false;
}

bool CKeep::IsOccupiedByEnemy() const {
    const CGroup* group = m_square ? m_square->GetGroup() : nullptr;
    return group && group->GetController() != m_owner;
}

int CKeep::GetManaButtonImage(int manaKind) const {
    // Kind 0 is tested by itself because an unset slot also holds 0 and would match.
    if (manaKind == 0 || (manaKind != m_firstMana && manaKind != m_secondMana))
        return 0;
    return GetKeepManaButtonImage(manaKind, m_manaTrained);
}
