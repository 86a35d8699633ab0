/*
 * Takes a launch from a posted message to a running game, and back to the lobby. The launch kind
 * picks a row of the table, whose codes choose how the local side is set, how the world is loaded
 * and how play commences. A scenario starts its first turn within that chain; for online, computer
 * and replayed games the last step hands over to a seam. Commence is a separate entry that makes
 * the generator, clocks, board, groups and deck from a seed. The kernel's state flags join start
 * and return: a return asked for during loading waits until the loading is over.
 */
#include "kestrane/world/magedlg_start.h"

#include <atomic>
#include <sstream>

#include "kestrane/world/board_generation.h"

#include "kestrane/entities/player.h"
#include "kestrane/ksdata/game_options.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/world/board_switch_view.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/core/archive.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/locked_file.h"

namespace {

constexpr int kLaunchKinds = 6;
// Each row gives play mode, world step, red step, orders mode and commence step; the AI row shows
// the order, since code 4 exists for the world step and not for the red one. Code 0 matches no
// case in the step methods, so None and Driven cannot pass InitGame; Commence reads just the two
// modes of the Driven row.
constexpr SLaunchSteps kLaunchTable[kLaunchKinds] = {
    {EPlayMode::Replay, 0, 0, EOrdersMode::None, 0},     // None
    {EPlayMode::Online, 3, 3, EOrdersMode::Live, 3},     // Game
    {EPlayMode::Local, 1, 1, EOrdersMode::Live, 1},      // Trainer
    {EPlayMode::Replay, 2, 3, EOrdersMode::Replayed, 2}, // LogViewer
    {EPlayMode::Local, 4, 3, EOrdersMode::Live, 4},      // AI
    {EPlayMode::Online, 0, 0, EOrdersMode::Live, 0},     // Driven
};
const char* const kLaunchNames[kLaunchKinds] = {"None", "Game", "Trainer", "LogViewer", "AI", "Driven"};

std::atomic<uint64_t> g_gamesBegun{0};

// The option switch that costs the game nothing to load.
constexpr uint32_t kStaticCosts = 0x10000;

// The archive's reader as the locked-file layer wants it.
class CGameArchiveReader final : public plat::Serializable {
public:
    explicit CGameArchiveReader(CGameStart& start) : m_start(start) {}
    const char* ClassName() const override { return "CMageDlg"; }
    void Serialize(plat::Archive& ar) override { m_start.Serialize(ar); }

private:
    CGameStart& m_start;
};

} // namespace

// A kind out of range, such as -1 or 6, gets the None row, whose step codes make InitGame fail.
const SLaunchSteps& LaunchSteps(int kind) {
    return kLaunchTable[kind >= 0 && kind < kLaunchKinds ? kind : 0];
}

const char* LaunchKindName(int kind) {
    return kind >= 0 && kind < kLaunchKinds ? kLaunchNames[kind] : "";
}

uint64_t CGameStart::GamesBegunInProcess() {
    return g_gamesBegun.load();
}

// Called once the launch is finished and before the first turn starts. m_begun counts for this
// object, g_gamesBegun for the whole process; a scenario records seed 0.
void CGameStart::Begun_(uint32_t seed) {
    ++m_begun;
    m_seed = seed;
    ++g_gamesBegun;
}

CGameStart::CGameStart(CMageDlg& kernel, CDeck& deck, SGameStartSeams seams)
    : m_kernel(kernel), m_deck(deck), m_seams(seams) {}

// The kernel holds plain pointers to this object and its options, so both are taken back here. The
// options are cleared just if they are still this object's own, which leaves alone those that
// something else has put in force.
CGameStart::~CGameStart() {
    m_kernel.SetScenarioLoader(nullptr);
    if (m_kernel.Game().Options() == &m_options)
        m_kernel.Game().SetOptions(nullptr);
}

void CGameStart::PostStart() {
    plat::TheEventLoop().Post(this, kMsgStartGame);
}

plat::LRESULT CGameStart::HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) {
    if (msg == kMsgStartGame)
        OnStartGame();
    else if (msg == kMsgReturnToLobby)
        OnReturnToLobby();
    return 0;
}

// Returns false so that a failing step can report and return in one statement. Nested steps each
// report: an empty deck gives WorldDeckEmpty, then GameCantInitWorld from InitGame.
bool CGameStart::Failed_(const char* messageId) {
    MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText(messageId);
    return false;
}

void CGameStart::OnStartGame() {
    IGameStartShell* shell = m_seams.shell;
    if (shell)
        shell->Progress(kProgressBegin, 0);
    if (shell)
        shell->Progress(kProgressStep, 2);
    // While this flag is set, a posted return to the lobby that reaches OnReturnToLobby is
    // deferred, so the game screen is not left in the middle of loading.
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelPondering);
    const bool started = InitSequence();
    if (m_seams.network)
        m_seams.network->StartChatAgent();
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() & ~kKernelPondering);
    // A return deferred during loading left kKernelLeaving set, so it is asked for again here even
    // when the start succeeded.
    if (!started || (m_kernel.GetStateFlags() & kKernelLeaving) != 0)
        ReturnToLobby();
}

bool CGameStart::InitSequence() {
    m_kernel.CreateWorld();
    // The rules of this game read its own copy of the options in force, the card sets among them.
    PT::INinjaManager* program = GetNinjaManager();
    // HasOptions is asked for one switch at a time and the answers are gathered into a mask; with
    // no program manager the mask stays 0.
    uint32_t bits = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (program && program->HasOptions(1u << bit))
            bits |= 1u << bit;
    m_options.SetOptions(bits);
    m_kernel.Game().SetOptions(&m_options);
    if (m_seams.shell) {
        m_seams.shell->CompareOptions();
        const auto [images, sounds] = m_seams.shell->LoadMedia();
        if (images != 0)
            Log(kLogSystem) << "CMD::ID_(): Failed to load " << images << " images." << std::endl;
        if (sounds != 0 && sounds != -1)
            Log(kLogSystem) << "CMD::ID_(): Failed to load " << sounds << " sounds." << std::endl;
    }
    return InitGame();
}

bool CGameStart::InitGame() {
    m_kernel.Game().SetResetting(false);
    if (!m_launch)
        return Failed_("GameNoDocument");
    const SLaunchSteps& steps = LaunchSteps(m_launch->kind);
    m_kernel.SetPlayMode(steps.playMode);
    // The red step must come before the world step: LoadPlayerData asks IsLocalRed to decide on
    // the handshake, and the world step names the local player.
    if (!InitRedStep(steps.redStep))
        return Failed_("GameCantInitRed");
    if (!InitWorldStep(steps.worldStep))
        return Failed_("GameCantInitWorld");
    if (m_seams.shell)
        m_seams.shell->Progress(kProgressStep, 64);
    m_kernel.SetOrdersMode(steps.ordersMode);
    if (!CommenceStep(steps.commenceStep))
        return Failed_("GameCantCommence");
    return true;
}

bool CGameStart::InitRedStep(int code) {
    switch (code) {
    case 1:
        m_kernel.SetLocalIsRed(false);
        return true;
    case 2:
        m_kernel.SetLocalIsRed(true);
        return true;
    case 3:
        m_kernel.SetLocalIsRed(m_launch->localIsRed);
        return true;
    default:
        KS_FAIL("no red step for the launch kind");
        return false;
    }
}

bool CGameStart::CostsLoaded_() {
    if (m_options.HasOptions(kStaticCosts))
        return true;
    return m_seams.shell && m_seams.shell->LoadSpellCosts("", "", 1);
}

bool CGameStart::InitWorldStep(int code) {
    if (!m_launch->hasGameData)
        return false;
    if (CPlayer* local = m_kernel.GetLocalPlayer())
        local->SetName(m_launch->displayName);
    switch (code) {
    case 1:
        if (m_seams.shell)
            m_seams.shell->Progress(kProgressStep, 128);
        if (!CostsLoaded_())
            return Failed_("WorldCantLoadCosts");
        if (!LoadGameArchive(m_launch->gameData))
            return Failed_("WorldCantLoadScenario");
        // Registered after the first load has succeeded, so that the kernel can load a scenario
        // through this object later; the destructor takes it back.
        m_kernel.SetScenarioLoader(this);
        return true;
    case 2:
        if (!CostsLoaded_())
            return Failed_("WorldCantLoadCosts");
        return true;
    case 3: {
        const bool loaded = LoadPlayerData(3);
        if (m_seams.network)
            m_seams.network->NotifyConnectionState(1);
        return loaded;
    }
    case 4:
        return LoadPlayerData(1);
    default:
        KS_FAIL("no world step for the launch kind");
        return false;
    }
}

bool CGameStart::LoadPlayerData(int code) {
    IGameStartShell* shell = m_seams.shell;
    if (!KS_CHECK(shell != nullptr))
        return false;
    // The LoadCache switch turns mode 3 into 1 for the collection and the costs; code stays 3, so
    // the transport is still opened below.
    const int mode = code == 3 && IsOptionSwitchOn(SConfigSwitch{"LoadCache", "", 0}) ? 1 : code;
    CCardCollection collection;
    shell->Progress(kProgressStep, 4);
    if (!shell->LoadCollection(collection, m_launch->login, m_launch->password, m_launch->realm, mode))
        return Failed_("WorldCantGetColl");
    shell->Progress(kProgressStep, 8);
    if (!shell->LoadSpellCosts(m_launch->login, m_launch->password, mode))
        return Failed_("WorldCantGetCosts");
    if (code == 3) {
        shell->Progress(kProgressStep, 16);
        if (!m_seams.network || !m_seams.network->OpenTransport(m_launch->login, m_launch->password))
            return Failed_("WorldCantOpenIrc");
    }
    shell->Progress(kProgressStep, 32);
    std::string deckText;
    const int result = ChooseOrBuildDeck(shell->DeckChooser(), m_launch->login, collection, m_deck, deckText,
                                         "Choose Your Deck!");
    if ((result & 1) == 0)
        return Failed_("WorldCantOpenDeck");
    if (m_deck.IsEmpty())
        return Failed_("WorldDeckEmpty");
    shell->Progress(kProgressBegin, 0);
    if (m_seams.network) {
        m_seams.network->SetLocalDeck(m_launch->login, deckText);
        if (m_kernel.IsLocalRed())
            m_seams.network->PrepareRedHandshake(m_launch->login, m_deck.GetHouse());
    }
    return true;
}

// Just the scenario (code 1) begins its game inside this call. The other codes answer with what
// their seam returns, and a missing seam is a failure.
bool CGameStart::CommenceStep(int code) {
    if (m_seams.shell)
        m_seams.shell->ShowPhase(-1);
    switch (code) {
    case 1:
        FinishLaunch();
        Begun_(0);
        m_kernel.Turn().BeginScenario();
        return true;
    case 2:
        return m_seams.shell && m_seams.shell->StartLogViewer(m_kernel, m_seams.replay);
    case 3:
        return m_seams.network && m_seams.network->JoinGameChannel(m_launch->channel);
    case 4:
        return m_seams.computer && m_seams.computer->SetUpComputerOpponent(
                                       m_launch->login, m_launch->opponent, m_launch->channel);
    default:
        KS_FAIL("no commence step for the launch kind");
        return false;
    }
}

void CGameStart::FinishLaunch() {
    m_kernel.SetEdgePlayer(nullptr);
    if (!m_seams.shell)
        return;
    const std::string report = m_seams.shell->EndProgress("Launching");
    if (!report.empty() && m_kernel.GetUI())
        m_kernel.GetUI()->ShowMessage("", report, 2, 0);
}

// The order matters: the generator is in the game before board, groups and deck are made from the
// same kernel, and the turn starts last, when the launch is closed and the game counted. Board,
// groups and deck seams that are null are passed over.
void CGameStart::Commence(uint32_t seed) {
    if (m_seams.shell)
        m_seams.shell->Progress(kProgressStep, 128);
    // A driven game ran no launch step: its row's modes are taken now.
    if (m_launch && m_launch->kind == kLaunchDriven) {
        m_kernel.SetPlayMode(LaunchSteps(kLaunchDriven).playMode);
        m_kernel.SetOrdersMode(LaunchSteps(kLaunchDriven).ordersMode);
    }
    // One generator per game, made here on both clients (a developer seed may stand in for it).
    CreateGameRandomizer(m_kernel.Game(), seed);
    std::unique_ptr<MV::BChallengeClock> clock = LaunchClock(m_launch);
    m_kernel.Turn().SetupClocks(clock.get());
    if (m_seams.board)
        m_seams.board->GenerateBoard(m_kernel);
    if (m_seams.groups)
        m_seams.groups->PlaceGroups(m_kernel, seed);
    if (m_seams.deck)
        m_seams.deck->DealDeck(m_kernel);
    FinishLaunch();
    Begun_(seed);
    m_kernel.Turn().StartFirst();
}

std::unique_ptr<MV::BChallengeClock> LaunchClock(const SLaunchData* launch) {
    std::unique_ptr<MV::BChallengeClock> clock;
    if (!launch || launch->clock.empty())
        return clock;
    std::istringstream text(launch->clock);
    // The whole text must be used up: spaces after the clock are skipped, any other leftover
    // rejects it, and the game then runs without a clock.
    if (!MV::ReadClock(text, clock) || !(text >> std::ws).eof()) {
        Log(kLogFailure) << "CGS: the launch's clock \"" << launch->clock
                         << "\" names no clock; the game has none." << std::endl;
        clock.reset();
    }
    return clock;
}

void CRandomBoardGenerator::GenerateBoard(CMageDlg& kernel) {
    m_built = ::GenerateBoard(kernel.Game(), m_mapKind, m_options);
}

void CLoggedDeckDeal::DealDeck(CMageDlg& kernel) {
    kernel.Cards().Deck().SetupFromText(m_house, m_text, 0);
    kernel.Cards().SetHandMode(true);
}

void CGameStart::SetPlayerInfo(int index, const std::string& name, int house) {
    CPlayer* player = m_kernel.GetPlayer(index);
    if (!player)
        return;
    player->SetName(name);
    player->SetHouse(house);
    // The neutral player takes the house of the side that is not local: with local index 0, a call
    // for index 1 and house 3 gives neutral house 3 too, while a call for index 0 leaves it alone.
    if (index != m_kernel.GetLocalPlayerIndex())
        if (CPlayer* neutral = m_kernel.GetNeutralPlayer()) {
            neutral->SetName("!Neutral");
            neutral->SetHouse(house);
        }
}

bool CGameStart::LoadGameArchive(const std::string& path) {
    CGameArchiveReader reader(*this);
    PT::SFileError error;
    return PT::SerializeFileLocked(reader, path, PT::kArchiveLoad, &error);
}

bool CGameStart::LoadScenarioArchive(const std::string& path) {
    // InitSequence sets the options for the first load; a load that comes in here does not pass
    // through it, so they are set again before the archive is read.
    m_kernel.Game().SetOptions(&m_options);
    return LoadGameArchive(path);
}

// Reads in a fixed order, which the archive must match: version, card collection, board, then the
// neutral, red and blue players. An archive opened for writing is turned away.
void CGameStart::Serialize(plat::Archive& ar) {
    Log(kLogTrace) << "CMD::Serialize()" << std::endl;
    if (!KS_CHECK(ar.IsLoading()))
        return;
    int32_t version = 0;
    ar >> version;
    KS_CHECK(version == 1);
    SGameArchiveContext context(m_kernel.Game());
    void* saved = ar.Context();
    // The context lives on this stack frame, so the archive gets its former one back once the
    // parts are read.
    ar.SetContext(&context);
    {
        Log(kLogTrace) << "CMD::Ser.Deck" << std::endl;
        plat::ObjectSchemaScope schema(ar, 10);
        CCardCollection collection;
        collection.Serialize(ar);
        m_deck.SetupFromCollection(collection, 0);
    }
    {
        Log(kLogTrace) << "CMD::Ser.Map" << std::endl;
        plat::ObjectSchemaScope schema(ar, 1);
        m_kernel.GetBoard()->Serialize(ar);
    }
    static const char* const kParts[3] = {"CMD::Ser.Neutral", "CMD::Ser.Red", "CMD::Ser.Blue"};
    int part = 0;
    // Slots are read as 2, 0, 1, the order of kParts. The index is set after Serialize so that it
    // agrees with the slot, whatever the read did to it.
    for (int index : {2, 0, 1}) {
        Log(kLogTrace) << kParts[part++] << std::endl;
        CPlayer* player = m_kernel.GetPlayer(index);
        player->Serialize(ar);
        player->SetIndex(index);
    }
    ar.SetContext(saved);
    if (m_seams.shell)
        m_seams.shell->ShowPhase(-1);
}

// May be called repeatedly: kKernelLeaving is recorded each time, but no second message is posted
// while the posted flag is set. While a turn is executing, nothing is posted.
void CGameStart::ReturnToLobby() {
    const uint32_t flags = m_kernel.GetStateFlags();
    const bool pondering =
        (flags & (kKernelPondering | kKernelReturnPosted)) == (kKernelPondering | kKernelReturnPosted);
    const bool executing = m_kernel.IsExecuting();
    Log(kLogTrace) << "CMD::RTL(): " << (pondering ? "" : "not") << " pondering, " << (executing ? "" : "not")
                   << " executing" << std::endl;
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelLeaving);
    if (pondering)
        return;
    if (m_seams.shell)
        m_seams.shell->ClosePopups();
    if (executing)
        return; // the turn calls again when it is over
    if ((m_kernel.GetStateFlags() & kKernelReturnPosted) != 0)
        return;
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelReturnPosted);
    Log(kLogMilestone) << "CMD::RTL(): Posting R_T_L." << std::endl;
    plat::TheEventLoop().Post(this, kMsgReturnToLobby);
}

void CGameStart::OnReturnToLobby() {
    Log(kLogTrace) << "CMD::ORTL(): yielding" << std::endl;
    if (m_seams.shell)
        m_seams.shell->PumpMessages();
    Log(kLogTrace) << "CMD::ORTL(): resuming" << std::endl;
    // Read after the pumping, because messages handled there may have changed the flags.
    const uint32_t flags = m_kernel.GetStateFlags();
    // A question of the victory agent is still open: a later return posts again.
    if ((flags & (kKernelPondering | kKernelReturnPosted)) == (kKernelPondering | kKernelReturnPosted)) {
        Log(kLogMilestone) << "CMD::ORTL(): Deferring R_T_L." << std::endl;
        m_kernel.SetStateFlags(flags & ~kKernelReturnPosted);
        return;
    }
    if (!KS_CHECK((flags & kKernelReturnPosted) != 0))
        return;
    if (m_seams.shell)
        m_seams.shell->LeaveGameScreen();
}

// Hearers of the event may write into text; with no neutral player, or if nobody answers, the
// result is empty.
std::string CMageDlg::AskScenarioString() {
    std::string text;
    if (CPlayer* neutral = GetNeutralPlayer())
        neutral->RaiseStringEvent(ALTER_SCENARIO_STRING, &text);
    return text;
}

std::string CMageDlg::AskLabelString(CPlayer* player) {
    std::string text;
    if (player)
        player->RaiseStringEvent(ALTER_LABEL_STRING, &text);
    return text;
}
