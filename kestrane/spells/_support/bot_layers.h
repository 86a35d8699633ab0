// Layers that take a group away from its player: automatic movement (TInstallBot, TBotUsesMother), its
// suspension (TSuspendBot); the change of owner (TChangeOwner) is in owner_layers.h. They answer events 62
// (ALTER_OWNER), 63 (ALTER_BOT) and 64 (ALTER_MOVE_DESCRIPT) raised on a group's first minion; on infectious
// spells only the copy that speaks for the group acts for it.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"

// The group plans no automatic move (unless a spell later in the delivery order says otherwise).
template <class Chain> class TSuspendBot : public Chain {
public:
    using Chain::Chain;
    void AlterBot(YDCreature*, bool* bot) override { *bot = false; }
};
