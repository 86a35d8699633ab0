/*
 * Pairs the two sides' checksum texts and walks through their differences until a turn is settled.
 * Send stores a sum under the next summary number and sends its text; Take numbers incoming texts
 * per side and holds each until its partner arrives; Compare then either finishes the turn or
 * sends the text of the next differing component, which comes back through Take. Sums and waiting
 * texts share one numbering and are pruned together, so a lost or uncounted summary would shift
 * every later pairing.
 */
#include "kestrane/world/checksum_exchange.h"

#include <algorithm>

#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// Summaries whose exchange may still be going on: the newest and the two before it.
constexpr int kSumTurnsKept = 3;

} // namespace

void CChecksumExchange::Send(int turn, std::unique_ptr<SGameSum_> sum) {
    // Taken first: an opponent whose summaries ran more than two ahead makes this one too old at once.
    const std::string summary = sum->SummaryText();
    STurnSum& made = m_gameSums[++m_sumsMade];
    made.turn = turn;
    made.sum = std::move(sum);
    // This can erase the entry just made, so the reference to it must not be used afterwards. The
    // text is sent regardless, because both sides number summaries by counting them.
    DropOld_();
    m_peer.SendChecksumText(kSumTerse, summary);
}

int CChecksumExchange::OldestSummary_() const {
    // The newest number known from any source sets the window: after summary 4 the oldest kept is
    // 2. Early on the result is below 1 and nothing is dropped.
    return std::max({1, m_sumsMade, m_sumsTaken[0], m_sumsTaken[1]}) - kSumTurnsKept + 1;
}

void CChecksumExchange::DropOld_() {
    // Both maps sort by summary number first, so outdated entries are always at the front.
    const int oldest = OldestSummary_();
    while (!m_gameSums.empty() && m_gameSums.begin()->first < oldest)
        m_gameSums.erase(m_gameSums.begin());
    while (!m_sumTexts.empty() && m_sumTexts.begin()->first.first < oldest)
        m_sumTexts.erase(m_sumTexts.begin());
}

void CChecksumExchange::Take(const YDStringList& message, bool fromOpponent, int turn) {
    SStringListReader reader(message);
    SMsgGameSum_ sum;
    ReadChecksumMsg(reader, sum);
    const int component = sum.m_component;
    // Rejected before any counting, so a bad component cannot advance a side's summary number.
    if (component != kSumTerse && (component < kSumTerrain || component >= kSumComponents)) {
        Log(kLogFailure) << "CMD: a checksum text of no component (" << component << ") is dropped"
                         << std::endl;
        return;
    }
    const int side = fromOpponent ? 1 : 0;
    // Only a summary advances the count; a component text takes the number of its side's latest
    // summary.
    if (component == kSumTerse)
        ++m_sumsTaken[side];
    const int summary = m_sumsTaken[side];
    DropOld_();
    // The floor of 1 also rejects a component text that arrives before its side's first summary,
    // which would have number 0.
    if (summary < std::max(1, OldestSummary_())) {
        Log(kLogFailure) << "CMD: a checksum text of summary " << summary << " comes too late, in turn "
                         << turn << std::endl;
        return;
    }
    const std::pair<int, int> key(summary, component);
    SSumTexts& texts = m_sumTexts[key];
    texts.text[side] = sum.m_text;
    texts.have[side] = true;
    if (!texts.have[0] || !texts.have[1])
        return;
    // The pair leaves the map before the comparison, since Compare calls the peer and its texts
    // may lead back into this map.
    const std::string local = std::move(texts.text[0]);
    const std::string remote = std::move(texts.text[1]);
    m_sumTexts.erase(key);
    Compare(summary, component, local, remote);
}

void CChecksumExchange::Compare(int summary, int component, const std::string& local,
                                const std::string& remote) {
    const auto found = m_gameSums.find(summary);
    if (found == m_gameSums.end()) {
        Log(kLogFailure) << "CMD: a checksum comparison of summary " << summary << " without a checksum"
                         << std::endl;
        return;
    }
    const int turn = found->second.turn;
    SGameSum_& sum = *found->second.sum;
    if (component == kSumTerse) {
        Log(kLogMilestone) << GameSumName(kSumTerse) << ":" << std::endl;
        Log(kLogMilestone) << "L: " << local << std::endl;
        Log(kLogMilestone) << "R: " << remote << std::endl;
        if (local == remote) {
            Log(kLogMilestone) << "CHECKSUM: ok" << std::endl;
            Finish_(summary, false);
            return;
        }
        Log(kLogFailure) << "CHECKSUM: error!" << std::endl;
        sum.LogComponents(kLogFailure);
        // The opponent's totals are read into the sum here, and the later component rounds rely on
        // them for their numbers and differences.
        if (!sum.ReadRemote(remote))
            Log(kLogFailure) << "CMD: the opponent's checksum is malformed: " << remote << std::endl;
    } else {
        WriteKio(kLogFailure, SKioOOSBegin());
        Log(kLogFailure) << GameSumName(component) << ":" << std::endl;
        std::string l = std::to_string(sum.Total(component));
        std::string r = std::to_string(sum.RemoteNumber(component));
        // Padding on the left lines the totals up: 9 against 12 prints as " 9" and "12".
        const size_t width = std::max(l.size(), r.size());
        l.insert(0, width - l.size(), ' ');
        r.insert(0, width - r.size(), ' ');
        Log(kLogFailure) << "L " << l << ": " << local << std::endl;
        Log(kLogFailure) << "R " << r << ": " << remote << std::endl;
        WriteKio(kLogFailure, SKioOOSEnd());
    }
    // Each comparison advances by one component. With square spells 4 against 3 and minion HP 9
    // against 12, the summary round picks square spells, the next picks minion HP, and the one
    // after finds none left and reports.
    const int k = sum.NextDifferent();
    if (k >= kSumComponents) {
        Finish_(summary, component != kSumTerse);
        return;
    }
    // Taken before the box, which may pump messages that end this sum.
    const std::string difference = std::to_string(sum.Difference());
    const std::string text = sum.ComponentText(k);
    m_peer.ShowChecksumError("[Turn " + std::to_string(turn) + "]: " + GameSumName(k) + " differs by " +
                             difference + "!");
    m_peer.SendChecksumText(k, text);
}

void CChecksumExchange::Finish_(int summary, bool reported) {
    // The cause is built from the sum, so it must come before the erase.
    if (reported) {
        const auto found = m_gameSums.find(summary);
        m_peer.ReportOutOfSync(found != m_gameSums.end() && found->second.sum
                                   ? found->second.sum->DifferencesText(found->second.turn)
                                   : std::string());
    }
    m_gameSums.erase(summary);
    // Called last, so that HasGameSum no longer counts this turn when the peer asks.
    m_peer.ChecksumDone();
}
