/*
 * Sets up and feeds a game whose second client does not exist. SetUpComputerGame first gets a
 * house for the computer, then sets the channel and injects the computer's join, its init and the
 * ready message into the local dispatcher, in that order. For a turn of the running game,
 * SubmitComputerOrders hands in the other side's orders.
 */
#include "kestrane/trainer/computer_game.h"

#include "kestrane/ksdeck/deck.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/smessageservice/chat_agent.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

int ChooseComputerHouse(IComputerGameWindow& window, const std::string& deckFolder) {
    for (;;) {
        // Only the deck's house counts: the player's collection has no say in the computer's deck.
        CCardCollection deck('O');
        const int result = window.DeckChooser().ChooseDeck(deckFolder, deck, "Choose the AI's House");
        if (IsNoDeckResult(result))
            return 0;
        // Each round starts with a new collection, so nothing of a refused deck is left when the
        // next one is read.
        if (deck.GetHouse() != 0)
            return deck.GetHouse();
        plat::ThePresenter().PlainBox("Selected deck has no house!  Choose a different deck.",
                                      GetProductName(), plat::MB_OK);
    }
}

bool SetUpComputerGame(IComputerGameWindow& window, const std::string& deckFolder, const std::string& nick,
                       const std::string& channel) {
    // Asked before the dispatcher or the chat agent is touched, so a cancel leaves both as they
    // were.
    const int house = ChooseComputerHouse(window, deckFolder);
    if (house == 0)
        return false;
    PT::IDispatcher* dispatcher = PT::GetDispatcher();
    dispatcher->SetChannel(channel);
    window.ChatAgent().OnJoined();

    // A red local player answers the computer's arrival with its red init, handled by its own dispatch.
    YDStringList join;
    join.AddLine("JOIN :" + channel);
    dispatcher->Inject(nick, join);

    YDStringList init;
    if (window.IsLocalRed())
        WriteBlueInit(init, SMsgBlueInit_(nick, house));
    else
        WriteRedInit(init, SMsgRedInit_(nick, house));
    dispatcher->Inject(nick, init);

    dispatcher->Inject(PT::GetLocalSenderNick(), YDStringList(kMsgReady));
    PT::Log(kLogDetail) << "CHATAGENT: computer game set up in " << channel << " against " << nick
                        << std::endl;
    return true;
}

bool SubmitComputerOrders(CGameAgent& agent, CMageDlg& kernel, const std::string& nick) {
    // The computer is the other side: local index 0 gives player 1, local index 1 gives player 0,
    // and the edge flag is the opposite of the local one. Nothing is added before Write, so the
    // message holds no orders.
    CMsgGameOrders orders(1 - kernel.GetLocalPlayerIndex(), !kernel.LocalHasEdge(), kernel.Turn().Number());
    YDStringList list;
    orders.Write(list);
    list.SetType(kMsgGameOrders);
    return agent.SubmitAs(nick, list);
}

bool CComputerAgent::SetUpComputerOpponent(const std::string&, const std::string& opponent,
                                           const std::string& channel) {
    return SetUpComputerGame(m_window, m_deckFolder, opponent, channel);
}
