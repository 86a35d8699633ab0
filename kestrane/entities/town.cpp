/*
 * Plays a town's turn, its change of owner and the mana figures of its pane, and makes a card
 * dropped on the whirlpool the discard choice. On a turn the capture is tried first, and its
 * outcome decides which phase the recruit factory's own step receives. Production is worked out
 * kind by kind and kept in m_manaDisplay from a successful Show until Hide; a recruit command
 * compares the fresh figures with that record. The whirlpool passes both the question and the drop
 * on to its host.
 */
#include "kestrane/entities/town.h"

#include <ostream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/selements/mana.h"

CTown::CTown() : CRecruitFactory(nullptr, kNovicePeriod, kTownPaneImage, kNeutralTownTileImage) {
    Init_();
}

CTown::CTown(CSquare* square, CPlayer* owner, int paneArt, int tileArt)
    : CRecruitFactory(square, kNovicePeriod, paneArt == 0 ? kTownPaneImage : paneArt,
                      tileArt == 0 ? kNeutralTownTileImage : tileArt) {
    Init_();
    SetOwner(owner, true);
}

CTown::~CTown() = default;

void CTown::Init_() {
    m_manaDisplay.reset();
    SetPaneArtPath_("sidebars\\towns\\TownBar.bm_");
}

bool CTown::IsSpecial() const {
    return m_square && m_square->FindSpell(kColonyHelper) != nullptr;
}

void CTown::UpdateArt() {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    // Index 2 serves for no owner, no kernel and an index outside 0 to 2. The owners' pictures lie
    // two apart, so index 1 takes the base image plus 2 and index 2 the base plus 4.
    int ownerIndex = kernel && m_owner ? kernel->GetPlayerIndex(m_owner) : 2;
    if (ownerIndex < 0 || ownerIndex > 2)
        ownerIndex = 2;
    const bool colony = IsSpecial();
    SetTileArt_((colony ? kColonyTileImage : kTownTileImage) + 2 * ownerIndex);
    SetPaneArt_(colony ? kColonyPaneImage : kTownPaneImage);
}

bool CTown::TryCapture(int phase) {
    if (phase == 0 || !m_square || !m_square->HasStructure())
        return false;
    CGroup* group = m_square->GetGroup();
    if (!group)
        return false;
    CPlayer* controller = group->GetController();
    if (controller == m_owner)
        return false;
    SetOwner(controller, true);
    m_square->Repaint(0);
    return true;
}

void CTown::OnTurn(int phase) {
    // The argument is evaluated first, so the owner has already changed when the base class runs;
    // a town just taken passes on phase 0 whatever phase came in.
    CRecruitFactory::OnTurn(TryCapture(phase) ? 0 : phase);
}

void CTown::SetOwner(CPlayer* owner, bool ask) {
    CRecruitFactory::SetOwner(owner, ask);
    if (IsLocalOwner_())
        if (IKSUI* ui = m_square->UI())
            ui->UiUpdateWindow();
}

void CTown::ComputeManaDisplay(CSpellCost& out) {
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1) {
        int value = GetManaProduction(kind);
        // The event is given the address of value, so what a spell writes there is what AddCost
        // receives; without a square the plain production counts.
        if (m_square) {
            SPliPnEvent event(ALTER_MANA, m_owner, &value, kind);
            m_square->DeliverToSpells(&event);
        }
        out.AddCost(kind, value);
    }
}

bool CTown::Show() {
    if (!CRecruitFactory::Show())
        return false;
    // The record must exist before either draw call, because DrawManaDisplay returns at once on a
    // null one.
    m_manaDisplay = std::make_unique<CSpellCost>();
    CSpellCost production;
    ComputeManaDisplay(production);
    if (TownCostIsWide(production))
        RedrawManaDisplay(production);
    else
        DrawManaDisplay(production);
    return true;
}

void CTown::DrawManaDisplay(const CSpellCost& cost) {
    if (!KS_CHECK(m_manaDisplay != nullptr))
        return;
    *m_manaDisplay = cost;
    RefreshPane_();
}

void CTown::RedrawManaDisplay(const CSpellCost& cost) {
    DrawManaDisplay(cost);
    if (IKSUI* ui = m_square ? m_square->UI() : nullptr)
        ui->UiUpdateWindow();
}

void CTown::Hide() {
    CRecruitFactory::Hide();
    m_manaDisplay.reset();
}

void CTown::OnRecruitCommand(int delta) {
    CRecruitFactory::OnRecruitCommand(delta);
    if (!m_manaDisplay)
        return;
    CSpellCost now;
    ComputeManaDisplay(now);
    // The record still holds the figures last drawn, so an unchanged production causes no redraw.
    if (!now.Equals(*m_manaDisplay))
        RedrawManaDisplay(now);
}

// The x centres the strip by taking off half its width: in a pane 200 wide the colony's 54 start
// at 73 and the town's 43 at 79.
SPaneStrip CTown::GetPaneArt(int paneWidth) const {
    if (IsSpecial())
        return {CPoint(paneWidth / 2 - 27, 2), CPoint(5, 260), CSize(54, 20)};
    return {CPoint(paneWidth / 2 - 21, 2), CPoint(5, 240), CSize(43, 18)};
}

CPoint CTown::GetBannerSource() const {
    IKSKernel* kernel = m_square ? m_square->Kernel() : nullptr;
    if (kernel && m_owner == kernel->GetNeutralPlayer())
        return CPoint(0, 541);
    return CRecruitFactory::GetBannerSource();
}

SPaneStrip CTown::GetPaneRect() const {
    if (IsSpecial())
        return {CPoint(143, 52), CPoint(5, 440), CSize(72, 19)};
    return {CPoint(143, 52), CPoint(5, 420), CSize(53, 19)};
}

CPoint CTown::GetTileOffset() const {
    return IsLocalOwner_() ? CPoint(0, 42) : CPoint(0, 0);
}

bool CWhirlpool::AddSpell(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (m_host)
        m_host->SetDiscardCard(spell);
    spell->ClearTarget();
    return true;
}

void CWhirlpool::TryCast(CSpell* spell, SCastVerdict* out) {
    SCastVerdict local;
    SCastVerdict& verdict = out ? *out : local;
    // Without a host or a card CanDiscard is not asked: the code becomes Requirement and the text
    // stays as the caller left it.
    const bool allowed = m_host && spell && m_host->CanDiscard(spell, &verdict.text);
    verdict.code = allowed ? ECastVerdict::Allowed : ECastVerdict::Requirement;
}

std::ostream& CWhirlpool::Print(std::ostream& os) const {
    return os << "Whirlpool";
}
