/*
 * Answers the game's calls to its screen without drawing, playing or timing anything. Each such
 * call hands its name and a few integers to Record_, with objects reduced to ids, indexes or cells
 * and texts kept apart. Where the game expects a decision, the answer comes from queues that a
 * script fills beforehand, or from a fixed default. ChooseMinion is the one call here that also
 * changes the game, by putting the spell on the chosen minion.
 */
#include "kestrane/headless/headless_presenter.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell.h"

namespace {

// A null spell is recorded as 0, so callers can pass on whatever pointer they were given.
int IdOf(const CSpell* spell) {
    return spell ? spell->GetId() : 0;
}

int IndexOf(const YDCreature* minion) {
    return minion ? minion->GetIndex() : 0;
}

int GroupNumber(const CGroup* group) {
    return group ? group->GetIndex() : 0;
}

// The cell of the structure's square, (-1, -1) without one.
CPoint StructureCell(const CRecruitFactory* structure) {
    // Covers both a null structure and one that stands on no square. (-1, -1) cannot be confused
    // with the cell (0, 0).
    const CSquare* square = structure ? structure->GetSquare() : nullptr;
    return square ? square->GetPos() : CPoint(-1, -1);
}

} // namespace

// Replaces answers still waiting from an earlier script. AskManaKind takes them from the front,
// one for each question.
void CHeadlessPresenter::ScriptManaKinds(std::vector<int> kinds) {
    m_manaKinds.assign(kinds.begin(), kinds.end());
}

// Replaces the waiting choices in the same way. A negative index stands for declining, and
// ChooseMinion then answers false.
void CHeadlessPresenter::ScriptMinionChoices(std::vector<int> indexes) {
    m_minionChoices.assign(indexes.begin(), indexes.end());
}

void CHeadlessPresenter::UiInvalidate(bool erase) {
    Record_("UiInvalidate", {erase ? 1 : 0});
}
// The rectangle is not recorded, so repaints of different areas look alike in the record.
void CHeadlessPresenter::UiInvalidateRect(const CRect&, bool erase) {
    Record_("UiInvalidateRect", {erase ? 1 : 0});
}
void CHeadlessPresenter::UiKillTimer(KernelTimerId) {
    Record_("UiKillTimer");
}
void CHeadlessPresenter::UiUpdateWindow() {
    Record_("UiUpdateWindow");
}
void CHeadlessPresenter::ShowMinionHelp(YDCreature* minion) {
    Record_("ShowMinionHelp", {IndexOf(minion)});
}
void CHeadlessPresenter::ShowMinionHelpById(int kindId) {
    Record_("ShowMinionHelpById", {kindId});
}

// Takes the next scripted index, looks up that minion in the square's group and puts the spell on
// it. False means that nothing was attached: no choice, no group, no such minion or no spell.
bool CHeadlessPresenter::ChooseMinion(CSquare* square, CSpell* spell) {
    // Stays -1 when the script has run out, which counts as declining.
    int choice = -1;
    if (!m_minionChoices.empty()) {
        choice = m_minionChoices.front();
        m_minionChoices.pop_front();
    }
    // Recorded before the choice is tested, so a declined or impossible choice shows up as well.
    Record_("ChooseMinion", {IdOf(spell), choice});
    CGroup* group = square ? square->GetGroup() : nullptr;
    YDCreature* minion = group && choice >= 0 ? group->GetMinionAt(choice) : nullptr;
    if (!minion || !spell)
        return false;
    // The spell is marked unpublished and tied to its minion first, so it already names its
    // creature when AddSpell receives it.
    spell->SetPublished(false);
    spell->SetCreature(minion);
    // The qualified name calls the base class's AddSpell directly and passes by any override in
    // the creature. Its answer becomes the answer of the choice.
    return minion->CSpellTarget::AddSpell(spell);
}

void CHeadlessPresenter::ClockTextOp(int op) {
    Record_("ClockTextOp", {op});
}
void CHeadlessPresenter::StopBattleTimer() {
    Record_("StopBattleTimer");
}
bool CHeadlessPresenter::StartBattleTimer() {
    Record_("StartBattleTimer");
    // No timer is started; the caller is told what m_battleTicks holds.
    return m_battleTicks;
}
void CHeadlessPresenter::AddSpellToPane(CSpellTarget*, CSpell* spell) {
    Record_("AddSpellToPane", {IdOf(spell)});
}
bool CHeadlessPresenter::RemoveSpellFromPane(CSpellTarget*, CSpell* spell) {
    Record_("RemoveSpellFromPane", {IdOf(spell)});
    return false;
}
void CHeadlessPresenter::RefreshPaneOf(CSpellTarget*) {
    Record_("RefreshPaneOf");
}
void CHeadlessPresenter::StartSpriteAnimation(CAnimatedSprite*) {
    Record_("StartSpriteAnimation");
}
// Records the same name as the sprite overload, so the two cannot be told apart afterwards.
void CHeadlessPresenter::StartSpriteAnimation(CPlayer*) {
    Record_("StartSpriteAnimation");
}
void CHeadlessPresenter::BeginBattle(CGroup* first, CGroup* second, CBattle*) {
    Record_("BeginBattle", {GroupNumber(first), GroupNumber(second)});
}
void CHeadlessPresenter::UpdateManaDisplay() {
    Record_("UpdateManaDisplay");
}
void CHeadlessPresenter::UpdateManaDisplayOf(CPlayer*) {
    Record_("UpdateManaDisplayOf");
}
int CHeadlessPresenter::DiscardHandCards(CPlayer*, int selector) {
    Record_("DiscardHandCards", {selector});
    // Reports 0 whatever the selector, and no card is touched here.
    return 0;
}
void CHeadlessPresenter::RefreshWholeHand() {
    Record_("RefreshWholeHand");
}
void CHeadlessPresenter::RemoveFromHandBar(CSpell* card) {
    Record_("RemoveFromHandBar", {IdOf(card)});
}

// With the script {2, 3} the first two questions get 2 and 3, and the third gets
// m_defaultManaKind. The kind is returned as scripted, without being compared with the options, so
// a script has to fit the questions it will meet.
int CHeadlessPresenter::AskManaKind(CSpellTarget*, int options) {
    int kind = m_defaultManaKind;
    if (!m_manaKinds.empty()) {
        kind = m_manaKinds.front();
        m_manaKinds.pop_front();
    }
    Record_("AskManaKind", {options, kind});
    return kind;
}

void CHeadlessPresenter::ShowSpellCard(CSpell* spell, CSpellTarget*, int mode) {
    Record_("ShowSpellCard", {IdOf(spell), mode});
}
void CHeadlessPresenter::DrawOnBoard(CDIB*, CPoint cell) {
    Record_("DrawOnBoard", {cell.x, cell.y});
}
void CHeadlessPresenter::CloseSideBar(IPane*) {
    Record_("CloseSideBar");
}
bool CHeadlessPresenter::IsObjectShown(CSpellTarget*) {
    Record_("IsObjectShown");
    // Nothing is ever on show here, so the answer is the same for any object.
    return false;
}
void CHeadlessPresenter::GroupBarSelect(int index) {
    Record_("GroupBarSelect", {index});
}
void CHeadlessPresenter::SelectGroupOnMap(CSpellTarget*) {
    Record_("SelectGroupOnMap");
}
void CHeadlessPresenter::SelectSquareOf(CGroup* group) {
    Record_("SelectSquareOf", {GroupNumber(group)});
}
void CHeadlessPresenter::ShowMinionInBar(YDCreature* minion) {
    Record_("ShowMinionInBar", {IndexOf(minion)});
}
void CHeadlessPresenter::RefreshGroupPane(CGroup* group) {
    Record_("RefreshGroupPane", {GroupNumber(group)});
}
void CHeadlessPresenter::RefreshSideBar() {
    Record_("RefreshSideBar");
}
void CHeadlessPresenter::RefreshMinionTile(YDCreature* minion, int flags, int count) {
    Record_("RefreshMinionTile", {IndexOf(minion), flags, count});
}
void CHeadlessPresenter::FlashMinionTile(YDCreature* minion, int flashBits) {
    Record_("FlashMinionTile", {IndexOf(minion), flashBits});
}
// The numbers go to Record_ and the words to RecordText_; the speaker is not recorded.
void CHeadlessPresenter::ShowSpeech(CSpellTarget*, const std::string& text, int audience, int flags) {
    Record_("ShowSpeech", {audience, flags});
    RecordText_(text);
}
void CHeadlessPresenter::ShowMessage(const std::string& name, const std::string& text, int audience,
                                     int flags) {
    Record_("ShowMessage", {audience, flags});
    // Name and text become one entry: "Red" and "Hello" are kept as "Red: Hello".
    RecordText_(name + ": " + text);
}
void CHeadlessPresenter::TellPlayer(const std::string& text) {
    Record_("TellPlayer");
    // Goes through RecordTold_, apart from the speech and message texts.
    RecordTold_(text);
}
void CHeadlessPresenter::ChatDisplayOp(int op) {
    Record_("ChatDisplayOp", {op});
}
void CHeadlessPresenter::RefreshStructurePane(CRecruitFactory* structure) {
    Record_("RefreshStructurePane", {StructureCell(structure).x, StructureCell(structure).y});
}
void CHeadlessPresenter::CloseStructurePane(CRecruitFactory* structure) {
    Record_("CloseStructurePane", {StructureCell(structure).x, StructureCell(structure).y});
}
void CHeadlessPresenter::RepaintSquare(CSquare* square, int flags) {
    // A null square gives -1, -1 and keeps the flags in third place.
    Record_("RepaintSquare", {square ? square->GetX() : -1, square ? square->GetY() : -1, flags});
}
void CHeadlessPresenter::UpdateGroupSprite(CGroup* group, int flags) {
    Record_("UpdateGroupSprite", {GroupNumber(group), flags});
}
void CHeadlessPresenter::DestroyGroupSprite(CGroup* group) {
    Record_("DestroyGroupSprite", {GroupNumber(group)});
}
void CHeadlessPresenter::PlayGameSound(int sound) {
    Record_("PlayGameSound", {sound});
}
void CHeadlessPresenter::PlayCardSound(int cardId) {
    Record_("PlayCardSound", {cardId});
}
void CHeadlessPresenter::PlayGameMusic(int sound, bool looping) {
    Record_("PlayGameMusic", {sound, looping ? 1 : 0});
}
void CHeadlessPresenter::StopGameMusic(int sound) {
    Record_("StopGameMusic", {sound});
}

void CHeadlessPresenter::AnchorGroupSprite(CGroup*, CSquare* square) {
    // Records only whether there is a square to anchor to, not which one.
    Record_("AnchorGroupSprite", {square ? 1 : 0});
}

void CHeadlessPresenter::ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) {
    Record_("ShowEdgeMarker", {localHoldsEdge ? 1 : 0, localIsRed ? 1 : 0});
}
// Only the corner is recorded. The pointer, whose value can differ from run to run, and the string
// are left out.
void CHeadlessPresenter::PushBoardArt(int corner, const void*, const std::string&) {
    Record_("PushBoardArt", {corner});
}
void CHeadlessPresenter::PopBoardArt(int corner, const void*) {
    Record_("PopBoardArt", {corner});
}
