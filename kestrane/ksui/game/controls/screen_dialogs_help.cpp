// The dialogs' help popups: a minion's help from its tile, a spell's card from the hand or the spell
// list, and the terms of the game's challenge from the menu.
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/screen_dialogs.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"

void CScreenDialogs::ShowMinionHelp(YDCreature* minion) {
    if (!minion || !m_screen.IsCreated())
        return;
    m_popups.ClosePopups(1);
    m_closedMinionHelps.clear();
    auto help = std::make_unique<CMinionHelp>(minion, this, &m_screen);
    if (!help->IsCreated())
        return;
    m_popups.Open(EPopup::MinionHelp, help.get());
    m_minionHelp = std::move(help);
}

void CScreenDialogs::ShowMinionHelpById(int kindId) {
    if (!m_screen.IsCreated())
        return;
    m_popups.ClosePopups(1);
    m_closedMinionHelps.clear();
    auto help = std::make_unique<CMinionHelp>(kindId, this, &m_screen);
    if (!help->IsCreated())
        return;
    m_popups.Open(EPopup::MinionHelp, help.get());
    m_minionHelp = std::move(help);
}

void CScreenDialogs::ShowSpellHelp(CSpell* spell) {
    if (!spell || !m_screen.IsCreated())
        return;
    m_popups.ClosePopups(1);
    m_closedSpellHelps.clear();
    CPoint origin = BoardViewRect().CenterPoint();
    m_screen.ClientToScreen(origin);
    // While the choose-minion dialog runs, popups belong to it.
    plat::Window* parent = m_chooseDialog ? static_cast<plat::Window*>(m_chooseDialog) : &m_screen;
    auto help = std::make_unique<CSpellHelp>(spell, kSpellPopupMode, this, origin, parent);
    if (!help->IsCreated())
        return;
    m_popups.Open(EPopup::SpellHelp, help.get());
    m_spellHelp = std::move(help);
}

void CScreenDialogs::ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) {
    if (!spell || !m_screen.IsCreated())
        return;
    // No battle step may run under the card; the pause is the screen's own, so the kernel's count of
    // battle steps stays that of a game without cards.
    const bool battleTimer = m_screen.Board().Battle().TimerRunning();
    m_screen.Board().Battle().SetTimerRunning(false);
    m_popups.CloseAllPopups();
    m_closedSpellHelps.clear();
    CSpellTarget* object = target;
    if (!object)
        object = GetSpellSquare(spell);
    CPoint origin = PopupPointOf_(object);
    m_screen.ClientToScreen(origin);
    CSpellHelp card(spell, mode, this, origin, &m_screen);
    m_spellCard = &card;
    m_popups.RunModal(EPopup::SpellHelp, &card, "CMD::SMZ()",
                      [&card] { return static_cast<int>(card.DoModal()); });
    m_spellCard = nullptr;
    if (battleTimer)
        m_screen.Board().Battle().SetTimerRunning(true);
    if (m_screen.IsCreated() && m_screen.IsIconic())
        m_screen.ShowWindow(plat::SW_RESTORE);
}

void CScreenDialogs::ShowPonderDialog() {
    // A game without a challenge (against the computer, a tutorial) has no terms to show.
    if (!m_ponderRunner)
        return;
    m_popups.CloseAllPopups();
    SPonderRun run;
    m_ponderRun = &run;
    m_popups.RunModal(EPopup::Ponder, &run, "CMD::imdPo", [this, &run] { return m_ponderRunner(run); });
    m_ponderRun = nullptr;
}

void CScreenDialogs::DestroyHelpPopup_(EPopup kind, void* popup) {
    switch (kind) {
    case EPopup::MinionHelp:
        if (m_minionHelp && m_minionHelp.get() == popup) {
            m_minionHelp->DestroyWindow();
            m_closedMinionHelps.push_back(std::move(m_minionHelp));
        }
        break;
    case EPopup::SpellHelp:
        // The board's card ends its own run once it has shrunk away.
        if (m_spellCard && m_spellCard == popup)
            m_spellCard->Close();
        else if (m_spellHelp && m_spellHelp.get() == popup) {
            m_spellHelp->Close();
            m_closedSpellHelps.push_back(std::move(m_spellHelp));
        }
        break;
    case EPopup::Ponder:
        if (m_ponderRun && m_ponderRun == popup && m_ponderRun->end)
            m_ponderRun->end(1);
        break;
    default:
        break;
    }
}
