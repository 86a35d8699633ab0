#include "kestrane/lockstep/lockstep_game.h"

#include <algorithm>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_cards.h"
#include "kestrane/lockstep/orders_driver.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/orders.h"
#include "kestrane/world/player.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/board.h"

namespace {

std::string Summary(CMageDlg& kernel) {
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    return sum.SummaryText();
}

} // namespace

CLockstepGame::CLockstepGame(uint32_t seed, int groups, std::vector<int> deck, SLockstepBoard board)
    : m_loopScope(m_loop), m_redRules(std::make_unique<CBoardTurnRules>()),
      m_blueRules(std::make_unique<CBoardTurnRules>()), m_red(std::make_unique<CTestWorld>(true)),
      m_blue(std::make_unique<CTestWorld>(false)) {
    RegisterLockstepCards();
    RedKernel().SetArrivalRules(m_redRules.get());
    BlueKernel().SetArrivalRules(m_blueRules.get());
    SetUpLockstepWorld(*m_red, seed, groups, board);
    SetUpLockstepWorld(*m_blue, seed, groups, board);
    m_relay = std::make_unique<CGameRelay>(RedKernel(), BlueKernel());
    m_redDriver = std::make_unique<COrdersDriver>(seed * 2 + 1, deck);
    m_blueDriver = std::make_unique<COrdersDriver>(seed * 2 + 2, deck);
    DealDriverDeck(RedKernel(), *m_redDriver);
    DealDriverDeck(BlueKernel(), *m_blueDriver);
    RedKernel().StartFirstTurn();
    BlueKernel().StartFirstTurn();
    Settle();
}

CLockstepGame::~CLockstepGame() {
    m_relay.reset();
    m_blue.reset();
    m_red.reset();
}

int CLockstepGame::Battles() const {
    return m_redRules->BattlesFought();
}

CMageDlg& CLockstepGame::RedKernel() {
    return m_red->Kernel();
}

CMageDlg& CLockstepGame::BlueKernel() {
    return m_blue->Kernel();
}

namespace {

// Where a group of the set-up may stand: no structure, no keep's footprint, and no terrain that a group
// cannot stand on (the board generator keeps towns free of the same kinds).
bool GroupMayStart(const CSquare* square) {
    if (square->HasStructure() || square->GetStructurePart() != -1)
        return false;
    switch (square->GetTerrainOverride()) {
    case kTerrainWater:
    case kTerrainMountain:
    case kTerrainVolcano:
    case kTerrainVoid:
    case kTerrainSwamp:
        return false;
    default:
        return true;
    }
}

} // namespace

void SetUpLockstepWorld(CTestWorld& world, uint32_t seed, int groups, SLockstepBoard board) {
    CMageDlg& kernel = world.Kernel();
    kernel.SetPlayMode(2);
    kernel.SetOrdersMode(1);
    kernel.SetLocalHasEdge(kernel.IsLocalRed());
    kernel.Game().SeedRandom(seed);
    CSquare* keeps[2] = {};
    if (board.Generated()) {
        // Drawn from the game's generator, as the game's start draws it on both clients.
        KS_CHECK(GenerateBoard(kernel.Game(), board.mapKind, board.options));
        for (int player = 0; player < 2; ++player)
            if (CRecruitFactory* keep = kernel.GetPlayer(player)->GetKeep())
                keeps[player] = keep->GetSquare();
        if (!KS_CHECK(keeps[0] && keeps[1]))
            return;
    } else {
        keeps[0] = world.BuildStructure(0, {8, 9}, kStructureKeep, 3)->GetSquare();
        keeps[1] = world.BuildStructure(1, {3, 2}, kStructureKeep, 3)->GetSquare();
        world.BuildStructure(2, {5, 6}, kStructureTown, 1);
    }
    // The same set-up on both sides: a generator of its own, seeded alike.
    YDRandomizer layout(seed ^ 0x5eedu);
    std::vector<CPoint> cells;
    std::vector<CSquare*> squares;
    // No group starts on a structure: one on another player's keep would end the game at once.
    for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();)
        if (GroupMayStart(*cursor) && !(*cursor)->GetGroup()) {
            cells.push_back(cursor.Cell());
            squares.push_back(*cursor);
        }
    // Nor a step from a keep that is not its owner's: it would walk in and end the game in the first turn.
    const auto threatens = [&keeps](CSquare* square, int owner) {
        for (int player = 0; player < 2; ++player)
            if (player != owner && square->GetStepDistance(keeps[player]) <= 1)
                return true;
        return false;
    };
    for (int i = 0; i < groups && !cells.empty(); ++i) {
        const int owner = i % 3;
        size_t at = static_cast<size_t>(layout.Roll(static_cast<uint32_t>(cells.size() - 1)));
        if (threatens(squares[at], owner)) {
            // Drawn again among the cells that threaten no keep; a layout whose draws were all safe stays.
            std::vector<size_t> safe;
            for (size_t k = 0; k < cells.size(); ++k)
                if (!threatens(squares[k], owner))
                    safe.push_back(k);
            if (safe.empty())
                break;
            at = safe[static_cast<size_t>(layout.Roll(static_cast<uint32_t>(safe.size() - 1)))];
        }
        const CPoint cell = cells[at];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
        squares.erase(squares.begin() + static_cast<std::ptrdiff_t>(at));
        const int size = layout.Roll(2) + 1;
        CGroup* group = world.PlaceGroup(owner, cell, {});
        if (owner == 2) {
            // The neutral monsters wander under the computer's control.
            group->SetBotFlag(true);
            group->GetMoveDescript()->m_moveRange = 1;
            group->GetMoveDescript()->m_huntStyle = 3;
        }
        for (int m = 0; m < size; ++m)
            world.AddMinion(group,
                            owner == 2 ? Monster(2, 6 + layout.Roll(6)) : (m % 2 ? Archer() : Swordsman()));
    }
}

void DealDriverDeck(CMageDlg& kernel, COrdersDriver& driver) {
    // Each side's deck is its own, dealt by its driver; long games keep drawing from a deck three times the
    // repertoire.
    const int cards = std::max(kMinDriverDeckCards, 3 * static_cast<int>(driver.Repertoire().size()));
    kernel.SetupDeck(kernel.GetLocalPlayer()->GetHouse(), driver.BuildDeck(cards), 0);
    kernel.SetHandMode(true);
}

bool CLockstepGame::DealBuiltDecks(const CCardCollection& pool, int redHouse, int blueHouse) {
    CCardCollection built[2] = {CCardCollection('O'), CCardCollection('O')};
    if (!CCardCollection::BuildDeckForHouse(pool, built[0], redHouse) ||
        !CCardCollection::BuildDeckForHouse(pool, built[1], blueHouse))
        return false;
    for (CMageDlg* kernel : {&RedKernel(), &BlueKernel()}) {
        kernel->GetPlayer(0)->SetHouse(redHouse);
        kernel->GetPlayer(1)->SetHouse(blueHouse);
    }
    COrdersDriver* drivers[] = {m_redDriver.get(), m_blueDriver.get()};
    CMageDlg* kernels[] = {&RedKernel(), &BlueKernel()};
    for (size_t side = 0; side < 2; ++side) {
        std::vector<SCardRef> cards;
        for (int id : built[side].GetCardIds())
            cards.push_back({id, 0});
        drivers[side]->Shuffle(cards);
        kernels[side]->ClearHand(nullptr);
        kernels[side]->SetupDeck(built[side].GetHouse(), cards, 0);
        kernels[side]->RefillHand();
    }
    return true;
}

void CLockstepGame::SetAttacking(bool on) {
    m_redDriver->SetAttacking(on);
    m_blueDriver->SetAttacking(on);
}

void CLockstepGame::Settle() {
    while (m_relay->Deliver() > 0 || m_loop.DrainPosted() > 0) {
    }
}

size_t CLockstepGame::RunLoop() {
    return m_loop.DrainPosted();
}

SLockstepTurn CLockstepGame::Record_(int casts) {
    SLockstepTurn record;
    record.turn = RedKernel().GetTurn();
    record.redSum = Summary(RedKernel());
    record.blueSum = Summary(BlueKernel());
    record.redDigest = StateDigest(RedKernel());
    record.blueDigest = StateDigest(BlueKernel());
    record.redCards = LocalCardsDigest(RedKernel());
    record.blueCards = LocalCardsDigest(BlueKernel());
    record.casts = casts;
    return record;
}

const SLockstepTurn& CLockstepGame::PlayTurn() {
    const int moves = m_redDriver->MovesSoFar() + m_blueDriver->MovesSoFar();
    const int trainings = m_redDriver->TrainingsSoFar() + m_blueDriver->TrainingsSoFar();
    const int battles = Battles();
    const int discards = m_redDriver->DiscardsSoFar() + m_blueDriver->DiscardsSoFar();
    int casts = m_redDriver->PlayTurn(RedKernel());
    casts += m_blueDriver->PlayTurn(BlueKernel());
    // Which of red's cards went where, while they are still in the hand.
    std::vector<int> castSlots;
    for (CSpellNode* node = RedKernel().GetLocalPlayer()->GetOrders().GetPotents(); node;
         node = node->GetNextRaw())
        castSlots.push_back(RedKernel().HandIndexOf(node->GetSpell()));
    const int discardSlot = RedKernel().GetHand().GetDiscardChoice()
                                ? RedKernel().HandIndexOf(RedKernel().GetHand().GetDiscardChoice())
                                : -1;
    Settle();
    m_turns.push_back(Record_(casts));
    SLockstepTurn& record = m_turns.back();
    record.discards = m_redDriver->DiscardsSoFar() + m_blueDriver->DiscardsSoFar() - discards;
    record.redCastSlots = std::move(castSlots);
    record.redDiscardSlot = discardSlot;
    record.moves = m_redDriver->MovesSoFar() + m_blueDriver->MovesSoFar() - moves;
    record.trainings = m_redDriver->TrainingsSoFar() + m_blueDriver->TrainingsSoFar() - trainings;
    record.battles = Battles() - battles;
    return record;
}

int CLockstepGame::Play(int turns) {
    int inStep = 0;
    for (int i = 0; i < turns && !Over(); ++i) {
        if (!PlayTurn().InStep())
            break;
        ++inStep;
    }
    return inStep;
}

bool CLockstepGame::Over() {
    return RedKernel().IsGameOver() && BlueKernel().IsGameOver();
}

std::string CLockstepGame::DigestDifference() {
    std::istringstream red(StateDigestText(RedKernel()));
    std::istringstream blue(StateDigestText(BlueKernel()));
    std::ostringstream out;
    std::string r;
    std::string b;
    for (int line = 1;; ++line) {
        const bool moreRed = static_cast<bool>(std::getline(red, r));
        const bool moreBlue = static_cast<bool>(std::getline(blue, b));
        if (!moreRed && !moreBlue)
            break;
        if (r != b)
            out << "line " << line << "\n  red:  " << r << "\n  blue: " << b << '\n';
        r.clear();
        b.clear();
    }
    return out.str();
}
