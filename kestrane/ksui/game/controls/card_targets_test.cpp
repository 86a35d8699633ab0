// Every card of the game dragged from the hand over a board that holds every kind of target: each is taken
// somewhere of the kind its rules text names, and where it is refused the tip says why truly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/spellcursor_ui.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/potents.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "orb_test_paths.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace card_targets_test {

// A screen over a test world with the game's cards, their data and costs, and the art the screen draws.
class CardTargetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGameScreenArt(home));
        std::string error;
        ASSERT_TRUE(m_world->LoadCardSetData(&error)) << error;
    }
    void TearDown() override {
        if (m_screen)
            m_screen->Detach();
        m_screen.reset();
        m_world.reset();
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    // The screen, made once the board is set: it draws the board at once.
    CGameScreen& Screen() {
        if (!m_screen) {
            for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
                m_world->Red()->GetManaPool().AddCost(kind, 99);
            m_screen = std::make_unique<CGameScreen>(m_world->Kernel());
            m_screen->Attach();
            m_screen->Board().RedrawAll();
        }
        return *m_screen;
    }
    // The card into red's hand, its cost in the house of its data.
    CSpell* DrawCard(int id) {
        const CCardData* data = GetCardManager().FindCardData(id);
        const int house = data ? data->cost.GetHouse() : 0;
        return m_world->Kernel().Cards().Hand().Draw(m_world->Red(), id, house);
    }
    CPoint At(const CSquare* square) { return SquareToWindow(square->GetLocalViewPos()); }
    // The card's button pressed and the pointer moved to the point: the tip shown there.
    std::string DragTo(CSpell* card, CPoint to) {
        CSpellButton* button = Screen().Pointer().CardButtonOf(card);
        if (!button) {
            ADD_FAILURE() << "the card has no button";
            return {};
        }
        const CPoint from = button->GetRect().CenterPoint();
        Screen().OnLButtonDown(plat::MK_LBUTTON, from);
        Screen().OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y + 30));
        Screen().OnMouseMove(plat::MK_LBUTTON, to);
        return Screen().Pointer().GetTooltip();
    }
    void Release(CPoint at) { Screen().OnLButtonUp(0, at); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    SGameSpellsScope m_spells;
    std::unique_ptr<CTestWorld> m_world = std::make_unique<CTestWorld>();
    std::unique_ptr<CGameScreen> m_screen;
};

// A hero card cast on one of the player's keeps or towns: dropped on the keep's own square, on a tower of
// the keep or into the keep's pane it is taken, names the keep's square, and the hero stands there once the
// spell is carried out; the opponent's keep refuses it for the card's own condition.
TEST_F(CardTargetsTest, OgiIsCastOnTheKeepFromItsSquareItsTowersAndItsPane) {
    constexpr int kOgi = 413;
    CSquare* keepSquare = m_world->Square(4, 8);
    ASSERT_NE(keepSquare->CreateKeep(0), nullptr);
    CSquare* blueKeep = m_world->Square(3, 2);
    ASSERT_NE(blueKeep->CreateKeep(1), nullptr);
    Screen();
    struct Place {
        const char* what;
        std::function<CPoint()> point;
    };
    const Place places[] = {
        {"the keep's square", [&] { return At(keepSquare); }},
        {"the keep's upper tower", [&] { return At(m_world->Square(4, 7)); }},
        {"the keep's left tower", [&] { return At(m_world->Square(3, 8)); }},
        {"the keep's pane",
         [&] {
             Screen().Pointer().OpenRightBar(keepSquare);
             CStructurePane* pane = Screen().Pointer().GetRightBar();
             return pane ? pane->GetPaneRect()->CenterPoint() : CPoint(-1, -1);
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        CSpell* ogi = DrawCard(kOgi);
        ASSERT_NE(ogi, nullptr);
        const CPoint at = place.point();
        EXPECT_EQ(DragTo(ogi, at), "");
        Release(at);
        EXPECT_TRUE(m_world->Red()->GetOrders().HasPotent(ogi));
        EXPECT_EQ(ogi->GetSquare(), keepSquare);
        sp_UncastPotent(ogi);
        Screen().Pointer().CloseRightBar();
        m_world->Kernel().Cards().Hand().Remove(ogi);
    }

    CSpell* ogi = DrawCard(kOgi);
    ASSERT_NE(ogi, nullptr);
    EXPECT_EQ(DragTo(ogi, At(blueKeep)), "Blocked by: the card's own condition");
    Release(At(blueKeep));
    EXPECT_FALSE(m_world->Red()->GetOrders().HasPotent(ogi));
    EXPECT_EQ(DragTo(ogi, At(keepSquare)), "");
    Release(At(keepSquare));
    ASSERT_TRUE(m_world->Red()->GetOrders().HasPotent(ogi));
    TCountedRef<CSpell> cast(ogi);
    m_world->Kernel().Cards().TakePotentsFromHand();
    ASSERT_TRUE(m_world->Kernel().ExecuteSpell(ogi, 0, nullptr));
    CGroup* group = keepSquare->GetGroup();
    ASSERT_NE(group, nullptr);
    bool hero = false;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        hero = hero || m->FindSpell(4161) != nullptr;
    EXPECT_TRUE(hero) << "Ogi stands in the keep";
}

// --- every card ---

// The kinds of target a rules text names.
enum class EKind { Minion, Group, Structure, Square, World };
// Whose target the text names: anybody's, the caster's, not the caster's, the neutral player's.
enum class EWhose { Any, Own, Other, Neutral };

const char* KindName(EKind kind) {
    static const char* const kNames[] = {"minion", "group", "keep or town", "square", "world"};
    return kNames[static_cast<int>(kind)];
}

// The sorts of target inside the kinds: a recruit or a monster, a recruit group or a monster group, a
// keep or a town, a square beside a keep or beside a town.
enum class ESort {
    Recruit,
    Monster,
    RecruitGroup,
    MonsterGroup,
    Keep,
    Town,
    Square,
    BesideKeep,
    BesideTown,
    World
};

const char* SortName(ESort sort) {
    static const char* const kNames[] = {
        "recruit", "monster", "recruit group",        "monster group",        "keep",
        "town",    "square",  "square beside a keep", "square beside a town", "world"};
    return kNames[static_cast<int>(sort)];
}

// What a card's rules text says it is cast on: the phrase after "Cast on", else what a summoning or a
// change of terrain names, else the world; the kind, whose, and every sort the phrase names ("a minion":
// a recruit and a monster; "one of your keeps or towns": the player's keeps and towns).
struct SNamedTarget {
    std::string phrase;
    EKind kind = EKind::World;
    EWhose whose = EWhose::Any;
    std::vector<ESort> sorts;
};

bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The first word of a phrase that names a kind of target ("recruit group" is a group, "a plains, forest
// ... square" a square).
EKind FirstKindNamed(const std::string& phrase) {
    struct SWord {
        const char* word;
        EKind kind;
    };
    static const SWord kWords[] = {
        {"recruit group", EKind::Group}, {"monster group", EKind::Group}, {"group", EKind::Group},
        {"keep", EKind::Structure},      {"town", EKind::Structure},      {"square", EKind::Square},
        {"volcano", EKind::Square},      {"plains", EKind::Square},       {"recruit", EKind::Minion},
        {"minion", EKind::Minion},       {"monster", EKind::Minion},      {"swordsm", EKind::Minion},
        {"archer", EKind::Minion},
    };
    size_t first = std::string::npos;
    EKind kind = EKind::World;
    for (const SWord& w : kWords) {
        const size_t at = phrase.find(w.word);
        if (at < first) {
            first = at;
            kind = w.kind;
        }
    }
    return kind;
}

// A square "next to one of your keeps or towns", "beside a keep or town of yours": the square beside each
// sort of structure the phrase names, of whose it names.
void AddBesideSorts(SNamedTarget& named) {
    const std::string& p = named.phrase;
    size_t at = p.find("next to ");
    if (at == std::string::npos)
        at = p.find("beside ");
    if (at == std::string::npos)
        return;
    const std::string structure = p.substr(at);
    if (Has(structure, "keep"))
        named.sorts.push_back(ESort::BesideKeep);
    if (Has(structure, "town"))
        named.sorts.push_back(ESort::BesideTown);
    if (Has(structure, "one of your") || Has(structure, "of yours"))
        named.whose = EWhose::Own;
}

SNamedTarget TargetNamedBy(const std::string& text) {
    SNamedTarget named;
    const size_t cast = text.find("Cast on ");
    if (cast == std::string::npos) {
        // "Summons a Giant on a mountain square", "The square becomes water", "Three Goldcaps appear on the
        // square": a square; the rest acts on the world (or on a square of its own choice).
        named.phrase = text.substr(0, text.find('.'));
        const std::string& p = named.phrase;
        const bool summonsOnSquare = (p.rfind("Summons ", 0) == 0 || Has(p, " appear")) &&
                                     (Has(p, " on the square") || Has(p, " on a ")) && !Has(p, "random");
        named.kind = p.rfind("The square", 0) == 0 || summonsOnSquare ? EKind::Square : EKind::World;
        named.sorts.push_back(named.kind == EKind::Square ? ESort::Square : ESort::World);
        if (named.kind == EKind::Square)
            AddBesideSorts(named);
        return named;
    }
    const size_t from = cast + 8;
    named.phrase = text.substr(from, text.find_first_of(".:;", from) - from);
    const std::string& p = named.phrase;
    named.kind = FirstKindNamed(p);
    // The noun the phrase starts with says whose ("one of your recruits whose group ...", "a keep or town
    // of yours"); what follows says where ("a group next to a town of yours").
    std::string head = p;
    for (const char* cut : {" that ", " whose ", " with ", " next ", " beside ", " on a ", " standing ",
                            " alone ", " for ", ", "})
        head = head.substr(0, head.find(cut));
    if (Has(head, "either player") || Has(head, "yours or your opponent's") || Has(head, "anybody's") ||
        Has(head, "monster or one of your"))
        named.whose = EWhose::Any;
    else if (Has(head, "one of your") || Has(head, "your own") || Has(head, "of yours"))
        named.whose = EWhose::Own;
    else if (Has(head, "neutral player"))
        named.whose = EWhose::Neutral;
    else if (Has(head, "another player's") || Has(head, "not yours"))
        named.whose = EWhose::Other;
    switch (named.kind) {
    case EKind::Minion: {
        const bool minions = Has(head, "minion");
        if (minions || Has(head, "recruit") || Has(head, "swordsm") || Has(head, "archer"))
            named.sorts.push_back(ESort::Recruit);
        if (minions || Has(head, "monster"))
            named.sorts.push_back(ESort::Monster);
        break;
    }
    case EKind::Group:
        if (!Has(head, "monster group"))
            named.sorts.push_back(ESort::RecruitGroup);
        if (!Has(head, "recruit group"))
            named.sorts.push_back(ESort::MonsterGroup);
        break;
    case EKind::Structure:
        if (Has(head, "keep"))
            named.sorts.push_back(ESort::Keep);
        if (Has(head, "town") || Has(head, "colony"))
            named.sorts.push_back(ESort::Town);
        break;
    case EKind::Square:
        named.sorts.push_back(ESort::Square);
        AddBesideSorts(named);
        break;
    case EKind::World:
        named.sorts.push_back(ESort::World);
        break;
    }
    return named;
}

// The target's kind, as the card's own target type counts it (1 recruit, 2 monster, 3 minion, 4 recruit
// group, 8 monster group, 12 group, 16 and 32 square, 64 structure, 128 world).
bool IsOfTargetType(CSpellTarget* target, int type) {
    if (auto* minion = dynamic_cast<YDCreature*>(target))
        return (type & (minion->IsMonster() ? 2 : 1)) != 0;
    if (auto* group = dynamic_cast<CGroup*>(target))
        return (type & (group->IsRecruitGroup() ? 4 : 8)) != 0;
    if (auto* square = dynamic_cast<CSquare*>(target))
        return type == 16 || type == 32 || (type == 64 && square->HasStructure());
    return type == 128 && dynamic_cast<CRuleTarget*>(target) != nullptr;
}

// What the drop found under the pointer, in the words of a rules text.
struct SFound {
    CSpellTarget* target = nullptr;
    ESort sort = ESort::World;
    CPlayer* owner = nullptr;
    // For a free square: the owners of the keeps and towns it touches (one of the eight squares around it
    // holds the structure or, for a keep, one of its towers).
    std::vector<CPlayer*> keepsBeside, townsBeside;
};

SFound Describe(CSpellTarget* target) {
    SFound found;
    found.target = target;
    if (auto* minion = dynamic_cast<YDCreature*>(target)) {
        found.sort = minion->IsMonster() ? ESort::Monster : ESort::Recruit;
        found.owner = minion->GetController();
    } else if (auto* group = dynamic_cast<CGroup*>(target)) {
        found.sort = group->IsRecruitGroup() ? ESort::RecruitGroup : ESort::MonsterGroup;
        found.owner = group->GetController();
    } else if (auto* square = dynamic_cast<CSquare*>(target)) {
        found.sort = !square->HasStructure()                        ? ESort::Square
                     : square->GetStructureKind() == kStructureKeep ? ESort::Keep
                                                                    : ESort::Town;
        found.owner = square->HasStructure() ? square->GetStructure()->GetOwner() : nullptr;
        if (found.sort == ESort::Square && square->GetStructurePart() == -1)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    CSquare* near = square->Kernel()->GetSquareAt(square->GetPos() + CPoint(dx, dy), true);
                    CSquare* keep = near ? near->GetFootprintKeepSquare() : nullptr;
                    if (keep)
                        found.keepsBeside.push_back(keep->GetStructure()->GetOwner());
                    else if (near && near->HasStructure())
                        found.townsBeside.push_back(near->GetStructure()->GetOwner());
                }
    }
    return found;
}

// The players a text tells apart: the caster and the neutral player.
struct SPlayers {
    CPlayer* caster;
    CPlayer* neutral;
};

bool Whose(CPlayer* owner, EWhose whose, const SPlayers& players) {
    switch (whose) {
    case EWhose::Own:
        return owner == players.caster;
    case EWhose::Other:
        return owner != players.caster;
    case EWhose::Neutral:
        return owner == players.neutral;
    default:
        return true;
    }
}

// Whether what was found is of the sort and whose the text names: a keep or town is a square too, and a
// card of a group target type on a minion's group is taken on the minion (a minion card there asks which).
bool IsNamed(const SFound& found, ESort sort, const SNamedTarget& named, const SPlayers& players, int type) {
    if (sort == ESort::BesideKeep || sort == ESort::BesideTown) {
        // Beside that sort of structure only, so that the other sort does not take the card in its place.
        const bool keep = sort == ESort::BesideKeep;
        const std::vector<CPlayer*>& owners = keep ? found.keepsBeside : found.townsBeside;
        const std::vector<CPlayer*>& others = keep ? found.townsBeside : found.keepsBeside;
        return others.empty() && std::any_of(owners.begin(), owners.end(), [&](CPlayer* owner) {
                   return Whose(owner, named.whose, players);
               });
    }
    const bool structure = found.sort == ESort::Keep || found.sort == ESort::Town;
    const bool sortMatches =
        found.sort == sort || (sort == ESort::Square && structure) ||
        ((type & 12) != 0 && sort == ESort::Recruit && found.sort == ESort::RecruitGroup) ||
        ((type & 12) != 0 && sort == ESort::Monster && found.sort == ESort::MonsterGroup);
    if (!sortMatches)
        return false;
    if (sort == ESort::Square || sort == ESort::World)
        return true;
    return Whose(found.owner, named.whose, players);
}

// A place of the screen to drag to: it opens the pane or fills the group bar it lies in, and answers its
// point (x -1 when it is not shown).
struct SDropPlace {
    std::function<CPoint()> locate;
    std::string where;
};

// A board with a target of every kind for both players and the neutral one: keeps with their towers,
// towns with groups and without, recruit groups of one to five of every kind, on the terrains a card
// may ask for, monster groups, and squares of every terrain.
class EveryCardTest : public CardTargetsTest {
protected:
    void BuildBoard() {
        CTestWorld& w = *m_world;
        // The board is a diamond: row 0 holds cells 4 to 6, rows 5 and 6 all twelve, row 11 cells 5 to 7.
        ASSERT_NE(w.Square(6, 9)->CreateKeep(0), nullptr);
        // Red's keep stands empty, its garrison beside it; blue's keeps its own.
        CGroup* garrison = w.Square(6, 9)->GetGroup();
        ASSERT_NE(garrison, nullptr);
        w.Square(6, 9)->RemoveGroup(garrison);
        garrison->SetSquare(w.Square(7, 7));
        w.Square(7, 7)->AddGroup(garrison);
        ASSERT_NE(w.Square(5, 2)->CreateKeep(1), nullptr);
        const std::pair<CPoint, int> towns[] = {{{2, 8}, 0}, {{8, 10}, 0}, {{2, 4}, 1},
                                                {{8, 3}, 1}, {{0, 5}, 2},  {{9, 3}, 2}};
        for (const auto& [cell, owner] : towns)
            ASSERT_NE(w.Square(cell)->CreateTown(owner), nullptr) << cell.x << "," << cell.y;
        const std::pair<CPoint, int> terrains[] = {
            {{7, 6}, kTerrainDesert},    {{9, 4}, kTerrainDesert},   {{6, 6}, kTerrainDesert},
            {{9, 7}, kTerrainForest},    {{5, 11}, kTerrainForest},  {{3, 6}, kTerrainForest},
            {{8, 6}, kTerrainWater},     {{8, 5}, kTerrainWater},    {{3, 5}, kTerrainMountain},
            {{10, 6}, kTerrainMountain}, {{7, 11}, kTerrainVolcano}, {{1, 5}, kTerrainSwamp},
            {{0, 6}, kTerrainIce},       {{11, 7}, kTerrainBarren},  {{6, 11}, kTerrainLava},
        };
        for (const auto& [cell, kind] : terrains)
            ASSERT_TRUE(SetSquareTerrain(w.Square(cell), kind, w.Neutral(), 0, false))
                << cell.x << "," << cell.y;
        const int body = kHouseBodyBit.value;
        struct SGroupAt {
            int player;
            CPoint cell;
            std::initializer_list<SMinionSpec> minions;
        };
        const SGroupAt groups[] = {
            {0, {8, 10}, {Swordsman(), Archer()}},
            {0, {4, 9}, {Swordsman()}},
            {0, {8, 8}, {Archer()}},
            {0, {4, 7}, {Swordsman(), Archer()}},
            {0, {3, 7}, {Swordsman(), Archer(), Swordsman()}},
            {0, {7, 6}, {Swordsman(), Archer(), Swordsman(), Archer(), Ziggy()}},
            {0, {9, 7}, {Swordsman(), Archer()}},
            {0, {4, 10}, {Archer(body)}},
            {0, {10, 7}, {Swordsman(body), Archer(body)}},
            {0, {11, 6}, {Monster(3, 10)}},
            {0, {1, 6}, {Monster(2, 6), Monster(2, 6)}},
            {1, {8, 3}, {Swordsman(), Archer()}},
            {1, {7, 4}, {Swordsman()}},
            {1, {3, 3}, {Archer()}},
            {1, {4, 4}, {Swordsman(), Archer(), Swordsman()}},
            {1, {9, 4}, {Swordsman(), Archer()}},
            {1, {1, 4}, {Swordsman(body), Archer(body)}},
            {1, {6, 0}, {Monster(3, 10)}},
            {1, {10, 5}, {Monster(2, 6), Monster(2, 6)}},
            {0, {10, 8}, {Monster(3, 10), Archer(), Swordsman()}},
            {1, {2, 7}, {Monster(3, 10), Archer(), Swordsman()}},
            {1, {8, 9}, {Swordsman(), Archer()}},
            {2, {5, 6}, {Monster(3, 10)}},
            {2, {11, 5}, {Monster(2, 6), Monster(2, 6)}},
        };
        for (const SGroupAt& g : groups)
            ASSERT_NE(w.PlaceGroup(g.player, g.cell, g.minions), nullptr) << g.cell.x << "," << g.cell.y;
    }

    // Every place a card can be dropped: each square of the board in view, the globe, the pane of each
    // structure, and each minion's tile in the group bar.
    std::vector<SDropPlace> Places() {
        std::vector<SDropPlace> places;
        CBoardPointer& pointer = Screen().Pointer();
        std::vector<CSquare*> structures, groups;
        for (SBoardCursor cursor(m_world->Kernel().GetBoard(), true); cursor.Next();) {
            CSquare* square = *cursor;
            const CPoint at = At(square);
            if (BoardViewRect().PtInRect(at))
                places.push_back({[&pointer, at] {
                                      pointer.CloseRightBar();
                                      return at;
                                  },
                                  "square " + Cell(square)});
            if (square->HasStructure())
                structures.push_back(square);
            if (square->GetGroup())
                groups.push_back(square);
        }
        const CRect view = BoardViewRect();
        CPoint globe(-1, -1);
        for (int y = view.top; y < view.bottom && globe.x < 0; ++y)
            for (int x = view.left; x < view.right && globe.x < 0; ++x)
                if (IsGlobeAtWindowPoint(CPoint(x, y)))
                    globe = CPoint(x, y);
        places.push_back({[&pointer, globe] {
                              pointer.CloseRightBar();
                              return globe;
                          },
                          "the globe"});
        for (CSquare* square : structures)
            places.push_back({[&pointer, square] {
                                  pointer.OpenRightBar(square);
                                  CStructurePane* pane = pointer.GetRightBar();
                                  return pane ? pane->GetVisibleRect().CenterPoint() : CPoint(-1, -1);
                              },
                              "the pane of " + Cell(square)});
        for (CSquare* square : groups)
            for (size_t i = 0; i < static_cast<size_t>(square->GetGroup()->GetSize()); ++i)
                places.push_back({[&pointer, square, i] {
                                      pointer.CloseRightBar();
                                      pointer.ShowInGroupBar(square, 1);
                                      const std::vector<YDCreature*>& tiles =
                                          pointer.GetGroupBar()->GetTiles();
                                      auto* tile =
                                          i < tiles.size()
                                              ? dynamic_cast<CMinionSubscriber*>(tiles[i]->PeekSubscriber())
                                              : nullptr;
                                      return tile ? tile->GetTileRect().CenterPoint() : CPoint(-1, -1);
                                  },
                                  "tile " + std::to_string(i) + " of " + Cell(square)});
        return places;
    }
    static std::string Cell(const CSquare* square) {
        return "<" + std::to_string(square->GetX()) + ", " + std::to_string(square->GetY()) + ">";
    }
};

// One card's drops: at each place what was under the pointer, the judge's verdict and the tip shown.
struct SDropSeen {
    std::string where;
    SFound found;
    SCastVerdict verdict;
    std::string tip;
};

TEST_F(EveryCardTest, EachCardIsTakenWhereItsTextSaysAndARefusalSaysWhyTruly) {
    BuildBoard();
    ASSERT_FALSE(HasFatalFailure());
    // Late in a game: a card that waits for a turn may be cast.
    m_world->Kernel().Turn().SetNumber(30);
    std::map<int, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards/texts")) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t tab = line.find('\t');
            const size_t second = line.find('\t', tab + 1);
            if (tab != std::string::npos && second != std::string::npos)
                texts[std::stoi(line.substr(0, tab))] = line.substr(second + 1);
        }
    }
    std::vector<int> cards;
    for (const SSpellRegistration& r : GetSpellRegistrations())
        if (!r.helper)
            cards.push_back(r.id);
    ASSERT_GT(cards.size(), 500u);
    const std::vector<SDropPlace> places = Places();
    CPlayer* red = m_world->Red();
    const SPlayers players{red, m_world->Neutral()};
    int checked = 0;
    for (int id : cards) {
        const auto text = texts.find(id);
        ASSERT_NE(text, texts.end()) << "card " << id << " has no rules text";
        const SNamedTarget named = TargetNamedBy(text->second);
        CSpell* card = DrawCard(id);
        ASSERT_NE(card, nullptr) << id;
        const int type = card->GetTargetType();
        SCOPED_TRACE(std::to_string(id) + " " + card->GetName() + ": \"" + named.phrase + "\" (" +
                     KindName(named.kind) + ", target type " + std::to_string(type) + ")");
        std::vector<SDropSeen> seen;
        CSpellButton* button = Screen().Pointer().CardButtonOf(card);
        ASSERT_NE(button, nullptr);
        const CPoint from = button->GetRect().CenterPoint();
        for (const SDropPlace& place : places) {
            const CPoint at = place.locate();
            if (at.x < 0) {
                ADD_FAILURE() << place.where << " is not shown";
                continue;
            }
            Screen().OnLButtonDown(plat::MK_LBUTTON, from);
            Screen().OnMouseMove(plat::MK_LBUTTON, CPoint(from.x, from.y - 30));
            Screen().OnMouseMove(plat::MK_LBUTTON, at);
            SDropSeen drop;
            drop.where = place.where;
            drop.found = Describe(Screen().Pointer().SpellTargetAt(at, card));
            drop.tip = Screen().Pointer().GetTooltip();
            // Let go where nothing takes it.
            Screen().OnMouseMove(plat::MK_LBUTTON, CPoint(1, 1));
            Screen().OnLButtonUp(0, CPoint(1, 1));
            if (drop.found.target)
                drop.verdict = JudgeCast(card, drop.found.target);
            if (drop.found.target && !drop.found.target->IsWhirlpool())
                seen.push_back(drop);
        }
        Screen().Pointer().CloseRightBar();
        ASSERT_FALSE(red->GetOrders().HasPotent(card));
        m_world->Kernel().Cards().Hand().Remove(card);

        for (const SDropSeen& drop : seen) {
            if (drop.verdict.Allowed()) {
                EXPECT_EQ(drop.tip, "") << drop.where;
                continue;
            }
            // Every refusal says why, and a reason that names the kind the card is cast on is true.
            EXPECT_EQ(drop.tip.rfind("Blocked by: ", 0), 0u) << drop.where << ": " << drop.tip;
            if (drop.verdict.code == ECastVerdict::WrongKind && drop.verdict.text.empty()) {
                EXPECT_FALSE(IsOfTargetType(drop.found.target, type)) << drop.where << ": " << drop.tip;
            }
        }
        // The card is taken on a target of every sort the text names.
        for (ESort sort : named.sorts) {
            // Every keep is a player's.
            if (sort == ESort::Keep && named.whose == EWhose::Neutral)
                continue;
            const bool taken = std::any_of(seen.begin(), seen.end(), [&](const SDropSeen& drop) {
                return drop.verdict.Allowed() && IsNamed(drop.found, sort, named, players, type);
            });
            if (!taken) {
                std::string refusals;
                for (const SDropSeen& drop : seen)
                    if (IsNamed(drop.found, sort, named, players, type))
                        refusals += "\n  " + drop.where + ": " + drop.tip;
                ADD_FAILURE() << "taken on no " << SortName(sort) << " the text names;" << refusals;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(cards.size()));
}

} // namespace card_targets_test
