#include "tools/dialogs/dialog_shots.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mirovane/mvdata/library_startup.h"
#include "mirovane/mvdialogs/connecting.h"
#include "mirovane/mvdialogs/edit_dialog.h"
#include "mirovane/mvdialogs/image_dialog.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvdialogs/progress_dialogs.h"
#include "mirovane/mvdialogs/zoom_dialog.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/sconstraint/coll_constraint.h"
#include "orbhold/selements/art_credits.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/card/card_dialog.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/game_library.h"
#include "orbhold/sui/common/house_table.h"
#include "orbhold/sui/dialogs/deck_dialogs.h"
#include "orbhold/sui/dialogs/deck_open_dialog.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/dc.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/registry.h"
#include "tools/golden/fixed_folder.h"
#include "tools/golden/run_later.h"

namespace shots {

namespace {

constexpr int kPaintMs = 400;

plat::ScriptedPresenter& Boxes() {
    static plat::ScriptedPresenter presenter;
    return presenter;
}

void Pump(int ms) {
    plat::TheEventLoop().Wait(ms);
}

// Where the pictures go, how they are named and the golden hashes they are compared with.
struct SShooter {
    std::string folder;
    std::string tag;
    shots::CGoldenCheck* golden;
    SShotResult result;

    // What the screen shows of the widget now, in device pixels.
    QImage GrabNow(QWidget* w, const std::string& name) {
        if (!w) {
            result.failures.push_back(name + ": no window");
            return {};
        }
        const QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
        if (shot.isNull())
            result.failures.push_back(name + ": nothing grabbed");
        return shot.toImage();
    }
    // Writes the picture as a PNG and compares it with its golden hash (leaving out the masked rectangles,
    // in the picture's pixels).
    void Keep(const QImage& picture, const std::string& name, const std::vector<QRect>& masked = {}) {
        const std::string file = folder + "/dialog-" + name + "-" + tag + ".png";
        if (picture.isNull() || !picture.save(QString::fromStdString(file), "PNG")) {
            result.failures.push_back(name + ": cannot write " + file);
            return;
        }
        result.written.push_back(file);
        if (golden) {
            const std::string failure = golden->Check("dialog-" + name + "-" + tag, picture, file, masked);
            if (!failure.empty())
                result.failures.push_back(failure);
        }
    }
    // Lets the widget paint, then keeps what the screen shows of it. A picture that differs from its golden
    // hash is grabbed again a few times: a loaded machine may not have finished painting.
    // masked: widgets inside w whose pixels the golden hash leaves out.
    QImage Grab(QWidget* w, const std::string& name, const std::vector<const QWidget*>& masked = {}) {
        if (w)
            w->raise();
        Pump(kPaintMs);
        QImage picture = GrabNow(w, name);
        const std::string entry = "dialog-" + name + "-" + tag;
        const std::vector<QRect> rects = MaskedRects(w, masked, picture);
        for (int again = 0;
             again < 4 && golden && !picture.isNull() && !golden->Matches(entry, picture, rects); ++again) {
            Pump(kPaintMs);
            picture = GrabNow(w, name);
        }
        if (!picture.isNull())
            Keep(picture, name, rects);
        return picture;
    }
    // The widgets' rectangles in the grabbed picture of w, in its device pixels.
    static std::vector<QRect> MaskedRects(QWidget* w, const std::vector<const QWidget*>& masked,
                                          const QImage& picture) {
        std::vector<QRect> rects;
        if (!w || picture.isNull() || w->width() == 0)
            return rects;
        const double scale = static_cast<double>(picture.width()) / w->width();
        for (const QWidget* part : masked) {
            if (!part || !part->isVisible())
                continue;
            const QPoint at = part->mapTo(w, QPoint(0, 0));
            rects.emplace_back(static_cast<int>(at.x() * scale), static_cast<int>(at.y() * scale),
                               static_cast<int>(part->width() * scale),
                               static_cast<int>(part->height() * scale));
        }
        return rects;
    }
};

// Shows a modeless dialog, lets it paint, takes its picture and closes it.
template <class D> QImage Shoot(D& dialog, const std::string& name, SShooter& s) {
    if (!dialog.IsCreated()) {
        s.result.failures.push_back(name + ": not created");
        return {};
    }
    QImage picture = s.Grab(dialog.Widget(), name);
    dialog.DestroyWindow();
    Pump(50);
    return picture;
}

// The pixels the connecting dialog must show with one of its frames: the background with the frame copied in
// at (97, 0) and the target picture at (6, 121).
QImage ExpectedConnecting(const CConnectingDlg& d, int frame, const std::string& target) {
    CDIB background;
    CDIB targetPicture;
    if (!background.Load(FindGameFile(MV::kGDirBitmaps, "intrface\\connections\\Connex.bm_", "", 1)) ||
        !targetPicture.Load(target))
        return {};
    if (CDIB* f = d.GetFramePicture(frame))
        BlitDIBOpaque(f, &background, CConnectingDlg::kFramePos, CPoint(0, 0), CSize(0, 0));
    plat::ImageDC dc(background.GetSize());
    DrawDIB(&background, dc, CPoint(0, 0));
    DrawDIB(&targetPicture, dc, CConnectingDlg::kTargetPos);
    return dc.Image().copy();
}

// Whether the shot (at its device scale) shows the expected picture pixel for pixel.
bool SamePixels(const QImage& shot, const QImage& expected) {
    if (shot.isNull() || expected.isNull() || expected.width() == 0)
        return false;
    const int scale = shot.width() / expected.width();
    if (scale < 1 || shot.height() / expected.height() != scale)
        return false;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((shot.pixel(x * scale, y * scale) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

using shots::CLater;

void MessageShots(SShooter& s) {
    {
        CJustMessageDlg d("Connection to the lobby was lost.", kJmdSmall, kJmdButtonsOK, nullptr, plat::IDOK);
        d.CreateModeless(nullptr);
        Shoot(d, "message-S-ok", s);
    }
    {
        std::string text =
            "Your deck has only 29 cards. Playing Orbhold requires a deck of at least 30 cards. "
            "Do you want to save this deck anyway? You can add cards to it later in the deck "
            "builder, before you take it into a game.";
        CJustMessageDlg d(text, PickJustMessageSize(text), kJmdButtonsYesNo, nullptr, plat::IDNO);
        d.CreateModeless(nullptr);
        Shoot(d, "message-M-yesno", s);
    }
    {
        CJustMessageDlg d(
            std::vector<std::string>{"Welcome to the tutorial. This first page explains the board.",
                                     "The second page shows how to move a group.",
                                     "The last page: press Play to begin."},
            kJmdLarge, kJmdButtonsPages, nullptr, plat::IDNO);
        d.CreateModeless(nullptr);
        d.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kJmdNext, plat::BN_CLICKED));
        Shoot(d, "message-L-pages", s);
    }
    {
        CJustMessageDlg d("Your opponent lost the connection. Wait for the return, or leave the game?",
                          {"Wait", "Leave"}, kJmdSmall, nullptr, 1);
        d.CreateModeless(nullptr);
        Shoot(d, "message-S-labelled", s);
    }
    {
        std::string text;
        for (int i = 1; i <= 30; ++i)
            text += "Line " + std::to_string(i) + " of a report too long for the picture.\r\n";
        CJustMessageDlg d(text, kJmdMedium, kJmdButtonsOK, nullptr, plat::IDOK);
        d.CreateModeless(nullptr);
        Shoot(d, "message-M-scrolling", s);
    }
    {
        MV::CIrcReconnView d(nullptr);
        MV::CIrcReconnDlg dialog(&d);
        dialog.OnSocketError(nullptr, "OnReceive()", 10054);
        dialog.Tick();
        dialog.Tick();
        d.Show();
        Shoot(d, "reconnecting", s);
    }
}

// The connecting dialog on its way to a target: each of the first frames, caught on the screen as the
// animation runs, is kept as a picture of its own ("<name>-frame<n>").
void ConnectingFrames(SShooter& s, int target, const char* targetFile, const std::string& name, int frames) {
    frames = std::min(frames, 5);
    CConnectingDlg d(target, false, true);
    d.Open(0, false, nullptr);
    Pump(kPaintMs);
    const std::string targetPath = FindGameFile(MV::kGDirBitmaps, targetFile, "", 1);
    std::array<QImage, 5> expected;
    for (int frame = 0; frame < frames; ++frame)
        expected[frame] = ExpectedConnecting(d, frame, targetPath);
    std::array<bool, 5> seen{};
    int count = 0;
    for (int tries = 0; tries < 200 && count < frames && d.IsCreated(); ++tries) {
        const QImage shot = s.GrabNow(d.Widget(), name);
        for (int frame = 0; frame < frames; ++frame) {
            if (seen[frame] || !SamePixels(shot, expected[frame]))
                continue;
            seen[frame] = true;
            ++count;
            s.Keep(shot, name + "-frame" + std::to_string(frame));
        }
        Pump(40);
    }
    for (int frame = 0; frame < frames; ++frame)
        if (!seen[frame])
            s.result.failures.push_back(name + ": the screen never showed frame " + std::to_string(frame) +
                                        " as its art makes it");
    d.DestroyWindow();
    Pump(50);
}

void PictureShots(SShooter& s) {
    // Every frame on the way to the lobby; the first on the way to the deck builder.
    ConnectingFrames(s, kConnectLobby, "intrface\\connections\\2Kestrane.bmp", "connecting", 5);
    ConnectingFrames(s, kConnectDeckBuilder, "intrface\\connections\\2Forlane.bmp", "connecting-deck-builder",
                     1);
    {
        CJustImageDlg d;
        d.Create(
            FindGameFile(MV::kGDirBitmaps, "deck\\usage\\RemoveCardsDlg.jpg", "CantFindUIImage", 3),
            FindGameFile(MV::kGDirBitmaps, "intrface\\connections\\2Player.bmp", "CantFindConnectImage", 3),
            CPoint(20, 20), 0, true, nullptr);
        Shoot(d, "picture", s);
    }
    {
        plat::Window owner;
        owner.Create(nullptr, CRect(200, 200, 600, 260), 0, plat::WS_POPUP | plat::WS_VISIBLE);
        CEditDialog d(CRect(0, 0, 400, 60), "A long chat line to edit in its own box", &owner);
        d.SetEditFont(GetUIFont(20));
        d.SetLimit(200);
        d.CreateModeless(&owner);
        Shoot(d, "edit", s);
    }
    {
        static const SColorsData colours[3] = {{RGB(128, 128, 128), plat::CLR_DEFAULT, RGB(255, 255, 224)},
                                               {plat::CLR_DEFAULT, plat::CLR_DEFAULT, plat::CLR_DEFAULT},
                                               {plat::CLR_DEFAULT, plat::CLR_DEFAULT, RGB(192, 192, 192)}};
        // The dialog's clock is the shot's: the first row took 4 seconds, the running one 3 so far, and
        // the one-second tick shows the same count on every run.
        std::time_t now = 1000;
        CTimedProgressDlg d(CSize(410, 124), SFormatData{3, "%d"}, PictureRange{nullptr, nullptr},
                            ColorRange{std::begin(colours), std::end(colours)}, 10, {0, 4}, nullptr);
        d.SetClock([&now] { return now; });
        d.CreateModeless(nullptr);
        const char* rows[] = {"Close Lobby", "Create Kernel", "Get Collection", "Get Spell Costs"};
        for (int i = 0; i < 4; ++i)
            d.SetGroupLabel(i, rows[i]);
        d.SendMessage(WM_PROGRESS_RESET);
        d.Begin(1);
        now += 4;
        d.Next(2);
        now += 3;
        d.Step();
        Shoot(d, "progress", s);
    }
}

// The card zoom as it grows and shrinks, on a clock of the shot's own: the animation's timer runs on a
// manual loop that moves only between the pictures, so each picture shows one step (1/8, 1/2 and the full
// size, then four steps into the closing).
void ZoomFrames(plat::Window& board, SShooter& s) {
    plat::ManualEventLoop clock;
    CCardDlg d(12, &board);
    d.CreateModeless(&board);
    {
        plat::EventLoopScope fixed(clock);
        d.ZoomFrom(CPoint(400, 300));
    }
    int tick = 0;
    for (int shown : {1, 3, 5}) {
        {
            plat::EventLoopScope fixed(clock);
            for (; tick < shown && clock.TimerCount() > 0; ++tick)
                clock.AdvanceTime(CZoomDialog::kZoomTickMs);
        }
        const std::string name = "card-zoom-tick" + std::to_string(shown);
        if (tick < shown) {
            s.result.failures.push_back(name + ": the animation stopped after " + std::to_string(tick) +
                                        " ticks");
            break;
        }
        s.Grab(d.Widget(), name);
    }
    if (clock.TimerCount() > 0)
        s.result.failures.push_back("card-zoom: still animating after it reached its full size");
    // Closed: four steps of the shrinking, then it shrinks away and ends by itself.
    {
        plat::EventLoopScope fixed(clock);
        d.MarkClosing();
        d.StartZoomOut();
        for (int i = 0; i < 4; ++i)
            clock.AdvanceTime(CZoomDialog::kZoomTickMs);
    }
    s.Grab(d.Widget(), "card-zoom-closing4");
    {
        plat::EventLoopScope fixed(clock);
        for (int i = 0; i < 20 && clock.TimerCount() > 0; ++i)
            clock.AdvanceTime(CZoomDialog::kZoomTickMs);
    }
    if (d.IsCreated()) {
        s.result.failures.push_back("card-zoom: still open after shrinking away");
        d.DestroyWindow();
    }
    Pump(50);
}

void CardShots(SShooter& s) {
    CCardData& card = GetCardManager().GetOrAddCardData(12);
    card.defn.id = 12;
    card.defn.name = "Big Rock";
    card.defn.targetType = 1;
    card.defn.spellType = 1;
    card.texts = {"Deals 4 damage to the target group. The rock stays on the square.", "",
                  "Quarried in the hills of the first realm."};
    card.cost.SetForHouse(kHouseMaking, 2, 1, 2);
    RegisterCardArtCredits({{"", "Sample Artist", "SAMPLE ARTIST"}}, {{12, 0}});
    PreloadUIImages(3, 8);
    plat::Window board;
    board.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP);
    CCardDlg d(12, &board);
    d.CreateModeless(&board);
    d.ZoomFrom(CPoint(400, 300));
    Pump(600); // grown to its full size
    Shoot(d, "card-zoom", s);
    ZoomFrames(board, s);
    RegisterCardArtCredits({}, {});
}

// A decks folder of the same path on every machine, holding a few deck files with fixed contents and times,
// so that the open dialog's folder box and list are the same on every run.
void FillDeckFolder(SShooter& s, const std::string& folder) {
    namespace fs = std::filesystem;
    // 2026-03-14 10:00 UTC.
    const auto written =
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(1773482400));
    const std::pair<const char*, const char*> files[] = {
        {"Life Starter.dck", "4:2 5:2 6:2 7:2 8:2 9:2 10:2 11:2 12:2 13:2 14:2 15:2 16:2 17:2 18:2\r\n"},
        {"Rock Garden.dck", "20:3 21:3 22:3 23:3 24:3 25:3 26:3 27:3 28:3 29:3\r\n"},
        {"Tower Rush.dck", "30:4 31:4 32:4 33:4 4:4 5:4 6:4 7:2\r\n"},
    };
    for (const auto& [name, text] : files) {
        const fs::path file = fs::path(folder) / name;
        std::ofstream(file, std::ios::binary) << text;
        std::error_code error;
        fs::last_write_time(file, written, error);
        if (error)
            s.result.failures.push_back("deck-open: cannot set the time of " + file.string());
    }
}

// The open dialog's list shows the deck files of FillDeckFolder, sorted by name.
bool DeckListSettled(QFileDialog* dialog) {
    auto* list = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
    QAbstractItemModel* model = list ? list->model() : nullptr;
    if (!model)
        return false;
    const QModelIndex root = list->rootIndex();
    const char* const names[] = {"Life Starter.dck", "Rock Garden.dck", "Tower Rush.dck"};
    if (model->rowCount(root) != static_cast<int>(std::size(names)))
        return false;
    for (int row = 0; row < model->rowCount(root); ++row)
        if (model->data(model->index(row, 0, root)).toString() != QString::fromUtf8(names[row]))
            return false;
    return true;
}

void DeckShots(SShooter& s) {
    // Owned cards: thirty Life cards; a deck that asks for two cards the player lacks.
    CCardCollection owned('B');
    CCardCollection deck;
    for (int id = 4; id <= 33; ++id) {
        CCardData& c = GetCardManager().GetOrAddCardData(id);
        c.defn.id = id;
        c.defn.name = "Sample " + std::to_string(id);
        c.cost.SetForHouse(kHouseLife, 1, 1, 0);
        owned.AddCopies(id, id < 32 ? 2 : 0);
        deck.AddCopies(id, 1);
    }
    {
        CDeckSelectHouseDlg::DisableHouse(kHouseDeath);
        CDeckSelectHouseDlg d(kHouseLife, "My Deck", nullptr);
        d.CreateModeless(nullptr);
        Shoot(d, "deck-house", s);
        ResetHouseSelectionForTest();
    }
    CCollEdict edict;
    edict.Check(&owned, deck);
    for (int mode : {1, 2}) {
        CDeckRemoveCardsDlg d(edict, mode, nullptr);
        d.CreateModeless(nullptr);
        Shoot(d, mode == 1 ? "deck-remove-edit" : "deck-remove-play", s);
    }
    {
        // Held while the dialog shows it: other runs on the machine use the same path.
        const CFixedFolder decks("Decks");
        if (!decks.Ok()) {
            s.result.failures.push_back("deck-open: " + decks.Error());
            return;
        }
        FillDeckFolder(s, decks.Path());
        // The file dialog remembers the folders it showed (its back and forward buttons) in the user's Qt
        // settings: every run starts without them, so that no earlier run's folders reach the picture.
        QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");
        CDeckOpenBuildDlg d(&owned, "Choose your deck", decks.Path(), nullptr);
        // Inside the modal loop, once the dialog has settled: its list is read from the folder on a thread of
        // its own and sorted after, and the dialog lays itself out again meanwhile, so a picture taken at a
        // fixed moment shows one stage or another depending on the machine's load. It is taken when the list
        // holds the three decks in name order and a moment has passed for the layout (ten seconds at most).
        int polls = 0;
        std::function<void()> poll;
        poll = [&] {
            auto* dialog = static_cast<QFileDialog*>(d.Dialog().NativeDialog());
            if (!DeckListSettled(dialog) && ++polls < 200) {
                QTimer::singleShot(50, poll);
                return;
            }
            QTimer::singleShot(300, [&, dialog] {
                if (!DeckListSettled(dialog))
                    s.result.failures.push_back(
                        "deck-open: the file list never showed the three decks in order");
                s.Grab(dialog, "deck-open");
                d.Dialog().Close(plat::IDCANCEL);
            });
        };
        CLater later([&] { poll(); });
        d.DoModal(nullptr);
    }
}

} // namespace

bool PrepareProgram(const std::string& home, std::string* error) {
    plat::InstallPresenter(&Boxes());
    SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
    if (!StartGameLibrary("Lobby")) {
        if (error)
            *error = "the game library did not start on " + home;
        return false;
    }
    PBUI::RegisterInterfaceFonts();
    RegisterUIFonts();
    return true;
}

void FinishProgram() {
    StopGameLibrary();
    plat::InstallPresenter(nullptr);
}

SShotResult ShootAll(const std::string& folder, const std::string& tag, CGoldenCheck* golden) {
    SShooter s{folder, tag, golden, {}};
    const size_t before = Boxes().Boxes().size();
    MessageShots(s);
    PictureShots(s);
    CardShots(s);
    DeckShots(s);
    for (size_t i = before; i < Boxes().Boxes().size(); ++i)
        s.result.failures.push_back("box: " + Boxes().Boxes()[i].text);
    return s.result;
}

} // namespace shots
