/*
 * Runs a structure on a square: it counts down to new novices, lets them be trained as recruits,
 * yields mana and changes hands. Spells take part through events raised on the square; a result
 * below 5 from the events that ask for consent refuses the step, while the ALTER events change a
 * copy of a stored value. Orders from the other client are validated before they reach the same
 * training code as the rest. Training also updates the owner's train orders and has the group's
 * potents checked again, through a function installed at the end. Without a square the events are
 * skipped and the stored values hold.
 */
#include "kestrane/entities/recruit_factory.h"

#include <algorithm>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/mana_choice.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/potent_check.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The first novice place of the lower and of the upper row in the game window, and the step between
// places.
const CPoint kLowerRow(577, 459);
const CPoint kUpperRow(577, 395);
constexpr int kNoviceStep = 54;

// True for exactly one bit inside the mask. 4 passes, as 4 & 3 is 0; 6 fails, as 6 & 5 is 4; zero
// and negative values fail at the first test.
bool IsSingleBit(int value, int mask) {
    return value > 0 && (value & mask) == value && (value & (value - 1)) == 0;
}

} // namespace

// Makes a structure that stands nowhere yet; ReadFactoryRecord_ can then fill in its square,
// period and countdown.
CRecruitFactory::CRecruitFactory() : CRecruitFactory(nullptr, 4, 0, 0) {}

// The first countdown is one longer than the period. With a period of 4 and no spell or limit
// altering it, the first novice comes on the fifth tick and later ones every fourth.
CRecruitFactory::CRecruitFactory(CSquare* square, int period, int paneArt, int tileArt)
    : m_square(square), m_novicePeriod(period), m_noviceUntil(period + 1), m_paneArt(paneArt),
      m_tileArt(tileArt) {}

CRecruitFactory::~CRecruitFactory() = default;

// --- the pane ---

bool CRecruitFactory::Show() {
    m_shown = true;
    // The pane counts as shown for any viewer; the answer only tells whether the viewer owns the
    // structure.
    return IsLocalOwner_();
}

void CRecruitFactory::Hide() {
    m_shown = false;
}

// Does nothing here. OrderTraining calls it with 1 after a recruit was made and with -1 after one
// was taken back, in both cases before the potents are checked.
void CRecruitFactory::OnRecruitCommand(int) {}

SPaneStrip CRecruitFactory::GetPaneArt(int) const {
    return {};
}

// Also false when the square, the kernel or the owner is missing, so callers need no checks of
// their own.
bool CRecruitFactory::IsLocalOwner_() const {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    return kernel && m_owner && kernel->IsLocalPlayer(m_owner);
}

void CRecruitFactory::RefreshPane_() const {
    if (IKSUI* ui = m_square ? m_square->UI() : nullptr)
        ui->RefreshStructurePane(const_cast<CRecruitFactory*>(this));
}

// The owner sees its novices at any time; the other player sees them only outside the spell phase.
bool CRecruitFactory::ShowsNovices() const {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    return IsLocalOwner_() || (kernel && !kernel->IsSpellPhase());
}

// Four places to a row. Index 5 is in the upper row, column 1: x = 577 + 54 = 631 and y = 395,
// before the tile offset is added.
CPoint CRecruitFactory::GetNovicePlace(int index) const {
    const CPoint row = index < 4 ? kLowerRow : kUpperRow;
    const CPoint offset = GetTileOffset();
    return CPoint(row.x + offset.x + (index % 4) * kNoviceStep, row.y + offset.y);
}

// The picture for a structure with free novices must directly follow its plain one in the art
// table. Only the local owner gets it, so the map does not tell the opponent that novices are
// waiting.
int CRecruitFactory::GetTileArtIndex() const {
    return CountFreeNovices() > 0 && IsLocalOwner_() ? m_tileArt + 1 : m_tileArt;
}

void CRecruitFactory::RefreshIfLocal() {
    if (IsLocalOwner_() && m_square)
        m_square->RedrawStructureArea();
}

// --- owner and mana ---

void CRecruitFactory::SetOwner(CPlayer* owner, bool ask) {
    // Setting the same owner again must not cost it its novices or restart the countdown.
    if (owner == m_owner)
        return;
    // Done while m_owner is still the old owner, so that RefreshIfLocal redraws the square for the
    // player who loses it.
    ClearNovices();
    if (m_owner) {
        if (m_square)
            m_owner->RemoveSquare(m_square);
        // The claims balance: when a structure passes from red to blue, red gets -1 here and blue
        // +1 below.
        m_owner->AddEdgeClaim(-1);
    }
    // The spells hear of the change between the two owners: the old one has given up the square,
    // but m_owner still names it.
    if (m_square) {
        if (CGroup* group = m_square->GetGroup())
            group->RaiseEvent(ON_STRUCTURE_CAPTURE);
        m_square->RaiseEvent(ON_STRUCTURE_CHANGE_OWNER);
    }
    // Must come before the mana choice, because ChooseManaKind gives the chosen mana to m_owner.
    m_owner = owner;
    if (ask && owner && m_square) {
        // Nobody is asked here: the new owner's choice comes with its next orders, and until then the
        // structure keeps its kind on both clients.
        const SManaChoice choice = ::ChooseManaKind(m_square, 1, {}, {owner, 0}, nullptr);
        // No player or a kind of 0 means that nothing was chosen, and the structure keeps its
        // kind.
        if (choice.player && choice.kind != 0)
            ChooseManaKind(choice.kind);
    }
    if (owner) {
        if (m_square)
            owner->AddSquare(m_square);
        owner->AddEdgeClaim(1);
    }
    // The new owner waits a full period. This follows AddSquare, so spells that alter the period
    // are asked with the new owner in place.
    ResetNoviceUntil();
    UpdateArt();
    RefreshPane_();
}

void CRecruitFactory::ChooseManaKind(int kind) {
    SetManaKind(kind);
    // The owner chose: the one of the kind it gains at once is its own, on whichever client applies it.
    if (m_owner) {
        GiveChosenMana(m_owner, kind, m_square);
        return;
    }
    if (IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr)
        kernel->ChooseMana(kind, m_square);
}

// A kind other than -1 replaces the basic mana with one of that kind, and amounts added by
// AddBasicMana are lost. With -1 the basic mana stays as it is.
void CRecruitFactory::SetManaKind(int kind) {
    m_manaKind = kind;
    if (kind != -1) {
        m_basicMana.Clear();
        m_basicMana.AddCost(kind, 1);
    }
}

// The plain structure trains no mana and refuses every request.
bool CRecruitFactory::TrainMana(CNovice*, int, int, int) {
    return false;
}

void CRecruitFactory::GetBasicMana(CSpellCost& out) {
    // The spells alter the caller's copy; m_basicMana stays untouched, so an alteration ends with
    // the spell that makes it.
    out = m_basicMana;
    if (m_square)
        m_square->RaiseEventWithCost(ALTER_BASIC_STRUCTURE_MANA, &out);
}

int CRecruitFactory::GetManaProduction(int manaKind) {
    // A result below 5 stops the whole production of this kind, before the basic mana is even
    // asked for.
    if (m_square && m_square->RaiseEventWithStructure(ON_STRUCTURE_CREATE_MANA, this) < 5)
        return 0;
    CSpellCost basic;
    GetBasicMana(basic);
    return basic.GetCost(manaKind);
}

// Unlike the event in GetBasicMana this changes the stored mana, and it lasts until SetManaKind
// sets another kind.
void CRecruitFactory::AddBasicMana(int manaKind, int amount) {
    m_basicMana.AddCost(manaKind, amount);
}

// --- novices ---

int CRecruitFactory::GetNovicePeriod() {
    int period = m_novicePeriod;
    if (m_square)
        m_square->RaiseEventWithValue(ALTER_NOVICE_PERIOD, &period);
    // At least 1: a period of 4 shortened by 6 gives 1, not -2.
    return std::max(period, 1);
}

// Gives the countdown as the spells alter it, kept within its limits; the stored value does not
// change. The context is handed on to the spells, and the tick passes -1.
int CRecruitFactory::GetNoviceUntil(int context) {
    int until = m_noviceUntil;
    if (m_square)
        m_square->RaiseEventWithValueNumber(ALTER_NOVICE_UNTIL, &until, context);
    return std::clamp(until, kMinNoviceUntil, kMaxNoviceUntil);
}

// The stored countdown drops by one, but the answer is the altered value less one. With 3 stored
// and a spell that takes off 2, 1 is seen and 0 returned, so the novice is due now while 2 is
// stored. The spell's effect is thus applied afresh each time and never adds up.
int CRecruitFactory::DecrementNoviceUntil() {
    const int seen = GetNoviceUntil(-1);
    --m_noviceUntil;
    return seen - 1;
}

void CRecruitFactory::ResetNoviceUntil() {
    m_noviceUntil = GetNovicePeriod();
}

void CRecruitFactory::OnTurn(int phase) {
    // The other phases must not tick, or the countdown would run more than once a turn.
    if (phase == 1)
        NoviceTick();
}

void CRecruitFactory::NoviceTick() {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    // A neutral structure's countdown stands still.
    if (kernel && m_owner == kernel->GetNeutralPlayer())
        return;
    if (DecrementNoviceUntil() > 0)
        return;
    int quantity = 1;
    if (m_square)
        m_square->RaiseEventWithValue(ALTER_NOVICE_QUANTITY, &quantity);
    // Spells can bring the quantity to 0 or less: no novice comes then, but the countdown below
    // still starts over.
    if (quantity > 0)
        AddNovices(quantity, 0, true);
    ResetNoviceUntil();
}

// Adds up to count novices, stopping at kMaxNovices. A nation of 0 means the owner's, which spells
// may alter; once it is non-zero it holds for the rest of the batch.
void CRecruitFactory::AddNovices(int count, int nation, bool redraw) {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    const bool neutral = !m_owner || (kernel && m_owner == kernel->GetNeutralPlayer());
    bool added = false;
    for (; count > 0; --count) {
        if (m_noviceCount >= kMaxNovices)
            break;
        if (nation == 0) {
            nation = m_owner ? m_owner->GetNation() : 0;
            if (m_square)
                m_square->RaiseEventWithValue(ALTER_NOVICE_NATION, &nation);
        }
        // One refusal ends the batch, not just this novice; those added before it stay, so the
        // pane still has to be refreshed.
        if (m_square && m_square->RaiseEvent(ON_STRUCTURE_ADD_NOVICE) < 5) {
            if (added)
                RefreshPane_();
            return;
        }
        // For a neutral or missing owner the events are raised all the same, but no novice is
        // kept.
        if (!neutral) {
            m_novices.push_back(std::make_unique<CNovice>(nation));
            ++m_noviceCount;
            added = true;
        }
    }
    if (added)
        RefreshPane_();
    if (redraw)
        RefreshIfLocal();
}

void CRecruitFactory::ClearNovices() {
    // The list owns the novices, so a pointer got from GetNoviceAt or GetNoviceFor is dead after
    // this.
    m_novices.clear();
    m_noviceCount = 0;
    RefreshPane_();
    RefreshIfLocal();
}

int CRecruitFactory::CountFreeNovices() const {
    return static_cast<int>(
        std::count_if(m_novices.begin(), m_novices.end(), [](const auto& n) { return !n->IsBusy(); }));
}

// The index is the position in the list, by which orders name a novice. It shifts when an earlier
// novice is erased, so it must not be kept across CommitTrainees.
int CRecruitFactory::IndexOfNovice(const CNovice* novice) const {
    if (!novice)
        return -1;
    for (size_t i = 0; i < m_novices.size(); ++i)
        if (m_novices[i].get() == novice)
            return static_cast<int>(i);
    return -1;
}

CNovice* CRecruitFactory::GetNoviceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_novices.size()))
        return nullptr;
    return m_novices[static_cast<size_t>(index)].get();
}

// Finds the novice for an order. A given index is taken as it is, with its nation unchanged; -1
// asks for a free novice, which may be converted to the nation.
CNovice* CRecruitFactory::GetNoviceFor(int index, int nation) {
    if (!KS_CHECK(!m_novices.empty()))
        return nullptr;
    if (index != -1)
        return GetNoviceAt(index);
    // A free novice of the right nation goes first, so that none is converted while a match is
    // waiting.
    for (const auto& novice : m_novices)
        if (!novice->IsBusy() && novice->GetNation() == nation)
            return novice.get();
    for (const auto& novice : m_novices)
        if (!novice->IsBusy()) {
            Log(kLogInfo) << "GNA(): " << GetHouseRaceName(novice->GetNation()) << " to "
                          << GetHouseRaceName(nation) << "." << std::endl;
            novice->SetNation(nation);
            return novice.get();
        }
    KS_FAIL("no free novice");
    return nullptr;
}

void CRecruitFactory::RemoveNovice(CNovice* novice) {
    const auto it = std::find_if(m_novices.begin(), m_novices.end(),
                                 [novice](const auto& n) { return n.get() == novice; });
    if (it != m_novices.end())
        m_novices.erase(it);
}

// Deletes the novices that were trained and so makes their training final; after this they can no
// longer be found to take it back.
void CRecruitFactory::CommitTrainees() {
    bool removed = false;
    for (;;) {
        // The search starts again after each erase, because erasing invalidates the iterator.
        const auto it =
            std::find_if(m_novices.begin(), m_novices.end(), [](const auto& n) { return n->IsBusy(); });
        if (it == m_novices.end())
            break;
        m_novices.erase(it);
        // AddNovices measures its limit by this count, so it must fall with the list to open the
        // place again.
        --m_noviceCount;
        removed = true;
    }
    if (removed)
        RefreshPane_();
}

// --- orders of the other client ---

bool CRecruitFactory::IsValidTrainingOrder(int index, int nation, int delta, int value, bool mana,
                                           std::string* reason) const {
    // The reason is optional: a caller that wants only the answer passes null.
    auto refuse = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // -1 is valid here and means any free novice.
    if (index < -1 || index >= static_cast<int>(m_novices.size()))
        return refuse("no novice #" + std::to_string(index));
    if (!IsSingleBit(nation, kAllHousesMask))
        return refuse("no nation " + std::to_string(nation));
    if (delta != 1 && delta != -1)
        return refuse("delta " + std::to_string(delta));
    // Mana training names exactly one kind; recruit training names class 1 or 2.
    if (mana ? !IsSingleBit(value, kAnyMana) : value != 1 && value != 2)
        return refuse(std::string(mana ? "mana kind " : "recruit class ") + std::to_string(value));
    const CNovice* novice = nullptr;
    if (index >= 0) {
        novice = GetNoviceAt(index);
    } else {
        // This only proves that a free novice exists. GetNoviceFor makes the real choice and may
        // take another one, of the right nation.
        for (const auto& n : m_novices)
            if (!n->IsBusy()) {
                novice = n.get();
                break;
            }
    }
    if (!novice)
        return refuse("no free novice");
    if (delta > 0 && novice->IsBusy())
        return refuse("novice #" + std::to_string(index) + " is trained already");
    // Taking mana back must name the kind that was ordered; for a recruit it is enough that there
    // is one, and its class is not compared.
    if (delta < 0 && (mana ? novice->GetManaOrder() != value : novice->GetRecruit() == nullptr))
        return refuse("novice #" + std::to_string(index) + " has no such training");
    return true;
}

bool CRecruitFactory::OrderManaTrainingAt(int index, int nation, int delta, int kind) {
    std::string reason;
    // The order comes from the other client, so a bad one is logged and dropped. The check also
    // comes first because GetNoviceFor asserts when there are no novices.
    if (!IsValidTrainingOrder(index, nation, delta, kind, true, &reason)) {
        Log(kLogFailure) << "CRF::OMTA(): invalid training order at " << TargetText(m_square) << ": "
                         << reason << std::endl;
        return false;
    }
    return TrainMana(GetNoviceFor(index, nation), nation, delta, kind);
}

// Trains the novice (delta 1) or takes its recruit back (delta -1). Returns the recruit made or
// taken back, or null when nothing was done.
YDCreature* CRecruitFactory::OrderTraining(CNovice* novice, int nation, int delta, int recruitClass) {
    if (!KS_CHECK(novice != nullptr && m_square != nullptr))
        return nullptr;
    CGroup* group = m_square->GetGroup();
    // A square without a group always takes the recruit; a group needs room and its spells' consent.
    if (delta > 0 && group && !(group->HasRoom() && group->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP) > 4))
        return nullptr;
    if (delta != 1 && delta != -1) {
        KS_FAIL("a training delta other than 1 or -1");
        return nullptr;
    }
    std::ostringstream body;
    body << GetHouseRaceName(nation) << " #" << static_cast<uint32_t>(IndexOfNovice(novice)) << " @";
    WritePosition(body, m_square->GetPos());
    body << " as " << delta << " " << recruitClass;
    // Written before the recruit is created, so the journal shows the order even if the creation
    // fails.
    WriteJournalLine("TRRE", body.str());
    CGameContext* game = m_square->Game();
    if (delta == 1) {
        YDCreature* recruit =
            game ? CreateRecruit(*game, m_owner, m_square, recruitClass, nation, nullptr, -1) : nullptr;
        // Set even when null, so that a failed creation leaves the novice without a recruit.
        novice->SetRecruit(recruit);
        if (!recruit)
            return nullptr;
        if (m_owner)
            m_owner->AddTrainOrder(recruit);
        OnRecruitCommand(1);
        // The group is asked for again, since the pointer read above is null if the square had no
        // group then. The check must see the group with the new recruit.
        TakeBackInvalidPotents(m_square->GetGroup());
        RefreshPane_();
        return recruit;
    }
    YDCreature* recruit = novice->GetRecruit();
    if (!KS_CHECK(recruit != nullptr))
        return nullptr;
    // The recruit leaves play before the potents are checked, so that they are judged against the
    // group without it.
    recruit->Uncreate();
    if (m_owner)
        m_owner->RemoveTrainOrder(recruit);
    OnRecruitCommand(-1);
    TakeBackInvalidPotents(m_square->GetGroup());
    // Frees the novice for another order; the local pointer still serves as the return value.
    novice->SetRecruit(nullptr);
    RefreshPane_();
    return recruit;
}

YDCreature* CRecruitFactory::OrderTrainingAt(int index, int nation, int delta, int recruitClass) {
    std::string reason;
    if (!IsValidTrainingOrder(index, nation, delta, recruitClass, false, &reason)) {
        Log(kLogFailure) << "CRF::OTA(): invalid training order at " << TargetText(m_square) << ": " << reason
                         << std::endl;
        return nullptr;
    }
    return OrderTraining(GetNoviceFor(index, nation), nation, delta, recruitClass);
}

// --- the archive ---

void CRecruitFactory::Serialize(plat::Archive& ar) {
    if (!KS_CHECK(ar.IsLoading()))
        throw plat::ArchiveError("archive: structures are written by the board tools only");
    ReadFactoryRecord_(ar);
}

// Reads one structure in the fixed order of its record. Values that are not used are still read,
// or all that follows would be read from the wrong place. Bad data throws; an unknown tile picture
// is only logged.
void CRecruitFactory::ReadFactoryRecord_(plat::Archive& ar) {
    CGameContext& game = SGameArchiveContext::Of(ar).Game();
    IKSKernel* kernel = game.Kernel();
    const int32_t x = ar.ReadInt32();
    const int32_t y = ar.ReadInt32();
    // A missing kernel also ends in the error below, so the kernel can be used unchecked further
    // down.
    CSquare* square = kernel ? kernel->GetSquareAt(CPoint(x, y), true) : nullptr;
    if (!square)
        throw plat::ArchiveBadDataError("archive: a structure stands on cell (" + std::to_string(x) + ", " +
                                        std::to_string(y) + "), which is no square");
    m_square = square;
    if (const std::string tile = ar.ReadString(); !tile.empty()) {
        m_tileArt = FindStructureTileArt(tile);
        if (m_tileArt == 0)
            Log(kLogFailure) << "archive: unknown structure picture \"" << tile << "\" at "
                             << TargetText(square) << std::endl;
    }
    ar.ReadString();
    if (const std::string pane = ar.ReadString(); !pane.empty())
        m_paneArt = FindStructurePaneArt(pane);
    m_novicePeriod = ar.ReadInt32();
    m_noviceUntil = ar.ReadInt32();
    const bool owned = ar.ReadInt32() != 0;
    const bool red = ar.ReadInt32() != 0;
    const int32_t novices = ar.ReadInt32();
    // Checked before use: a count out of range means a damaged record.
    if (novices < 0 || novices > kMaxNovices)
        throw plat::ArchiveBadDataError("archive: " + std::to_string(novices) + " novices in a structure");
    const int32_t manaKind = ar.ReadInt32();
    // Besides a single kind, 0 and -1 are accepted, the values that name no kind.
    if (manaKind != 0 && manaKind != -1 && !IsSingleBit(manaKind, kAnyMana))
        throw plat::ArchiveBadDataError("archive: structure mana kind " + std::to_string(manaKind));
    CSpellCost basic;
    basic.Serialize(ar);
    // The pane's own record: its art, state, rectangle and visible part (the pane opens anew).
    const std::string paneArtPath = ar.ReadString();
    for (int i = 0; i < 7; ++i)
        ar.ReadInt32();

    // The two flags give the player: not owned is 2, owned and red is 0, owned and not red is 1.
    CPlayer* owner = kernel->GetPlayer(!owned ? 2 : red ? 0 : 1);
    if (!owner)
        throw plat::ArchiveBadDataError("archive: a structure's owner is missing");
    // Set directly and not through SetOwner, which would raise the capture events, move the edge
    // claims and overwrite the countdown just read.
    m_owner = owner;
    owner->AddSquare(square);
    // SetManaKind would replace the stored basic mana with one of the kind, so both fields are set
    // by hand.
    m_manaKind = manaKind;
    m_basicMana = basic;
    if (!paneArtPath.empty())
        m_paneArtPath = paneArtPath;
    // Needs the square and the owner set above: the nation of 0 is taken from the owner, and for
    // the neutral player no novice is kept.
    AddNovices(novices, 0, false);
}

namespace {

GroupPotentCheck g_potentCheck = nullptr; // code, installed with the game's spells

} // namespace

void SetGroupPotentCheck(GroupPotentCheck check) {
    g_potentCheck = check;
}

GroupPotentCheck GetGroupPotentCheck() {
    return g_potentCheck;
}

// A null group or no installed check counts as nothing taken back, so OrderTraining can pass the
// square's group unchecked.
int TakeBackInvalidPotents(CGroup* group) {
    return group && g_potentCheck ? g_potentCheck(group) : 0;
}
