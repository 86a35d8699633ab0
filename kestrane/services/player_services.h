// Which player an effect concerns, tests of players against the codes card definitions carry, speech and
// messages, the battle timer's pause, and the local hand and deck. Nothing here keeps state: each function
// asks the game's kernel or presenter, reached through the game of its arguments.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/selements/card_name.h"

class IKSKernel;

// Player choice codes.
using PlayerChoiceName = TCardName<struct SPlayerChoiceNames>;
inline constexpr PlayerChoiceName kChooseTargetController{1};
inline constexpr PlayerChoiceName kChooseTargetOpponent{2};
inline constexpr PlayerChoiceName kChooseNeutral{4};
inline constexpr PlayerChoiceName kChooseController{16};
inline constexpr PlayerChoiceName kChooseControllerOpponent{32};
inline constexpr PlayerChoiceName kChooseEdge{64};
inline constexpr PlayerChoiceName kChooseNoEdge{128};
// No player: a layer given it acts for nobody in particular (the squares of every player, say).
inline constexpr PlayerChoiceName kChooseNobody{0};

// Player match codes (PlayerMatchesChoice): how the tested player stands to the reference player.
using PlayerMatchName = TCardName<struct SPlayerMatchNames>;
inline constexpr PlayerMatchName kMatchSame{1};
inline constexpr PlayerMatchName kMatchOpponent{2}; // another player, not the neutral one
inline constexpr PlayerMatchName kMatchSide{3};     // red or blue
inline constexpr PlayerMatchName kMatchNeutral{4};
inline constexpr PlayerMatchName kMatchOther{6}; // any other player, the neutral one included
inline constexpr PlayerMatchName kMatchAny{7};

// 0 red, 1 blue, 2 neutral; a player the kernel does not know counts as 2.
int PlayerIndexOf(const CPlayer* player);
CPlayer* PlayerByIndex(IKSKernel& kernel, int index);
int OtherPlayerIndex(int index);
CPlayer* LocalPlayer(IKSKernel& kernel);
bool IsLocalPlayer(const CPlayer* player);
bool IsNeutralPlayer(const CPlayer* player);
// Red and blue swap; the neutral player stays.
CPlayer* GetOpponent(const CPlayer* player);
// Relation flags: 1 local, 2 the local player's opponent, 4 neutral.
bool PlayerMatchesRelation(int flags, const CPlayer* player);
bool SpellControllerMatchesRelation(int flags, const CSpell* spell);
// Side flags, the lowest set bit counting: 1 local, 2 not local, 4 neutral.
bool PlayerMatchesSide(int flags, const CPlayer* player);
bool TargetControllerMatchesSide(int flags, const CSpell* spell);
// Codes 0, 4, 64 and 128; any other is reported and gives null.
CPlayer* PlayerByFlag(IKSKernel& kernel, int code);
// 1 and 16 the player, 2 and 32 its opponent, others as PlayerByFlag.
CPlayer* PlayerByFlagRelative(int code, CPlayer* player);
// 1 and 2 relative to the controller of the spell's target, 16 and 32 to the spell's controller.
CPlayer* ChoosePlayer(int code, const CSpell* spell);
// 1 the reference, 2 another but not neutral, 3 not neutral, 4 neutral, 6 not the reference, 7 any.
bool PlayerMatchesChoice(int code, const CPlayer* reference, const CPlayer* tested);
bool SpellPlayerMatchesChoice(int code, const CSpell* spell);

// Speech and messages through the presenter.
void SpellAnnounce(CSpellTarget* speaker, const char* text, int audience, int flags);
// SpellAnnounce of a built text; the two are the same, each used by its own card files.
void SpellAnnounceString(CSpellTarget* speaker, const std::string& text, int audience, int flags);
void SpellAnnounceString2(CSpellTarget* speaker, const std::string& text, int audience, int flags);
void SpellAnnounceBySide(CSpell* speaker, const char* localText, const char* remoteText, int audience,
                         int flags);
void ShowPlainMessage(CGameContext& game, const std::string& text, int audience, int flags);

// The battle-step timer: stopping answers whether it ran; the pause restarts only a timer that ran.
bool StopBattleTimer(CGameContext& game);
void StartBattleTimer(CGameContext& game);
class SBattleTimerPause {
public:
    explicit SBattleTimerPause(CGameContext& game) : m_game(game), m_wasRunning(StopBattleTimer(game)) {}
    ~SBattleTimerPause() {
        if (m_wasRunning)
            StartBattleTimer(m_game);
    }
    SBattleTimerPause(const SBattleTimerPause&) = delete;
    SBattleTimerPause& operator=(const SBattleTimerPause&) = delete;

private:
    CGameContext& m_game;
    bool m_wasRunning;
};
bool IsNoBattle(IKSKernel& kernel);
// The local hand's buttons redraw (their costs may have changed).
void RefreshWholeHand(CGameContext& game);
bool IsNotReturningToLobby(IKSKernel& kernel);

// The local hand and deck (the only ones a client has).
int DiscardHandCards(CPlayer* player, int filter);
int DiscardWholeHand(CPlayer* player);
void ClearHand(CPlayer* player);
bool PutCardOnDeckTop(CPlayer* player, int cardId, int house);
// Draws a deck position for every player (both clients draw), inserts only into the local deck.
bool ShuffleCardIntoDeck(CPlayer* player, int cardId, int house);
CSpell* AddCardToHand(CPlayer* player, int cardId, int house);
int TopDeckCard(IKSKernel& kernel);
std::vector<int> GetHandCards(IKSKernel& kernel, int n);
std::vector<int> PeekDeckCards(IKSKernel& kernel, int n);
// Card sources: 1 the local hand, 256 the local deck (hand cards first).
inline constexpr int kCardsFromHand = 1;
inline constexpr int kCardsFromDeck = 256;
// Up to count ids after the first skip of the sources.
std::vector<int> CollectCardIds(IKSKernel& kernel, int sources, int count, int skip);
// "Your" (possessive 4) or "Opponent's", "hand" or "deck", ": ", the card names and an end marker when the
// sources ran out, then a full stop.
std::string FormatCardListLine(IKSKernel& kernel, int possessive, int sources, int count, int skip);

// Every novice of every structure of the three players leaves (players in index order, structures in list
// order); how many there were.
int SumOverPlayers(IKSKernel& kernel);
