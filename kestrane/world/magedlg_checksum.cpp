#include "kestrane/world/magedlg_checksum.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/player.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "orbhold/scard/card_messages.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr int kTerrainSpellTarget = 32;
constexpr char kTerrainLetters[] = ".&~^=>*$@!+%,";
// Summaries whose exchange may still be going on: the newest and the two before it.
constexpr int kSumTurnsKept = 3;

} // namespace

const char* GameSumName(int component) {
    static const char* const names[] = {"Terse",      "Rindex", "Terrain",   "Square spells",
                                        "Structures", "Groups", "Minion HP", "Minion spells"};
    return component >= -1 && component < kSumComponents ? names[component + 1] : "";
}

SGameSum_::SGameSum_(bool localIsRed)
    : manysum<int>(kSumComponents), m_rowKey(localIsRed ? 0 : 11), m_columns(kSumComponents, m_rowKey),
      m_remoteRead(kSumComponents, false), m_base(m_rowKey) {}

int SGameSum_::Total(int component) const {
    return manysum<int>::Total(component) + 11;
}

void SGameSum_::WriteValue(std::string& out, int component, int value) const {
    if (value == -1)
        out += '/';
    else if (component == kSumTerrain)
        out += value >= 0 && value < 13 ? kTerrainLetters[value] : '?';
    else
        out += "|" + std::to_string(value);
}

void SGameSum_::AddAt_(int component, int x, int value) {
    int& column = m_columns[static_cast<size_t>(component)];
    const int d = std::abs(column - x);
    if (d != 0) {
        m_sums[static_cast<size_t>(component)].Add(d);
        column = x;
    }
    m_sums[static_cast<size_t>(component)].Add(value);
}

void SGameSum_::AddSpells_(int component, CSpellTarget* target, int x) {
    bool any = false;
    for (CSpellNode* node = target->GetFirstSpellNode(false); node; node = node->GetNext(true, false)) {
        CSpell* spell = node->GetSpell();
        if (!spell || spell->GetTargetType() == kTerrainSpellTarget)
            continue;
        AddAt_(component, x, spell->GetSpellId());
        any = true;
    }
    if (any)
        m_sums[static_cast<size_t>(component)].Add(0);
}

void SGameSum_::AddSquare(CSquare* square) {
    if (square->GetY() != m_rowKey) {
        m_rowKey = square->GetY();
        for (auto& sum : m_sums)
            sum.Add(-1);
        for (int& column : m_columns)
            column = m_base;
    }
    const int x = square->GetX();
    m_sums[kSumTerrain].Add(square->GetTerrainOverride());
    AddSpells_(kSumSquareSpells, square, x);
    if (CRecruitFactory* structure = square->GetStructure()) {
        const CPlayer* owner = structure->GetOwner();
        AddAt_(kSumStructures, x, (owner ? owner->GetIndex() : 0) * 10 + structure->GetStructureKind());
    }
    if (CGroup* group = square->GetGroup()) {
        for (YDCreature* minion = group->GetFirstMinion(); minion; minion = minion->GetNext()) {
            if (!minion->IsAlive())
                continue;
            AddAt_(kSumMinionHp, x, minion->GetHitPoints());
            AddSpells_(kSumMinionSpells, minion, x);
        }
        m_sums[kSumMinionHp].Add(0);
        const CPlayer* controller = group->GetController();
        AddAt_(kSumGroups, x, (controller ? controller->GetIndex() : 0) * 10 + group->GetSize());
    }
}

std::string SGameSum_::SummaryText() const {
    std::string text;
    for (int k = 1; k < kSumComponents; ++k)
        text += "|" + std::to_string(Total(k));
    return text;
}

std::string SGameSum_::ComponentText(int component) const {
    std::string text;
    if (component < 0 || component >= kSumComponents)
        return text;
    for (int value : m_sums[static_cast<size_t>(component)].values)
        WriteValue(text, component, value);
    return text;
}

void SGameSum_::LogComponents(int level) const {
    for (int k = 1; k < kSumComponents; ++k)
        Log(level) << ComponentText(k) << std::endl;
}

bool SGameSum_::ReadRemote(const std::string& text) {
    std::istringstream in(text);
    bool complete = true;
    for (int k = 1; k < kSumComponents; ++k) {
        char separator = 0;
        int number = 0;
        if (complete && in.get(separator) && in >> number) {
            m_columns[static_cast<size_t>(k)] = number;
            m_remoteRead[static_cast<size_t>(k)] = true;
        } else {
            complete = false;
            m_remoteRead[static_cast<size_t>(k)] = false;
        }
    }
    m_rowKey = 0;
    return complete && in.peek() == std::char_traits<char>::eof();
}

int SGameSum_::NextDifferent() {
    ++m_rowKey;
    while (m_rowKey <= 6 && m_remoteRead[static_cast<size_t>(m_rowKey)] &&
           Total(m_rowKey) == m_columns[static_cast<size_t>(m_rowKey)])
        ++m_rowKey;
    if (m_rowKey > 6)
        m_rowKey = 7;
    return m_rowKey;
}

std::string SGameSum_::DifferencesText(int turn) const {
    std::string text;
    for (int k = 1; k < kSumComponents; ++k) {
        const bool read = m_remoteRead[static_cast<size_t>(k)];
        const int difference = Total(k) - m_columns[static_cast<size_t>(k)];
        if (read && difference == 0)
            continue;
        text += (text.empty() ? "" : " ") + std::string("[Turn ") + std::to_string(turn) +
                "]: " + GameSumName(k) +
                (read ? " differs by " + std::to_string(difference) + "!" : " differs!");
    }
    return text;
}

int SGameSum_::Difference() const {
    if (m_rowKey < 1 || m_rowKey > 6)
        return 0;
    return Total(m_rowKey) - m_columns[static_cast<size_t>(m_rowKey)];
}

int SumBoard(SGameSum_& sum, const CSquareArray* board, bool localIsRed) {
    int count = 0;
    for (SBoardCursor cursor(board, localIsRed); cursor.Next(); ++count)
        sum.AddSquare(*cursor);
    return count;
}

// --- the kernel's side: sending, comparing, reporting ---

bool CMageDlg::SendGameSum() {
    if (!IsLiveOrders() || m_playMode == 1)
        return true;
    STurnSum& made = m_gameSums[++m_sumsMade];
    made.turn = m_turn;
    made.sum = std::make_unique<SGameSum_>(IsLocalRed());
    SumBoard(*made.sum, m_board.get(), IsLocalRed());
    // The full digest goes only to this client's log, where the other client's log can be laid beside it.
    LogStateDigest(*this);
    DropOldChecksums_();
    SendChecksum_(kSumTerse, made.sum->SummaryText());
    return true;
}

void CMageDlg::SendChecksum_(int component, const std::string& text) {
    YDStringList list;
    WriteChecksumMsg(list, {component, text});
    if (m_link)
        m_link->SendToOpponent(list);
    ReceiveGameMessage(list, false);
}

int CMageDlg::OldestSummary_() const {
    return std::max({1, m_sumsMade, m_sumsTaken[0], m_sumsTaken[1]}) - kSumTurnsKept + 1;
}

void CMageDlg::DropOldChecksums_() {
    const int oldest = OldestSummary_();
    while (!m_gameSums.empty() && m_gameSums.begin()->first < oldest)
        m_gameSums.erase(m_gameSums.begin());
    while (!m_sumTexts.empty() && m_sumTexts.begin()->first.first < oldest)
        m_sumTexts.erase(m_sumTexts.begin());
}

void CMageDlg::TakeChecksum_(const YDStringList& message, bool fromOpponent) {
    SStringListReader reader(message);
    SMsgGameSum_ sum;
    ReadChecksumMsg(reader, sum);
    const int component = sum.m_component;
    if (component != kSumTerse && (component < kSumTerrain || component >= kSumComponents)) {
        Log(2) << "CMD: a checksum text of no component (" << component << ") is dropped" << std::endl;
        return;
    }
    const int side = fromOpponent ? 1 : 0;
    if (component == kSumTerse)
        ++m_sumsTaken[side];
    const int summary = m_sumsTaken[side];
    DropOldChecksums_();
    if (summary < std::max(1, OldestSummary_())) {
        Log(2) << "CMD: a checksum text of summary " << summary << " comes too late, in turn " << m_turn
               << std::endl;
        return;
    }
    const std::pair<int, int> key(summary, component);
    SSumTexts& texts = m_sumTexts[key];
    texts.text[side] = sum.m_text;
    texts.have[side] = true;
    if (!texts.have[0] || !texts.have[1])
        return;
    const std::string local = std::move(texts.text[0]);
    const std::string remote = std::move(texts.text[1]);
    m_sumTexts.erase(key);
    CompareChecksums(summary, component, local, remote);
}

void CMageDlg::CompareChecksums(int summary, int component, const std::string& local,
                                const std::string& remote) {
    const auto found = m_gameSums.find(summary);
    if (found == m_gameSums.end()) {
        Log(2) << "CMD: a checksum comparison of summary " << summary << " without a checksum" << std::endl;
        return;
    }
    const int turn = found->second.turn;
    SGameSum_& sum = *found->second.sum;
    if (component == kSumTerse) {
        Log(4) << GameSumName(kSumTerse) << ":" << std::endl;
        Log(4) << "L: " << local << std::endl;
        Log(4) << "R: " << remote << std::endl;
        if (local == remote) {
            Log(4) << "CHECKSUM: ok" << std::endl;
            FinishGameSum_(summary, false);
            return;
        }
        Log(2) << "CHECKSUM: error!" << std::endl;
        sum.LogComponents(2);
        if (!sum.ReadRemote(remote))
            Log(2) << "CMD: the opponent's checksum is malformed: " << remote << std::endl;
    } else {
        WriteKio(2, SKioOOSBegin());
        Log(2) << GameSumName(component) << ":" << std::endl;
        std::string l = std::to_string(sum.Total(component));
        std::string r = std::to_string(sum.RemoteNumber(component));
        const size_t width = std::max(l.size(), r.size());
        l.insert(0, width - l.size(), ' ');
        r.insert(0, width - r.size(), ' ');
        Log(2) << "L " << l << ": " << local << std::endl;
        Log(2) << "R " << r << ": " << remote << std::endl;
        WriteKio(2, SKioOOSEnd());
    }
    const int k = sum.NextDifferent();
    if (k >= kSumComponents) {
        FinishGameSum_(summary, component != kSumTerse);
        return;
    }
    // Taken before the box, which may pump messages that end this sum.
    const std::string difference = std::to_string(sum.Difference());
    const std::string text = sum.ComponentText(k);
    if (m_ui)
        m_ui->ShowMessage("Checksum Error",
                          "[Turn " + std::to_string(turn) + "]: " + GameSumName(k) + " differs by " +
                              difference + "!",
                          -1, 0);
    SendChecksum_(k, text);
}

void CMageDlg::FinishGameSum_(int summary, bool reported) {
    if (reported) {
        const auto found = m_gameSums.find(summary);
        ReportOutOfSync(found != m_gameSums.end() && found->second.sum
                            ? found->second.sum->DifferencesText(found->second.turn)
                            : std::string());
    }
    m_gameSums.erase(summary);
    if (m_ui && IsOptionsOptionSet("Fanfare", true))
        m_ui->PlayGameSound(8);
}
