/*
 * Takes the player from the file dialog to a deck whose copies are checked out of the owned
 * collection. CheckOutDeckFile drives the loop: OpenDeckFile delivers a loaded deck, CheckOutCards
 * holds it against the rules and takes its copies, and CheckOutPlayable adds the size test. The
 * steps answer with bit flags that can be combined, so they are tested with &. The check-outs in
 * the owned collection carry over from one round to the next.
 */
#include "orbhold/sui/common/deck_checkout.h"

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "orbhold/scoll/deck_file.h"
#include "orbhold/sconstraint/coll_constraint.h"
#include "platform/core/debug.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptlog/logstream.h"

// With a minimum of 30, a deck of 29 brings up the message in modes 2 and 3. An unknown mode
// accepts a full deck, but a short one is logged and refused.
bool IsPlayableSize(const CCardCollection& deck, int mode) {
    if (mode == kDeckForEditing || !GetInstallBranch().empty())
        return true;
    const int total = deck.TotalQuantity();
    if (total >= MinDeckSize())
        return true;
    if (mode == kDeckAskIfShort)
        return AskSaveShortDeck(MinDeckSize(), total, mode) == plat::IDYES;
    if (mode == kDeckRefuseShort) {
        AskSaveShortDeck(MinDeckSize(), total, mode);
        return false;
    }
    plat::LogLine(kLogFailure, "Assertion failed in CCC: IsPlayableSize mode " + std::to_string(mode));
    return false;
}

int ChooseDeckFile(IDeckChoiceUi& ui, const std::string& playerName, std::string& path,
                   const std::string& title, CCardCollection* owned) {
    Log(kLogDetail) << "COM(" << playerName << ")" << std::endl;
    Orbhold::SDeckDirSentry folder(playerName);
    Log(kLogDetail) << "  CDOBD::ctor" << std::endl;
    std::string chosen;
    const int result = ui.ChooseDeckFile(title, folder.GetFolderText(), owned, chosen);
    path = result == 1 ? chosen : std::string();
    Log(kLogDetail) << "  -- returns " << result << ": " << path << std::endl;
    return result;
}

int OpenDeckFile(IDeckChoiceUi& ui, const std::string& playerName, CCardCollection& deck,
                 const std::string& title, CCardCollection* owned) {
    for (;;) {
        std::string path;
        if (ChooseDeckFile(ui, playerName, path, title, owned) != 1)
            return kDeckCancelled;
        if (ReadCollectionFile(path, deck, 30))
            break;
        // Whatever a failed read left in the deck must not mix with the next file's cards.
        deck.Clear();
    }
    Log(kLogDetail) << CollectionText(deck) << std::endl;
    return 0;
}

int CheckOutCards(IDeckChoiceUi& ui, CCardCollection& owned, CCardCollection& deck, int mode) {
    CCollEdict edict;
    if (edict.Check(&owned, deck)) {
        CCardCollection::TakeDeckFrom(owned, deck);
        return 0;
    }
    Log(kLogInfo) << "CCO(" << deck.GetName() << "): Asking to remove cards: " << EdictText(edict)
                  << std::endl;
    switch (ui.RemoveCards(edict, mode)) {
    case 1:
        edict.RemoveViolations(deck);
        Log(kLogInfo) << "CCO(" << deck.GetName() << "): Removed, obtaining: " << CollectionText(deck)
                      << std::endl;
        // Taken after the removal, so that only the cards that stay are checked out.
        CCardCollection::TakeDeckFrom(owned, deck);
        return kDeckCardsRemoved;
    case 2:
        Log(kLogInfo) << "CCO(" << deck.GetName() << "): Cancelled!" << std::endl;
        deck.Clear();
        return kDeckCancelled;
    default:
        return 0;
    }
}

int CheckOutPlayable(IDeckChoiceUi& ui, CCardCollection& owned, CCardCollection& deck, int mode) {
    const int result = CheckOutCards(ui, owned, deck, mode);
    if (result & kDeckCancelled)
        return result;
    // Size is judged after the removal, which may have made the deck short. For a playable deck
    // the flags combine: 2 | 1 = 3.
    if (IsPlayableSize(deck, mode))
        return result | kDeckPlayable;
    Log(kLogInfo) << "CCO: Not playable!" << std::endl;
    deck.Clear();
    return result;
}

int CheckOutDeckFile(IDeckChoiceUi& ui, const std::string& playerName, CCardCollection& owned,
                     CCardCollection& deck, int mode, const std::string& title) {
    Log(kLogDetail) << "COF(" << playerName << ")" << std::endl;
    int result = 0;
    do {
        result = OpenDeckFile(ui, playerName, deck, title, &owned);
        if (result & kDeckCancelled)
            return result;
        // A deck refused for its size in the round before still has its copies checked out, since
        // CheckOutPlayable clears only the deck; they are given back here.
        owned.ResetCheckOuts();
        Log(kLogDetail) << "  COF: Checking out ..." << std::endl;
        // Going back from the remove-cards dialog also gives 16, but without flag 1 it only
        // reopens the file dialog. Only a cancel in OpenDeckFile ends the loop.
        result = CheckOutPlayable(ui, owned, deck, mode);
        Log(kLogDetail) << "  COF: CCP() returned: " << result << std::endl;
    } while (!(result & kDeckPlayable));
    return result;
}
