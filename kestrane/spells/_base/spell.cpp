/*
 * Carries a spell's identity, cost and removal. A spell draws a reference id from its game when it
 * is made and its instance number only when EnsureInstanceIndex is first called. Its current cost
 * starts from the base cost and, in the hand, passes through its own alteration and then the
 * spells of both players. Dispelling first takes the spell off its controller and target, then
 * lets the target run DispelAll. Board entities are reached through IEntityLinks and the presenter
 * may be absent.
 */
#include "kestrane/spells/_base/spell.h"

#include <chrono>
#include <cstdint>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/entity_links.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

int64_t WallClockNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The free-spells option makes every base cost this.
const CSpellCost& FreeCost() {
    // Static, because GetBaseCost returns a reference that must outlive the call.
    static const CSpellCost empty;
    return empty;
}

} // namespace

// A spell is numbered when it is first carried out, from its game's counter, so that both clients agree.
CSpell::CSpell() : TInstanceIndex(NoIndex{}) {
    ResetState_();
}

CSpell::CSpell(int spellType, CPlayer* owner, int targetType, CGameContext* game)
    : TInstanceIndex(NoIndex{}), m_spellType(spellType), m_targetType(targetType), m_owner(owner),
      m_controller(owner), m_forced(true) {
    // The game must be set before the state is reset, because ResetState_ draws the reference id
    // from it; in the other order the id would stay 0.
    SetGame(game);
    ResetState_();
}

CSpell::~CSpell() = default;

void CSpell::ResetState_() {
    m_persistentId = 0;
    m_square = nullptr;
    m_group = nullptr;
    m_state = 0;
    m_castFlags = 0;
    m_hasCard = true;
    m_mirageProof = false;
    m_artId = 0;
    m_nameId = 0;
    m_helperId = 0;
    m_published = false;
    m_remainingTurns = -1;
    m_quantity = 0;
    CGameContext* game = Game();
    m_selfRef = SSpellRef{game ? game->NextSpellRefId() : 0u, WallClockNow()};
}

// Id 0 means the spell had no game when its state was reset. Ids from the counter start at 1, so
// the first call with a game fills it in and later calls keep it. The creation time is not
// renewed.
const SSpellRef& CSpell::StampedRef() {
    if (m_selfRef.id == 0)
        if (CGameContext* game = Game())
            m_selfRef.id = game->NextSpellRefId();
    return m_selfRef;
}

std::string SpellRefText(const SSpellRef& ref) {
    // Eight upper-case hexadecimal digits (all a 32-bit id has), '!', the creation in decimal; without a
    // stream: every spell order writes one.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Filled from the last digit backwards: id 0x1A2B created at 5 becomes "00001A2B!5". Leading
    // zeros keep the '!' at position 8, where ReadSpellRef demands it.
    std::string text(8, '0');
    uint32_t id = ref.id;
    for (size_t i = 8; i-- > 0; id >>= 4)
        text[i] = kDigits[id & 15u];
    text += '!';
    text += std::to_string(ref.created);
    return text;
}

// Accepts the form SpellRefText writes and refuses lower-case digits, a missing number or trailing
// characters. The caller's ref is written only on success.
bool ReadSpellRef(const std::string& text, SSpellRef& ref) {
    const size_t bang = text.find('!');
    if (bang != 8 || bang + 1 >= text.size())
        return false;
    SSpellRef read;
    for (size_t i = 0; i < 8; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        read.id = read.id * 16 + static_cast<uint32_t>(digit);
    }
    size_t i = bang + 1;
    const bool negative = text[i] == '-';
    if (negative && ++i >= text.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        // Tested before multiplying: up to this limit, ten times the magnitude plus a digit of 9
        // still fits in 64 bits.
        if (text[i] < '0' || text[i] > '9' || magnitude > (UINT64_MAX - 9) / 10)
            return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    // Keeps the magnitude within the signed range, so neither the cast nor the negation below can
    // overflow.
    if (magnitude > static_cast<uint64_t>(INT64_MAX))
        return false;
    read.created = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    ref = read;
    return true;
}

void CSpell::CountSpellEvent_(int event) const {
    if (CGameContext* game = Game())
        game->CountSpellEvent(event);
}

void CSpell::Dispel() {
    DispelFromTarget();
}

void CSpell::ClearTarget() {
    m_square = nullptr;
    m_group = nullptr;
}

void CSpell::SetCost(const CSpellCost& cost) {
    m_cost = cost;
}

std::string CSpell::GetName() const {
    if (m_helperId != 0)
        return GetCardManager().GetCardName(GetNameId());
    if (GetNameId() != 0)
        return GetCardManager().GetCardField(GetNameId(), kCardTextHelperName);
    return {};
}

// Falls back from the spell's name to its terrain's name and then to its id, as in "<1000>", so
// only a null spell gives an empty text.
std::string SpellLogName(const CSpell* spell) {
    if (!spell)
        return {};
    if (std::string name = spell->GetName(); !name.empty())
        return name;
    if (const int terrain = spell->GetTerrain(); terrain >= kTerrainPlains && terrain <= kTerrainBarren)
        return GetTerrainName(terrain);
    return "<" + std::to_string(spell->GetId()) + ">";
}

void CSpell::CopyCostFrom(CSpell* other) {
    if (other)
        SetCost(other->GetCost());
}

// Only spell type 4 has a label; value is written in both cases, so the caller need not preset it.
std::string CSpell::GetQuantityLabel(int& value) const {
    if (m_spellType == 4) {
        value = GetRemainingTurns();
        return "Remaining turns";
    }
    value = 0;
    return {};
}

bool CSpell::GetSquareArt(std::string&) const {
    return false;
}

bool CSpell::GetSquareOverlayArt(std::string&) const {
    return false;
}

void CSpell::SetCreature(YDCreature*) {}

// The base requirement, not the class's own CheckRequirement: a layer's check without a candidate must not
// refuse a cast that names one.
WalkAnswerName CSpell::CheckRequirementOn(CSpellTarget*) {
    return CSpell::CheckRequirement();
}

WalkAnswerName CSpell::CheckRequirement() {
    // Only target type 64 with a square set is tested: the square must hold a structure. Without
    // entity links the check is reported and the cast is not refused.
    if (m_targetType == 64 && m_square) {
        const IEntityLinks* links = EntityLinks();
        if (!KS_CHECK(links != nullptr))
            return kWalkNeutral;
        return links->HasStructure(*m_square) ? kWalkNeutral : kWalkRefuse;
    }
    return kWalkNeutral;
}

CDIB* CSpell::GetArt(int, int) {
    return nullptr;
}

BSubscriber* CSpell::CreateSubscriber() {
    IKSUI* ui = UI();
    return ui ? ui->CreateSubscriber(this, 0) : nullptr;
}

// True only when this call gave the number. A spell that has one keeps it, so repeated calls do
// not use up numbers.
bool CSpell::EnsureInstanceIndex() {
    if (GetIndex() != 0)
        return false;
    CGameContext* game = Game();
    if (!KS_CHECK(game != nullptr))
        return false;
    TInstanceIndex::SetIndex(game->NextSpellNumber());
    return true;
}

std::string CSpell::GetArtFileName() const {
    return std::to_string(GetArtId()) + ".bm_";
}

// The static-costs option wins, then the spell's own cost, then the card's. A cost of house 0
// counts as not set, so SetCost with such a cost leaves the card's cost in force.
const CSpellCost& CSpell::GetBaseCost() const {
    const CGameContext* game = Game();
    PT::INinjaManager* options = game ? game->Options() : GetNinjaManager();
    if (options && options->HasOptions(kOptStaticCosts))
        return FreeCost();
    if (m_cost.GetHouse() != 0)
        return m_cost;
    return GetCardManager().GetSpellCost(GetId());
}

// False means the cost was left untouched: the spell is not in a hand, has no game, or an
// alteration is already running.
bool CSpell::ApplyCostAlterations(CSpellCost* cost) {
    if (!IsInHand())
        return false;
    CGameContext* game = Game();
    if (!KS_CHECK(game != nullptr) || !KS_CHECK(!game->IsAlteringCosts()))
        return false;
    // The flag belongs to the game, not the spell: a hook that asks for the current cost of any
    // spell in hand meanwhile gets its unaltered cost, and the check is reported, instead of
    // recursing.
    game->SetAlteringCosts(true);
    AlterOwnCost(cost);
    if (CPlayer* controller = m_controller; controller && KS_CHECK(game->EntityLinks() != nullptr)) {
        const IEntityLinks& links = *game->EntityLinks();
        links.RaiseCostEvent(*controller, this, cost);
        if (IKSKernel* kernel = Kernel()) {
            const int index = kernel->GetPlayerIndex(controller);
            // Only players 0 and 1 have an opponent, and 1 - index turns one into the other; for
            // any other index just the controller's spells are asked.
            if (index == 0 || index == 1)
                if (CPlayer* opponent = kernel->GetPlayer(1 - index))
                    links.RaiseCostEvent(*opponent, this, cost);
        }
    }
    // Every path after the flag was set must arrive here; a return in between would block all
    // later cost alterations of this game.
    game->SetAlteringCosts(false);
    return true;
}

CSpellCost CSpell::GetCurrentCost() {
    CSpellCost cost = GetBaseCost();
    ApplyCostAlterations(&cost);
    // Applied once after all alterations, so the hooks work on the unlimited amounts.
    cost.RaiseTo(0);
    return cost;
}

// A base cost without a house, such as the free one, falls back to the house of the card that
// gives the name.
int CSpell::GetHouse() const {
    const int house = GetBaseCost().GetHouse();
    if (house == 0 && m_nameId != 0)
        return GetCardManager().GetSpellCost(m_nameId).GetHouse();
    return house;
}

int CSpell::GetHouseMask() const {
    return HouseToMask(GetHouse());
}

// Returns the target the spell was taken from, or null when it had none or was dispelled before,
// so the caller runs the target's hooks at most once.
CSpellTarget* CSpell::DetachFromTarget() {
    if (IsDispelled())
        return nullptr;
    TCountedRef<CSpell> keep(this);
    // Set before anything is called, so that a call coming back here during the removal returns at
    // once.
    m_state = kSpellDispelled;
    RemoveFromController(this);
    CSpellTarget* target = AttachedTarget(this);
    if (!target)
        return nullptr;
    target->MarkSpellRemoved(this);
    if (IKSUI* ui = UI())
        ui->RemoveSpellFromPane(target, this);
    return target;
}

void CSpell::DispelFromTarget() {
    // The reference held inside DetachFromTarget ends when that returns, and the spell may have
    // left its last list by then. This one keeps it alive for DispelAll.
    TCountedRef<CSpell> keep(this);
    if (CSpellTarget* target = DetachFromTarget())
        target->DispelAll(this);
}

void CSpell::CopyIdentityFrom(CSpell* other) {
    // A spell of target type 32 keeps its own cost, art and name.
    if (!other || other == this || m_targetType == 32)
        return;
    CopyCostFrom(other);
    m_artId = other->GetArtId();
    m_nameId = other->GetNameId();
}

void CSpell::SetPublished(bool published) {
    if (published == m_published)
        return;
    m_published = published;
    if (BSubscriber* subscriber = GetSubscriber())
        subscriber->Refresh(0);
    // Cleared after the refresh, so the subscriber can still read the square and group the spell
    // had. An unchanged flag returns above and leaves the target alone.
    if (!published)
        ClearTarget();
}

void CSpell::PlayCardSound() {
    // Silent until the program has installed a player.
    if (CardSoundPlayer player = GetCardSoundPlayer())
        player(GetSpellId());
}
