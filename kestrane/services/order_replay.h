// Replaying a recorded game's orders: each journal record of the local player's orders (a cast or uncast
// from the hand, training at the keep or another structure, a group's move, a square's mana) becomes the
// kernel action the player's mouse made. The add-card chat command lives beside it: a developer's tool that
// puts copies of a named card on the local deck.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/turn.h"

class CMageDlg;
class CHand;
class SKioCastPotent;
class YDStringList;

class CKernelReplay final : public ISheetLogViewer {
public:
    // The kernel whose orders mode is replayed orders, and its local hand.
    CKernelReplay(CMageDlg& kernel, CHand& hand) : m_kernel(kernel), m_hand(hand) {}

    void SetWaitState(bool waiting) override;
    void ReturnToLobby() override;
    void RunClock(int code, const std::string& text) override;
    // A recorded "#ADD" line adds its cards again; other chat is not replayed here.
    void ReplayChat(const RKio& record) override;
    // 1 for an uncast; the cast's result; 0 when the hand card is missing, differs from the record, or its
    // target is gone (the card is then paid and put into the orders anyway).
    int ReplayCast(const RKio& record) override;
    int ReplayTrainAtKeep(const RKio& record) override;
    // A structure of another player is skipped with 1.
    int ReplayTrainAt(const RKio& record) override;
    int ReplayMove(const RKio& record) override;
    int ReplayChooseMana(const RKio& record) override;

private:
    CMageDlg& m_kernel;
    CHand& m_hand;
};

// Gives the local player's recorded orders again from its order message, in the order the player gave
// them (training, casts, moves), paying what the casts cost; how many were given. Each that could not be
// given (no structure, target, card or group) counts in *misses. castSlots: the hand slot of each cast, in
// order (-1 or none: the card is made anew when the hand has none of it there).
int GiveOrdersAgain(CMageDlg& kernel, const YDStringList& message, int* misses,
                    const std::vector<int>& castSlots = {});
// The local player's hand slots of one turn's orders as its logged cast records name them: the slot of
// each card cast, in the order cast, and the slot of the card dropped into the whirlpool (-1 none).
struct SHandSlots {
    std::vector<int> casts;
    int discard = -1;
};
// A cast adds its slot, a drop into the whirlpool makes its slot the discard, an uncast lets its slot go.
void NoteCastRecord(SHandSlots& slots, const SKioCastPotent& record);

// The local side's orders of a turn as a log holds them: given again from their packets (each card from the
// hand slot the log names, the card dropped into the whirlpool dropped again), then handed in as live
// orders are. Each order that could not be given again counts in *misses.
class CLoggedOrders final : public IOrderSource {
public:
    CLoggedOrders(CMageDlg& kernel, const YDStringList& message, int* misses, SHandSlots hand = {})
        : m_kernel(kernel), m_message(message), m_misses(misses), m_slots(std::move(hand)) {}
    bool HandIn(CTurn& turn) override;

private:
    CMageDlg& m_kernel;
    const YDStringList& m_message;
    int* m_misses;
    SHandSlots m_slots;
};

// The developer switch "AddCards" of "Config", the one setting that lets the add-card command run.
bool IsAddCardSwitchOn();
// The add-card command runs only in a branch installation, with the developer switch on, and never in a
// game against another client. Why not, or "" when it may run.
std::string AddCardCommandRefusal(CMageDlg& kernel);
// The most copies one command adds: a typed or logged count must not grow the deck without end.
inline constexpr int kMaxAddCardCount = 99;
// Adds count copies of the card whose name begins with the text ("#n" picks the n-th match) on top of the
// local deck, journals "#ADD" and says so; no match or several matches are told in the chat, a count
// outside 0 to kMaxAddCardCount is refused. True when cards were added.
bool AddCardCommand(CMageDlg& kernel, const std::string& name, int count);
