#include "kestrane/lockstep/lockstep_log.h"

#include <sstream>

#include "kestrane/entities/player.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/services/order_replay.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"

namespace {

class CLogWriter {
public:
    explicit CLogWriter(SLockstepLog& log) : m_log(log) {}

    void Record(const PT::RLio& record) {
        std::ostringstream line;
        line << Stamp_() << "  ";
        PT::WriteLioRecord(line, record);
        m_log.text += line.str() + "\r\n";
    }
    // A game message as the pieces its sender's manager cut; sent by red, received from the others.
    void Message(const YDStringList& message, const std::string& sender) {
        const bool sent = sender == m_log.redName;
        PT::CGmsgManager& manager = sent ? m_red : m_other;
        for (const PT::SGmsgPiece& piece : PT::Pack(manager, message, 400)) {
            const std::string line = "PRIVMSG " + m_log.channel + " :G_" + piece.text;
            if (sent)
                Record(PT::SCioIrcSend(line));
            else
                Record(PT::SCioIrcParse(sender + "!u@host", line));
        }
    }

private:
    std::string Stamp_() {
        const int s = m_seconds++;
        char text[32];
        std::snprintf(text, sizeof text, "2026/12/16 %02d:%02d:%02d", 12 + s / 3600, s / 60 % 60, s % 60);
        return text;
    }

    SLockstepLog& m_log;
    PT::CGmsgManager m_red;
    PT::CGmsgManager m_other;
    int m_seconds = 0;
};

} // namespace

SLockstepLog RecordLockstepLog(uint32_t seed, int turns, int groups) {
    SLockstepLog log;
    log.recording.seed = seed;
    log.recording.groups = groups;
    CLogWriter writer(log);
    CLockstepGame game(seed, groups);

    MV::SServerPlayData launch(log.redName, log.blueName, 1, log.channel);
    writer.Record(launch);
    writer.Record(SKioDeck("", ""));
    YDStringList red;
    WriteRedInit(red, SMsgRedInit_(log.redName, 1));
    writer.Message(red, log.redName);
    SMsgBlueInit_ blueInit(log.blueName, 2);
    blueInit.m_seed = seed;
    YDStringList blue;
    WriteBlueInit(blue, blueInit);
    writer.Message(blue, log.blueName);
    YDStringList ready(30, 0, 0);
    writer.Message(ready, PT::GetLocalSenderNick());
    writer.Record(SKioBoardBegin());
    writer.Record(SKioBoardTerrain());
    writer.Record(SKioBoardEnd());

    size_t seen = 0;
    for (int t = 0; t < turns; ++t) {
        const int turn = game.RedKernel().Turn().Number();
        writer.Record(SKioTurnCommence(turn));
        writer.Record(SKioTurnSpellAnchor(turn));
        if (!game.PlayTurn().InStep()) {
            log.recording.redDigests.clear();
            return log;
        }
        log.recording.redDigests.push_back(StateDigest(game.RedKernel()));
        const auto& history = game.Relay().History();
        // The orders of both, then what the turn's execution sent: the checksums.
        for (size_t i = seen; i < history.size(); ++i)
            if (history[i].message.GetType() == kMsgGameOrders) {
                writer.Message(history[i].message, history[i].fromRed ? log.redName : log.blueName);
                SStringListReader reader(history[i].message);
                CMsgGameOrders orders;
                orders.Read(reader);
                log.recording.orders.push_back({history[i].message, history[i].fromRed, orders.m_turn});
            }
        writer.Record(SKioTurnOrders(turn));
        std::string sum;
        for (size_t i = seen; i < history.size(); ++i)
            if (history[i].message.GetType() == kMsgChecksum) {
                writer.Message(history[i].message, history[i].fromRed ? log.redName : log.blueName);
                if (history[i].fromRed) {
                    SStringListReader reader(history[i].message);
                    SMsgGameSum_ msg;
                    ReadChecksumMsg(reader, msg);
                    sum = msg.m_text;
                }
            }
        log.redSums.push_back(sum);
        seen = history.size();
    }
    const int turn = game.RedKernel().Turn().Number();
    writer.Record(SKioTurnCommence(turn));
    writer.Record(SKioTurnSpellAnchor(turn));
    writer.Message(YDStringList(42, 0, 0), log.blueName);
    writer.Message(YDStringList(40, 0, 0), log.redName);
    return log;
}

CLogReplayClient::CLogReplayClient(SLogReplaySide side)
    : m_game(CLockstepGame::SLater{}, side.groups), m_localRed(side.localRed) {
    CMageDlg& kernel = Kernel();
    kernel.SetGameLink(nullptr);
    kernel.SetPlayMode(EPlayMode::Replay);
    kernel.SetOrdersMode(EOrdersMode::Replayed);
    PT::GetDispatcher()->RegisterGmsg(kMsgGameOrders, this, PT::ToDispHandler(&CLogReplayClient::OnOrders));
}

CLogReplayClient::~CLogReplayClient() {
    PT::GetDispatcher()->UnregisterGmsg(kMsgGameOrders, this);
}

void CLogReplayClient::InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) {
    (this->*PT::DispHandlerAs<void (CLogReplayClient::*)(const YDStringList&, int)>(handler))(message, side);
}

void CLogReplayClient::OnOrders(const YDStringList& message, int side) {
    if (!m_commenced) {
        Unexpected_();
        return;
    }
    CMageDlg& kernel = Kernel();
    if (side == -1) {
        CLoggedOrders(kernel, message, &m_misses).HandIn(kernel.Turn());
    } else {
        CMessageOrders(message, true).HandIn(kernel.Turn());
    }
    // Both orders in: the turn runs to its end here, battles included, and the next one starts.
    const int turn = kernel.Turn().Number();
    m_game.Settle();
    if (kernel.Turn().Number() == turn)
        return;
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    m_sums.push_back(sum.SummaryText());
    if (m_onTurnStart)
        m_onTurnStart();
}

void CLogReplayClient::SetPlayerInfo(int index, const std::string& name, int) {
    m_names[index & 1] = name;
    if (CPlayer* player = Kernel().GetPlayer(index & 1))
        player->SetName(name);
}

void CLogReplayClient::SetupDeckText(int house, const std::string& deckText) {
    if (m_commenced) {
        Unexpected_();
        return;
    }
    m_deckHouse = house;
    m_deckText = deckText;
}

void CLogReplayClient::Commence(uint32_t seed) {
    if (m_commenced) {
        Unexpected_();
        return;
    }
    m_commenced = true;
    m_seed = seed;
    // A log without a deck (an empty record) keeps the one its driver deals.
    if (!m_deckText.empty())
        m_loggedDeck = std::make_unique<CLoggedDeckDeal>(m_deckHouse, m_deckText);
    m_game.Commence(m_localRed, seed, m_loggedDeck.get());
    m_game.Settle();
    if (m_onTurnStart)
        m_onTurnStart();
}

int CLogReplayClient::CurrentTurn() {
    return m_commenced ? Kernel().Turn().Number() : -1;
}

CMouseReplayClient::CMouseReplayClient(bool localRed)
    : CLogReplayClient({8, localRed}), m_replay(Kernel(), Kernel().Cards().Hand()) {}
