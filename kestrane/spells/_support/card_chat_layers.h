// Cards that reveal cards as one line of chat text. A client holds only its own player's hand and deck, so
// every line lists the local player's cards: TChatsRemoteCards sends the line to the opponent (it is never
// shown in the client that composed it), TChatsLocalCards shows it in this client only, and
// TChatRemoteCards is the card that reveals its caster's opponent's cards as it takes effect: the
// opponent's client does the work and sends its line over. Nothing here draws from the game's generator or
// changes shared state, so the two clients may each do their own half.
#pragma once

#include <string>

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/espell.h"

// How the lines are worded and where they go.
inline constexpr int kCardLineYour = 4;       // "Your ..."; any other value reads "Opponent's ..."
inline constexpr int kCardLineOpponents = 8;  // "Opponent's ..."
inline constexpr int kCardLineToLocal = -1;   // audience: the local player
inline constexpr int kCardLineToOpponent = 4; // audience: the local player's opponent
inline constexpr int kCardLineShowHere = 4;   // display: in this client only
inline constexpr int kCardLineSendOnly = 8;   // display: relayed to the opponent, not shown here
// The PlayerMatchesSide code of a card whose caster is not this client's player.
inline constexpr int kCardLineCasterRemote = 2;

// kWhat: kCardsFromHand, kCardsFromDeck or both (the hand first); kOffset leading cards are skipped.
template <int kCount, int kOffset, int kWhat, class Chain> class TChatsRemoteCards : public Chain {
public:
    using Chain::Chain;

    void ChatRemoteCards(int extraOffset) {
        IKSKernel* kernel = this->Kernel();
        if (!kernel)
            return;
        SpellAnnounceString2(
            this, FormatCardListLine(*kernel, kCardLineOpponents, kWhat, kCount, kOffset + extraOffset),
            kCardLineToOpponent, kCardLineSendOnly);
    }
};

template <int kCount, int kOffset, int kWhat, class Chain> class TChatsLocalCards : public Chain {
public:
    using Chain::Chain;

    void ChatLocalCards(int extraOffset) {
        IKSKernel* kernel = this->Kernel();
        if (!kernel)
            return;
        SpellAnnounceString(this,
                            FormatCardListLine(*kernel, kCardLineYour, kWhat, kCount, kOffset + extraOffset),
                            kCardLineToLocal, kCardLineShowHere);
    }
};

// kSide: the PlayerMatchesSide code the caster must match in the client that does the work
// (kCardLineCasterRemote: the client whose player is not the caster, the caster's opponent's).
template <int kCount, int kOffset, int kWhat, int kSide, class Chain>
class TChatRemoteCards : public TChatsRemoteCards<kCount, kOffset, kWhat, Chain> {
public:
    using TChatsRemoteCards<kCount, kOffset, kWhat, Chain>::TChatsRemoteCards;

    void Activate() override {
        TChatsRemoteCards<kCount, kOffset, kWhat, Chain>::Activate();
        if (PlayerMatchesSide(kSide, this->GetController()))
            this->ChatRemoteCards(0);
    }
};
