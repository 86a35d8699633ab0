/*
 * Answers questions about players and passes requests about cards, speech, messages and the battle
 * timer on to the kernel and the user interface. Functions that take a player or a spell reach
 * these two through its game; the others are handed a kernel or a game context. The player a
 * spell's code means is worked out in steps: ChoosePlayer picks the reference player,
 * PlayerByFlagRelative settles controller and opponent, and PlayerByFlag the remaining codes.
 * Player indices run from 0 to 2, the last being the neutral player.
 */
#include "kestrane/services/player_services.h"

#include <algorithm>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/sides.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr int kNeutralIndex = 2;

// A null player gives a null kernel, so callers need a single test for both.
IKSKernel* KernelOf(const CPlayer* player) {
    return player ? player->Game().Kernel() : nullptr;
}

IKSUI* UIOf(const CPlayer* player) {
    return player ? player->Game().UI() : nullptr;
}

} // namespace

// A null player, or one for whom the kernel answers -1, gets the neutral index 2. IsNeutralPlayer
// asks the kernel directly instead, so a null player does not count as neutral there.
int PlayerIndexOf(const CPlayer* player) {
    IKSKernel* kernel = KernelOf(player);
    const int index = kernel ? kernel->GetPlayerIndex(player) : -1;
    return index == -1 ? kNeutralIndex : index;
}

CPlayer* PlayerByIndex(IKSKernel& kernel, int index) {
    return kernel.GetPlayer(index);
}

int OtherPlayerIndex(int index) {
    return OpposingWho(index);
}

CPlayer* LocalPlayer(IKSKernel& kernel) {
    return kernel.GetLocalPlayer();
}

bool IsLocalPlayer(const CPlayer* player) {
    IKSKernel* kernel = KernelOf(player);
    return kernel && player == kernel->GetLocalPlayer();
}

bool IsNeutralPlayer(const CPlayer* player) {
    IKSKernel* kernel = KernelOf(player);
    return kernel && kernel->GetPlayerIndex(player) == kNeutralIndex;
}

CPlayer* GetOpponent(const CPlayer* player) {
    IKSKernel* kernel = KernelOf(player);
    return kernel ? kernel->GetPlayer(OtherPlayerIndex(PlayerIndexOf(player))) : nullptr;
}

// One bit shared by the flags and the player's relation is enough; flags of 0 match nobody.
bool PlayerMatchesRelation(int flags, const CPlayer* player) {
    IKSKernel* kernel = KernelOf(player);
    return flags != 0 && kernel && (flags & kernel->GetPlayerRelation(player)) != 0;
}

bool SpellControllerMatchesRelation(int flags, const CSpell* spell) {
    return spell && PlayerMatchesRelation(flags, spell->GetController());
}

// The bits are tested in the order 1, 2, 4 and the first one set decides alone: flags 5 ask just
// for the local player. Flag 2 is a plain negation, so it accepts a null player too.
bool PlayerMatchesSide(int flags, const CPlayer* player) {
    if (flags & 1)
        return IsLocalPlayer(player);
    if (flags & 2)
        return !IsLocalPlayer(player);
    if (flags & 4)
        return IsNeutralPlayer(player);
    return false;
}

bool TargetControllerMatchesSide(int flags, const CSpell* spell) {
    return spell && PlayerMatchesSide(flags, GetTargetControllerOrOwn(spell));
}

CPlayer* PlayerByFlag(IKSKernel& kernel, int code) {
    switch (code) {
    // Code 0 means no player and passes silently, while an unknown code is reported.
    case 0:
        return nullptr;
    case kChooseNeutral:
        return kernel.GetPlayer(kNeutralIndex);
    case kChooseEdge:
        return kernel.GetPlayerByEdge(true);
    case kChooseNoEdge:
        return kernel.GetPlayerByEdge(false);
    default:
        KS_FAIL("unknown player choice code");
        return nullptr;
    }
}

CPlayer* PlayerByFlagRelative(int code, CPlayer* player) {
    // The caller has already chosen whose controller is meant, so the two controller codes give
    // the same answer here, and so do the two opponent codes.
    if (code == kChooseTargetController || code == kChooseController)
        return player;
    if (code == kChooseTargetOpponent || code == kChooseControllerOpponent)
        return GetOpponent(player);
    IKSKernel* kernel = KernelOf(player);
    return kernel ? PlayerByFlag(*kernel, code) : nullptr;
}

CPlayer* ChoosePlayer(int code, const CSpell* spell) {
    if (!spell)
        return nullptr;
    if (code == kChooseTargetController || code == kChooseTargetOpponent)
        return PlayerByFlagRelative(code, GetTargetControllerOrOwn(spell));
    return PlayerByFlagRelative(code, spell->GetController());
}

// For a neutral player tested against another reference, kMatchOpponent is false and kMatchOther
// true. kMatchSide, kMatchNeutral and kMatchAny do not look at the reference.
bool PlayerMatchesChoice(int code, const CPlayer* reference, const CPlayer* tested) {
    switch (code) {
    case kMatchSame:
        return tested == reference;
    case kMatchOpponent:
        return tested != reference && !IsNeutralPlayer(tested);
    case kMatchSide:
        return !IsNeutralPlayer(tested);
    case kMatchNeutral:
        return IsNeutralPlayer(tested);
    case kMatchOther:
        return tested != reference;
    case kMatchAny:
        return true;
    default:
        return false;
    }
}

bool SpellPlayerMatchesChoice(int code, const CSpell* spell) {
    return spell && PlayerMatchesChoice(code, spell->GetController(), GetTargetControllerOrOwn(spell));
}

void SpellAnnounce(CSpellTarget* speaker, const char* text, int audience, int flags) {
    // The && binds tighter than the ?:, so the interface is asked for only when there is both a
    // speaker and a text.
    if (IKSUI* ui = speaker && text ? speaker->UI() : nullptr)
        ui->ShowSpeech(speaker, text, audience, flags);
}

void SpellAnnounceString(CSpellTarget* speaker, const std::string& text, int audience, int flags) {
    SpellAnnounce(speaker, text.c_str(), audience, flags);
}

void SpellAnnounceString2(CSpellTarget* speaker, const std::string& text, int audience, int flags) {
    SpellAnnounce(speaker, text.c_str(), audience, flags);
}

void SpellAnnounceBySide(CSpell* speaker, const char* localText, const char* remoteText, int audience,
                         int flags) {
    IKSKernel* kernel = speaker ? speaker->Kernel() : nullptr;
    if (!kernel)
        return;
    // The choice depends on whether the speaker's controller is the local player; a null text
    // keeps that side silent.
    const char* text = kernel->IsSpellControllerLocal(speaker) ? localText : remoteText;
    if (text)
        SpellAnnounce(speaker, text, audience, flags);
}

void ShowPlainMessage(CGameContext& game, const std::string& text, int audience, int flags) {
    if (IKSUI* ui = game.UI())
        ui->ShowMessage("", text, audience, flags);
}

void RefreshWholeHand(CGameContext& game) {
    if (IKSUI* ui = game.UI())
        ui->RefreshWholeHand();
}

bool StopBattleTimer(CGameContext& game) {
    // Read before the flag is cleared, since the caller gets the state from before the stop. The
    // flag is cleared even without an interface.
    const bool running = game.BattleTimerRunning();
    if (IKSUI* ui = game.UI())
        ui->StopBattleTimer();
    game.SetBattleTimerRunning(false);
    return running;
}

void StartBattleTimer(CGameContext& game) {
    IKSUI* ui = game.UI();
    // The flag goes on only if there is an interface and it reports that the timer started.
    game.SetBattleTimerRunning(ui && ui->StartBattleTimer());
}

bool IsNoBattle(IKSKernel& kernel) {
    return kernel.GetBattle() == nullptr;
}

bool IsNotReturningToLobby(IKSKernel& kernel) {
    return !kernel.IsReturnDeferred();
}

int DiscardHandCards(CPlayer* player, int filter) {
    IKSUI* ui = UIOf(player);
    return ui ? ui->DiscardHandCards(player, filter) : 0;
}

int DiscardWholeHand(CPlayer* player) {
    return DiscardHandCards(player, -1);
}

void ClearHand(CPlayer* player) {
    if (IKSKernel* kernel = KernelOf(player))
        kernel->ClearHand(player);
}

bool PutCardOnDeckTop(CPlayer* player, int cardId, int house) {
    if (cardId == 0 || !IsLocalPlayer(player))
        return false;
    // KernelOf cannot be null here, as IsLocalPlayer is true only for a player who has a kernel.
    KernelOf(player)->PushCardOnDeck(cardId, house);
    return true;
}

bool ShuffleCardIntoDeck(CPlayer* player, int cardId, int house) {
    IKSKernel* kernel = KernelOf(player);
    if (cardId == 0 || !kernel)
        return false;
    // The position is drawn before the local check, so the kernel makes the draw for another
    // player's card too, even though nothing is inserted then.
    const int position = kernel->RandomDeckPosition();
    if (!IsLocalPlayer(player))
        return false;
    kernel->InsertCardInDeck(cardId, house, position);
    return true;
}

CSpell* AddCardToHand(CPlayer* player, int cardId, int house) {
    IKSKernel* kernel = KernelOf(player);
    return cardId != 0 && kernel ? kernel->AddCardToHand(player, cardId, house) : nullptr;
}

int TopDeckCard(IKSKernel& kernel) {
    const std::vector<int> top = PeekDeckCards(kernel, 1);
    // 0 stands for an empty deck; the functions above that take a card id refuse it.
    return top.empty() ? 0 : top.front();
}

std::vector<int> GetHandCards(IKSKernel& kernel, int n) {
    std::vector<int> ids;
    kernel.GetHandCards(ids, n);
    return ids;
}

std::vector<int> PeekDeckCards(IKSKernel& kernel, int n) {
    std::vector<int> ids;
    kernel.PeekDeck(ids, n);
    return ids;
}

std::vector<int> CollectCardIds(IKSKernel& kernel, int sources, int count, int skip) {
    // Skipped cards have to be gathered too. With count 2, skip 1 and two cards in hand, n is 3:
    // both hand cards and one from the deck are taken, then the first is dropped, which leaves
    // two.
    const size_t n = static_cast<size_t>(std::max(0, count) + std::max(0, skip));
    std::vector<int> ids;
    if (sources & kCardsFromHand) {
        kernel.GetHandCards(ids, static_cast<int>(n));
        if (ids.size() > n)
            ids.resize(n);
    }
    if ((sources & kCardsFromDeck) && ids.size() < n) {
        std::vector<int> deck;
        kernel.PeekDeck(deck, static_cast<int>(n - ids.size()));
        for (size_t i = 0; i < deck.size() && ids.size() < n; ++i)
            ids.push_back(deck[i]);
    }
    if (skip > 0) {
        // Without this test the erase below would run past the end when fewer cards than skip were
        // found.
        if (static_cast<size_t>(skip) >= ids.size())
            return {};
        ids.erase(ids.begin(), ids.begin() + skip);
    }
    return ids;
}

std::string FormatCardListLine(IKSKernel& kernel, int possessive, int sources, int count, int skip) {
    const std::string owner = possessive == 4 ? "Your" : "Opponent's";
    const std::string source = sources == kCardsFromHand ? "hand" : "deck";
    std::vector<std::string> names;
    const std::vector<int> ids = CollectCardIds(kernel, sources, count, skip);
    for (int id : ids)
        names.push_back(GetCardManager().GetCardName(id));
    // Marks that the source ran out: asked for 3 with cards A and B in hand, the line reads "Your
    // hand: A, B, (End of hand)."
    if (static_cast<int>(ids.size()) < count)
        names.push_back("(End of " + source + ")");
    return owner + " " + source + ": " + JoinStrings(names, ", ") + ".";
}

// Collects as well as counts: a structure's novices are cleared once read, so the number has to be
// taken before ClearNovices. Empty player slots, squares without a structure and null list values
// add 0.
int SumOverPlayers(IKSKernel& kernel) {
    int total = 0;
    for (int index = 0; index < 3; ++index) {
        CPlayer* player = kernel.GetPlayer(index);
        for (const YDNode<CSquare>* n = player ? player->GetStructureSquares() : nullptr; n;
             n = n->GetNext()) {
            CRecruitFactory* structure = n->GetValue() ? n->GetValue()->GetStructure() : nullptr;
            const int novices = structure ? structure->GetNoviceCount() : 0;
            if (novices > 0)
                structure->ClearNovices();
            total += novices;
        }
    }
    return total;
}
