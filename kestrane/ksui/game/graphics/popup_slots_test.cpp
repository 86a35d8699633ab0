/*
 * Checks CPopupSlots against a fake host that records its calls in lists and counters. Table rows
 * each get a fresh host and fresh slots, so nothing carries over between them. Whatever must
 * happen during a modal popup is done in the run callback, which takes the place of the dialog's
 * loop. Modal violations are compared with a count read earlier in the same test.
 */
#include "kestrane/ksui/game/graphics/popup_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

// The tests set the flags and answers directly; StoreWaitState and SetDrawOffered write back, so
// later getters see the change. DestroyPopup only records the kind and ends nothing, so a callback
// keeps running after its popup was destroyed.
class FakePopupHost : public IPopupHost {
public:
    bool ordering = false;
    int waitState = 0;
    EPlayMode playMode = EPlayMode::Online;
    bool yes = true;
    bool drawOffered = false;
    std::vector<std::string> notices;
    int endTurns = 0;
    int excites = 0;
    std::vector<EPopup> destroyed;
    std::vector<int> sent;
    int lobby = 0;
    std::vector<std::string> asked, told;

    bool IsOrdering() override { return ordering; }
    int GetWaitState() override { return waitState; }
    void StoreWaitState(int level) override { waitState = level; }
    void NotifyWait(int code, const std::string& text) override {
        notices.push_back(std::to_string(code) + " " + text);
    }
    void EndTurn() override { ++endTurns; }
    void ExciteLocalClock() override { ++excites; }
    void DestroyPopup(EPopup kind, void*) override { destroyed.push_back(kind); }
    // With this answer, the level 1 notice after the orders depends only on a dialog being in its
    // slot.
    bool PopupIsWaiting(void*) override { return true; }
    EPlayMode PlayMode() override { return playMode; }
    void SendGameMessage(int id) override { sent.push_back(id); }
    void ReturnToLobby() override { ++lobby; }
    bool Ask(const std::string& id) override {
        asked.push_back(id);
        return yes;
    }
    void Tell(const std::string& id) override { told.push_back(id); }
    bool DrawOffered() override { return drawOffered; }
    void SetDrawOffered() override { drawOffered = true; }
};

// Only their addresses are used, as distinct popup pointers.
int g_menu, g_help, g_mana, g_choose;

// Opens a menu and a minion help, then runs the mana dialog and raises the wait state inside it.
struct WaitCase {
    const char* what;
    bool ordering;
    int level;
    // Stays 0 in the ordering rows, as SetWaitState then leaves the state alone.
    int storedState;
    std::vector<std::string> notices;
    int endTurns;
    std::vector<EPopup> destroyed;
};

// At level 2 after the orders, Menu, MinionHelp and then ManaChoice are destroyed, in the order of
// ClosePopups; SpellHelp and Ponder have empty slots and leave no record. No notice follows,
// although the dialog is still in its slot, because that needs level 1.
TEST(PopupSlots, RaisingTheWaitState) {
    const std::vector<WaitCase> cases = {
        {"level 1 while ordering", true, 1, 0, {"1 Set(EXC)"}, 0, {}},
        {"level 2 while ordering", true, 2, 0, {}, 1, {}},
        {"level 1 after the orders",
         false,
         1,
         1,
         {"1 Set(EXC): IsWaiting_"},
         0,
         {EPopup::Menu, EPopup::MinionHelp}},
        {"level 2 after the orders",
         false,
         2,
         2,
         {},
         0,
         {EPopup::Menu, EPopup::MinionHelp, EPopup::ManaChoice}},
    };
    for (const WaitCase& c : cases) {
        FakePopupHost host;
        host.ordering = c.ordering;
        CPopupSlots popups(&host);
        popups.Open(EPopup::Menu, &g_menu);
        popups.Open(EPopup::MinionHelp, &g_help);
        popups.RunModal(EPopup::ManaChoice, &g_mana, "CMD::mana", [&] {
            popups.RaiseWaitState(c.level);
            return 0;
        });
        EXPECT_EQ(host.waitState, c.storedState) << c.what;
        EXPECT_EQ(host.notices, c.notices) << c.what;
        EXPECT_EQ(host.endTurns, c.endTurns) << c.what;
        EXPECT_EQ(host.destroyed, c.destroyed) << c.what;
        // Empty even where the dialog was destroyed from inside, since RunModal clears the slot
        // after the callback returns.
        EXPECT_EQ(popups.Slot(EPopup::ManaChoice), nullptr) << c.what;
    }
}

// The state goes from 0 to 2; the raises to 1 and 2 then fail the test for a lower state and
// change nothing, and only SetWaitState(0) brings it down. No dialog is in a slot, so no notice is
// sent.
TEST(PopupSlots, RaiseNeverLowersAndZeroClears) {
    FakePopupHost host;
    CPopupSlots popups(&host);
    popups.RaiseWaitState(2);
    EXPECT_EQ(host.waitState, 2);
    popups.RaiseWaitState(1);
    popups.RaiseWaitState(2);
    EXPECT_EQ(host.waitState, 2);
    EXPECT_TRUE(host.notices.empty());
    popups.SetWaitState(0);
    EXPECT_EQ(host.waitState, 0);
}

// The rows follow the checks in WaitChange: state 0 drops the change, a missing dialog or finished
// orders pass it on as a notice, and with a dialog during the orders code 1 excites the clock
// while code 0 is only logged.
TEST(PopupSlots, WaitChangeAroundPopups) {
    struct Case {
        const char* what;
        int waitState;
        bool ordering;
        bool popup;
        int code;
        std::vector<std::string> notices;
        int excites;
        bool elided;
    };
    const Case cases[] = {
        {"nobody waits", 0, true, true, 1, {}, 0, false},
        {"no popup", 1, true, false, 0, {"0 CMD::mana"}, 0, false},
        {"orders in", 1, false, true, 0, {"0 CMD::mana"}, 0, false},
        {"popup while ordering, code 1", 1, true, true, 1, {}, 1, false},
        {"popup while ordering, code 0", 1, true, true, 0, {}, 0, true},
    };
    for (const Case& c : cases) {
        FakePopupHost host;
        host.waitState = c.waitState;
        host.ordering = c.ordering;
        CPopupSlots popups(&host);
        orbtest::LogCapture log;
        // The call has to come from inside the run, as CurrentPopup sees the dialog only while it
        // is in its slot.
        if (c.popup)
            popups.RunModal(EPopup::ChooseMinion, &g_choose, "CMD::choose minion", [&] {
                popups.WaitChange(c.code, "CMD::mana");
                return 0;
            });
        else
            popups.WaitChange(c.code, "CMD::mana");
        EXPECT_EQ(host.notices, c.notices) << c.what;
        EXPECT_EQ(host.excites, c.excites) << c.what;
        EXPECT_EQ(log.Text().find("WC_: eliding 0, CMD::mana.") != std::string::npos, c.elided) << c.what;
    }
}

// The message ids are written out, so 42 pins kMsgConcede and 50 pins kMsgOfferDraw. A repeated
// offer is answered by Tell alone and sends nothing, even with yes set.
TEST(PopupSlots, MenuQuestions) {
    struct Case {
        const char* what;
        EPlayMode playMode;
        bool yes;
        bool drawOffered;
        bool concede;
        std::vector<int> sent;
        int lobby;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"concede online", EPlayMode::Online, true, false, true, {42}, 0, {}},
        {"concede answered No", EPlayMode::Online, false, false, true, {}, 0, {}},
        {"concede against the computer", EPlayMode::Local, true, false, true, {}, 1, {}},
        {"offer a draw online", EPlayMode::Online, true, false, false, {50}, 0, {}},
        {"offer a draw again", EPlayMode::Online, true, true, false, {}, 0, {"MenuOfferedDraw"}},
        {"offer a draw answered No", EPlayMode::Online, false, false, false, {}, 0, {}},
    };
    for (const Case& c : cases) {
        FakePopupHost host;
        host.playMode = c.playMode;
        host.yes = c.yes;
        host.drawOffered = c.drawOffered;
        CPopupSlots popups(&host);
        popups.Open(EPopup::Menu, &g_menu);
        if (c.concede)
            popups.MenuConcede();
        else
            popups.MenuOfferDraw();
        EXPECT_EQ(host.sent, c.sent) << c.what;
        EXPECT_EQ(host.lobby, c.lobby) << c.what;
        EXPECT_EQ(host.told, c.told) << c.what;
        // A refused concession returns before ConcedeOrLeave and leaves the menu open, so that row
        // is left out; MenuOfferDraw closes the menu before it asks.
        if (c.yes || !c.concede) {
            EXPECT_EQ(popups.Slot(EPopup::Menu), nullptr) << c.what;
        }
    }
}

// The spell help is a modeless popup, or the board's card running modally in the same slot: closing the
// modal one leaves the slot to its run, which clears it without a violation.
TEST(PopupSlots, TheSpellHelpSlotHoldsAModalCardUntilItsRunEnds) {
    struct Case {
        const char* what;
        bool modal;
        void* slotAfterClose; // while the card's run still goes on
    };
    const Case cases[] = {{"modeless popup", false, nullptr}, {"modal card", true, &g_help}};
    for (const Case& c : cases) {
        FakePopupHost host;
        CPopupSlots popups(&host);
        const int before = PT::ModalViolationCount();
        // Starts as a pointer that no row expects, so a close that never ran would show.
        void* seen = &g_menu;
        auto close = [&] {
            popups.ClosePopups(1);
            seen = popups.Slot(EPopup::SpellHelp);
        };
        if (c.modal) {
            // The run marks the kind as running, so Destroy calls the host but keeps &g_help in
            // the slot, and the exchange at the end finds it unchanged.
            EXPECT_EQ(popups.RunModal(EPopup::SpellHelp, &g_help, "CMD::SMZ()",
                                      [&] {
                                          close();
                                          return 1;
                                      }),
                      1)
                << c.what;
        } else {
            popups.Open(EPopup::SpellHelp, &g_help);
            close();
        }
        EXPECT_EQ(seen, c.slotAfterClose) << c.what;
        EXPECT_EQ(host.destroyed, std::vector<EPopup>{EPopup::SpellHelp}) << c.what;
        EXPECT_EQ(popups.Slot(EPopup::SpellHelp), nullptr) << c.what;
        EXPECT_EQ(PT::ModalViolationCount(), before) << c.what;
        // Once the run is over the slot is an ordinary modeless one again.
        popups.Open(EPopup::SpellHelp, &g_help);
        // The running flag is false again after the modal run, so Destroy clears the slot itself.
        popups.Destroy(EPopup::SpellHelp);
        EXPECT_EQ(popups.Slot(EPopup::SpellHelp), nullptr) << c.what;
    }
}

TEST(PopupSlots, AnOccupiedModalSlotIsReportedAndNotRun) {
    FakePopupHost host;
    CPopupSlots popups(&host);
    const int before = PT::ModalViolationCount();
    bool innerRan = false;
    const int outer = popups.RunModal(EPopup::ManaChoice, &g_mana, "CMD::mana", [&] {
        EXPECT_EQ(popups.CurrentPopup(), &g_mana);
        // The slot still holds &g_mana, so the exchange fails, the callback is not called and -1
        // comes back.
        EXPECT_EQ(popups.RunModal(EPopup::ManaChoice, &g_choose, "CMD::mana",
                                  [&] {
                                      innerRan = true;
                                      return 5;
                                  }),
                  -1);
        return 3;
    });
    EXPECT_EQ(outer, 3);
    EXPECT_FALSE(innerRan);
    // The one violation is the inner run's. It left the slot alone, so the outer run finds &g_mana
    // there and clears it without another.
    EXPECT_EQ(PT::ModalViolationCount(), before + 1);
    EXPECT_EQ(popups.CurrentPopup(), nullptr);
}

} // namespace
