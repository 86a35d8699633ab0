// orb_help_shot <out prefix> <home folder> <settings folder>: shows the game screen over a small game drawn
// from the art of the home folder (the build's generated placeholders) and writes four PNGs: the help of a
// card minion opened from its tile (-minion), the help of a house's recruit (-recruit), the spell popup of a
// card with its face buttons (-spell) and the card that pops up over the board where a spell takes effect
// (-card), each as the screen shows it (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots). A recruit
// has no picture of its own: its lines stand on black. Then, with the cards and rules texts of the home,
// the popup of a card in the hand (-hand) and the card of a spell the opponent cast (-cast).
// Fails when the art is missing, a box was raised, a popup did not open, a card showed no rules text or a
// card's rules text does not fit its card.
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/layout_rects.h"
#include "shot_session.h"

namespace {

// probe: a window point that must not be black (the popup's picture, or the board beside a popup without
// one).
bool Shoot(CShotSession& session, QWidget* w, const std::string& path, const char* what,
           QPoint probe = QPoint(400, 300)) {
    QImage image;
    int scale = 1;
    if (!session.Shoot(w, path, &image, &scale))
        return false;
    const bool drawn = (image.pixel(probe.x() * scale, probe.y() * scale) & 0xFFFFFF) != 0;
    std::printf("orb_help_shot: %s %dx%d device pixels at scale %d -> %s\n", what, image.width(),
                image.height(), scale, path.c_str());
    return drawn;
}

// The cards whose rules text does not fit the card's text box when the kind line takes two lines (the
// smaller box), in the card text's own font.
std::string CardsWhoseTextOverflows(plat::Window& text) {
    std::string overflowing;
    const CRect* box = GetLayoutRect(kCardTextText, 2);
    for (const auto& [id, card] : GetCardManager().GetCardTable())
        if (box && !card.texts[0].empty() &&
            !TextFitsBox(card.texts[0], CRect(CPoint(0, 0), box->Size()), text.GetFont()))
            overflowing += " " + std::to_string(id);
    return overflowing;
}

// The card shows the rules text that the home's card texts give it.
bool ShowsRulesText(CSpellHelp* card, int id) {
    const std::string& text = GetCardManager().GetCardField(id, kCardTextRules);
    const bool shown = card && !text.empty() && card->CardText().IsWindowVisible() &&
                       card->CardText().GetWindowText() == text;
    if (!shown)
        std::fprintf(stderr, "orb_help_shot: card %d does not show its rules text \"%s\"\n", id,
                     text.c_str());
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    CShotSession session(argc, argv, "orb_help_shot");
    if (session.Failure())
        return session.Failure();
    RegisterScreenLayout();
    const std::string prefix = session.Out();
    const int missing = PreloadUIImages(2, 2) + PreloadUIImages(22, 82) + PreloadUIImages(88, 145) +
                        PreloadUIImages(206, 211) + PreloadUIImages(223, 236);

    CTestWorld world;
    world.DefineCard(12, "Ember Wolf");
    // Texts enough for the popup's face buttons.
    GetCardManager().GetOrAddCardData(12).texts = {"Summons a wolf of embers.", "It bites twice.",
                                                   "Burns what it bites."};
    CGroup* red = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    YDCreature* wolf =
        new COtherCreature(world.Red(), nullptr, CritterStats{3, 0, 9, 1, 1, 2, 0}, 8, "Ember Wolf", 12, 0);
    red->InsertMinion(wolf, 2);
    world.Kernel().SetOrdersMode(EOrdersMode::Live);

    // As a game's start decides it: red, the local player, holds the edge.
    world.Kernel().SetEdgePlayer(nullptr);
    CGameScreen screen(world.Kernel());
    screen.Attach();
    if (!screen.CreateScreen()) {
        std::fprintf(stderr, "orb_help_shot: cannot create the window\n");
        return 1;
    }
    screen.Board().RedrawAll();
    screen.Pointer().ShowInGroupBar(red->GetSquare(), 1);
    QWidget* w = screen.Widget();
    w->show();
    w->raise();
    session.Run(500);
    bool good = true;

    // The wolf's help from a double click on its tile.
    auto* tile = dynamic_cast<CMinionSubscriber*>(wolf->PeekSubscriber());
    if (tile)
        screen.OnLButtonDblClk(0, tile->GetTileRect().CenterPoint());
    session.Run(400);
    good =
        screen.Dialogs().GetMinionHelp() && Shoot(session, w, prefix + "-minion.png", "minion help") && good;
    screen.Dialogs().CloseMinionHelp();

    // A house's recruit.
    screen.Presenter().ShowMinionHelpById(5);
    session.Run(400);
    good = screen.Dialogs().GetMinionHelp() &&
           Shoot(session, w, prefix + "-recruit.png", "recruit help", QPoint(640, 300)) && good;
    screen.Dialogs().CloseMinionHelp();

    // The spell popup of a card.
    TCountedRef<CSpell> spell(new CTestSquareSpell(world.Red(), 12, nullptr));
    screen.Pointer().ShowSpellPopup(spell.Get());
    session.Run(400);
    good = screen.Dialogs().GetSpellHelp() && Shoot(session, w, prefix + "-spell.png", "spell popup") && good;
    screen.Dialogs().CloseSpellHelp();

    // The card over the board where the spell takes effect, once it has zoomed open.
    CShotLater later;
    later.At(600, [&] {
        good =
            screen.Dialogs().GetSpellCard() && Shoot(session, w, prefix + "-card.png", "board card") && good;
    });
    screen.Presenter().ShowSpellCard(spell.Get(), red->GetSquare(), kBoardCardPopMode);

    // The cards of the home with their rules texts: one in the hand, and one the opponent casts.
    std::string error;
    if (!world.LoadCardSetData(&error) || GetCardManager().ImportCardTexts() == 0) {
        std::fprintf(stderr, "orb_help_shot: no cards or no card texts in the home: %s\n", error.c_str());
        good = false;
    }
    // Their rules texts are part of the recorded pictures: a new wording is recorded anew.
    constexpr int kHandCard = 155; // Possession
    constexpr int kCastCard = 114; // Accursed Minion
    TCountedRef<CSpell> held(new CTestSquareSpell(world.Red(), kHandCard, nullptr));
    TCountedRef<CSpell> cast(new CTestSquareSpell(world.Blue(), kCastCard, nullptr));
    screen.Pointer().ShowSpellPopup(held.Get());
    session.Run(400);
    CSpellHelp* popup = screen.Dialogs().GetSpellHelp();
    good = popup && ShowsRulesText(popup, kHandCard) &&
           Shoot(session, w, prefix + "-hand.png", "hand card") && good;
    const std::string overflowing = popup ? CardsWhoseTextOverflows(popup->CardText()) : std::string();
    if (!overflowing.empty()) {
        std::fprintf(stderr, "orb_help_shot: rules texts too long for the card:%s\n", overflowing.c_str());
        good = false;
    }
    screen.Dialogs().CloseSpellHelp();

    // As the opponent's cast shows it: the full card, until the player closes it.
    CShotLater opponent;
    opponent.At(600, [&] {
        CSpellHelp* card = screen.Dialogs().GetSpellCard();
        good = ShowsRulesText(card, kCastCard) &&
               Shoot(session, w, prefix + "-cast.png", "opponent's card") && good;
        if (card)
            card->Close();
    });
    screen.Presenter().ShowSpellCard(cast.Get(), nullptr, 3);

    std::printf("orb_help_shot: %d pictures missing, %zu boxes\n", missing, session.Boxes().Boxes().size());
    good = good && missing == 0 && session.NoBoxes();
    screen.Detach();
    return session.Finish(good);
}
