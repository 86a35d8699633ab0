#include "kestrane/world/magedlg_checksum.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "orbhold/scard/card_messages.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr int kTerrainSpellTarget = 32;
constexpr char kTerrainLetters[] = ".&~^=>*$@!+%,";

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
    // A value and a distance a square, a separator a row: what most components hold on a full board.
    sum.Reserve(2 * kBoardSquares + kBoardSize);
    int count = 0;
    for (SBoardCursor cursor(board, localIsRed); cursor.Next(); ++count)
        sum.AddSquare(*cursor);
    return count;
}
