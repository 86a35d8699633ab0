/*
 * Writes a game's state, or the local client's cards, as text in a fixed order. The writers are
 * templates over their output, so the same code either builds the text or feeds it straight into a
 * hash, and the two cannot drift apart. WriteState goes from the turn's counters to the players,
 * the world and the squares, with groups and minions nested under their square, and turns cells
 * and moves into board view. LogStateDigest builds the text once, hashes it and logs it line by
 * line.
 */
#include "kestrane/world/state_digest.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/text_out.h"

namespace {

// Each spell is written as id&index:state, with an x behind it when dispelled. Id 4101, index 7,
// state 2 gives " { 4101&7:2 }", and an empty list gives " { }".
template <class Out> void WriteSpells(Out& out, const CSpellNode* head) {
    out << " {";
    for (const CSpellNode* node = head; node; node = node->GetNextRaw()) {
        const CSpell* spell = node->GetSpell();
        // The list can still hold nodes marked as removed or without a spell; they are left out of
        // the digest.
        if (!spell || node->IsRemoved())
            continue;
        out << ' ' << spell->GetId() << '&' << spell->GetIndex() << ':' << spell->GetState();
        if (spell->IsDispelled())
            out << 'x';
    }
    out << " }";
}

// The half turn is its own inverse, so the function that leads to the local view also leads back:
// the blue client's (7, 11) is written as (4, 0).
CPoint BoardCell(CMageDlg& kernel, const CSquare* square) {
    const CPoint local{square->GetX(), square->GetY()};
    return kernel.IsLocalRed() ? local : HalfTurn(local);
}

// Read without changing anything: a client that logs its digest and one that does not must stay alike.
template <class Out> void WriteMinion(Out& out, YDCreature* m) {
    // The three hit point numbers are the stored value, the upper end of the peeked range and the
    // maximum. The stored value may exceed the maximum and is written as it stands.
    out << "  minion %" << m->GetIndex() << " life " << m->GetLifeState() << " type " << m->GetMinionType()
        << " hp " << m->GetStoredHitPoints() << '/' << m->PeekHitPointRange().second << '/'
        << m->GetMaxHitPoints() << " lvl " << m->GetLevel() << " arm " << m->GetArmor();
    WriteSpells(out, m->GetFirstSpellNode(false));
    out << '\n';
}

// Each novice's nation, and whether it is trained into a recruit (r) or mana (m) this turn.
template <class Out> void WriteNovices(Out& out, const CRecruitFactory& structure) {
    out << structure.GetNoviceCount() << " [";
    for (const auto& novice : structure.GetNovices())
        out << ' ' << novice->GetNation() << (novice->GetRecruit() ? "r" : "")
            << (novice->GetManaOrder() ? "m" : "");
    out << " ]";
}

// The state's text, into a text or straight into its hash (the lockstep tests take the digest twice a turn;
// a client builds the text at every turn's start only when its log takes it).
template <class Out> void WriteState(Out& out, CMageDlg& kernel) {
    CGameContext& game = kernel.Game();
    // The edge is written as a side, not as "mine" or "theirs": 0 when red has it, 1 when blue has
    // it. A blue client without the edge compares false with false and writes 0, just as the red
    // client does with true and true.
    out << "turn " << kernel.Turn().Number() << " edge "
        << (kernel.LocalHasEdge() == kernel.IsLocalRed() ? 0 : 1) << " minions " << game.LastMinionNumber()
        << " groups " << game.LastGroupNumber() << " random " << game.Random().GetSeed() << '/'
        << game.Random().GetRollCount() << '\n';
    for (int index = 0; index < 3; ++index) {
        CPlayer* player = kernel.GetPlayer(index);
        if (!player)
            continue;
        // The neutral player takes each client's opponent's house: it differs between clients in step.
        out << "player " << index;
        if (index != 2)
            out << " house " << player->GetHouse();
        out << " mana";
        // Mana positions count from 1 to 6, not from 0.
        for (int position = 1; position <= 6; ++position)
            out << ' ' << player->GetManaPool().GetCostAt(position);
        WriteSpells(out, player->GetSpellNode());
        out << " orders " << player->GetOrders().CountPotents() << '/' << player->GetOrders().CountMoves()
            << '\n';
    }
    if (CRuleTarget* world = kernel.GetWorldTarget()) {
        out << "world";
        WriteSpells(out, world->GetFirstSpellNode(false));
        out << '\n';
    }
    // Passing the local side makes both clients list their squares in the same order; without it
    // the lines would differ even when the games agree.
    for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
        CSquare* square = *cursor;
        const CPoint cell = BoardCell(kernel, square);
        out << "square " << cell.x << ',' << cell.y << " terrain " << square->GetTerrainOverride();
        WriteSpells(out, square->GetFirstSpellNode(false));
        if (CRecruitFactory* structure = square->GetStructure()) {
            // An owner of -1 stands for none, here and in the group lines below.
            out << " structure " << structure->GetStructureKind() << " of "
                << (structure->GetOwner() ? structure->GetOwner()->GetIndex() : -1) << " novices ";
            WriteNovices(out, *structure);
        }
        out << '\n';
        for (YDNode<CGroup>* node = square->GetGroups(); node; node = node->GetNext()) {
            CGroup* group = node->GetValue();
            if (!group)
                continue;
            out << " group $" << group->GetIndex() << " owner "
                << (group->GetOwner() ? group->GetOwner()->GetIndex() : -1) << " controller "
                << (group->GetController() ? group->GetController()->GetIndex() : -1);
            const CPoint local = group->GetMoveDelta();
            // A move is a difference between cells, so the half turn only flips its signs: (1, -1)
            // on the blue client is written as -1x1. HalfTurn would wrongly add the board's size
            // and give (10, 12).
            const CPoint delta = kernel.IsLocalRed() ? local : CPoint(-local.x, -local.y);
            out << " delta " << delta.x << 'x' << delta.y;
            WriteSpells(out, group->GetFirstSpellNode(false));
            out << '\n';
            // Minions are written in the group's list order, so the same minions in another order
            // give another digest.
            for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
                WriteMinion(out, m);
        }
    }
}

} // namespace

std::string StateDigestText(CMageDlg& kernel) {
    PT::CTextOut out;
    WriteState(out, kernel);
    return out.Take();
}

// Takes the text in one piece, while StateDigest feeds the hash in many. Both must give the same
// value, so the hash may not depend on where the pieces are cut.
uint64_t DigestOfText(const std::string& text) {
    PT::CTextHash hash;
    hash << text;
    return hash.Value();
}

namespace {

// The local cards' text, into a text or straight into its hash (the lockstep tests take it every turn).
template <class Out> void WriteLocalCards(Out& out, CMageDlg& kernel) {
    out << kernel.Cards().Deck().ToText() << "\nhand";
    const CHand& hand = kernel.Cards().Hand();
    for (int slot = 0; slot < CHand::kSize; ++slot) {
        const CSpell* card = hand.GetAt(slot);
        out << ' ' << slot << ':';
        // An empty slot still writes its number and a dash, so a card that moves to another slot
        // changes the text.
        if (!card) {
            out << '-';
            continue;
        }
        out << card->GetId() << '/' << card->GetState() << '/';
        // Six costs with commas between them and none after the last, as in 0,2,0,0,0,1.
        for (int kind = 1; kind <= 6; ++kind)
            out << card->GetCost().GetCostAt(kind) << (kind < 6 ? "," : "");
    }
    out << "\ndiscarded " << CardRefText(hand.GetDiscarded()) << " refill " << kernel.Cards().GetHandMode()
        << '\n';
}

} // namespace

std::string LocalCardsText(CMageDlg& kernel) {
    PT::CTextOut out;
    WriteLocalCards(out, kernel);
    return out.Take();
}

uint64_t LocalCardsDigest(CMageDlg& kernel) {
    PT::CTextHash hash;
    WriteLocalCards(hash, kernel);
    return hash.Value();
}

// Hashes while writing, so no text is built; use StateDigestText when the lines themselves are
// needed.
uint64_t StateDigest(CMageDlg& kernel) {
    PT::CTextHash hash;
    WriteState(hash, kernel);
    return hash.Value();
}

void LogStateDigest(CMageDlg& kernel) {
    const PT::logstream& log = PT::TheLogStream();
    // Goes on when the log is open at a high enough threshold or when echo is enabled. The test
    // stands before the text is built, which is the costly part.
    if (!(log.is_open() && kDigestLogLevel <= log.Threshold()) && !PT::LogEchoEnabled())
        return;
    const std::string text = StateDigestText(kernel);
    const std::string turn = std::to_string(kernel.Turn().Number());
    // Sixteen hex digits, zero-padded, and the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(DigestOfText(text)));
    Log(kDigestLogLevel) << "DIGEST " << turn << ' ' << hash << std::endl;
    size_t start = 0;
    // Writes only what ends in a line break, so a new section in WriteState must end with one or
    // its last line is missing from the log though it counts in the hash.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        Log(kDigestLogLevel) << "DIGEST " << turn << ": " << std::string_view(text).substr(start, end - start)
                             << std::endl;
}
