/*
 * Checks the combo box, scroll bar, edit key, control lookup and title search helpers against live
 * windows. The fixture creates one popup, top, which the combo and control tests use as the root
 * for their child windows, so parent walks and coordinate conversions run on a real tree. The
 * combo and scroll tests loop over tables of inputs and expected states, and SCOPED_TRACE names
 * the row that fails. Small subclasses override a few virtual methods to fake or record what a
 * helper sees.
 */
#include "mirovane/mvdialogs/window_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mirovane/mvdialogs/dialog_testing.h"

namespace {

class WindowOpsTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs without
        // top.
        ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 200), 0, plat::WS_POPUP));
    }
    orbtest::CommandLog top;
};

TEST_F(WindowOpsTest, ComboFillKeepsTheEditTextByMode) {
    struct Case {
        int mode;
        const char* typed;
        int selected;
        std::string edit;
        int count;
    };
    const Case cases[] = {
        {0, "Beta", -1, "", 3},     // mode 0 selects nothing even for a listed text
        {1, "Beta", 1, "Beta", 3},  // a listed text is selected
        {1, "Zeta", -1, "", 3},     // mode 1 leaves an unlisted text out
        {2, "Zeta", -1, "Zeta", 3}, // mode 2 puts it back into the edit field
        {3, "Zeta", 3, "Zeta", 4},  // mode 3 adds it as the last item and selects it
        {3, "", -1, "", 3},         // an empty text is not kept
        {2, "beta", -1, "beta", 3}, // exact text only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.typed);
        plat::ComboBox combo;
        ASSERT_TRUE(combo.Create(&top, CRect(0, 0, 100, 20), 5, plat::WS_CHILD | plat::CBS_DROPDOWN));
        // A stale item: the expected count of 3 holds only if the fill clears it before adding its
        // own three.
        combo.AddString("old");
        combo.SetWindowText(c.typed);
        ComboFillFromList(&combo, {"Alpha", "Beta", "Gamma"}, c.mode);
        EXPECT_EQ(combo.GetCurSel(), c.selected);
        EXPECT_EQ(combo.GetCount(), c.count);
        // A row with no selection and an empty edit value leaves the edit field unchecked: mode 0
        // with "Beta" says nothing about the field.
        if (c.selected >= 0) {
            EXPECT_EQ(ComboSelectedText(&combo), c.typed);
        } else if (!c.edit.empty()) {
            EXPECT_EQ(combo.GetWindowText(), c.edit);
        }
        EXPECT_TRUE(ComboMatchesList(&combo, {"Alpha", "Beta", "Gamma"}) == (c.count == 3));
    }
    plat::ComboBox combo;
    ASSERT_TRUE(combo.Create(&top, CRect(0, 0, 100, 20), 6, plat::WS_CHILD | plat::CBS_DROPDOWN));
    EXPECT_EQ(ComboSetAndSelectText(&combo, "New"), 0);
    EXPECT_EQ(ComboSetAndSelectText(&combo, "New"), 0);
    EXPECT_EQ(combo.GetCount(), 1);
    EXPECT_EQ(ComboSelectTypedText(nullptr), -1);
    EXPECT_FALSE(ComboHasSelection(nullptr));
}

// Stores whatever position it is given, without clamping, so the limits 0 and 10 seen in the table
// come from ApplyScrollCode. A page is 3, which takes 5 to 8 on a page down.
struct FakeBar : IScrollBar {
    int min = 0, max = 10, pos = 5, page = 3;
    void GetScrollRange(int& a, int& b) const override {
        a = min;
        b = max;
    }
    int GetScrollPos() const override { return pos; }
    void SetScrollPos(int p, bool) override { pos = p; }
    int GetPageSize() const override { return page; }
};

TEST_F(WindowOpsTest, ScrollCodesMoveWithinTheRange) {
    // answer is the new position, or -1 when the bar does not move; after is the bar's position in
    // both cases. From 1, a page up gives 1 - 3 = -2, held at 0. SB_ENDSCROLL ignores the thumb
    // value, while the unlisted code 99 takes it as the position.
    struct Case {
        int pos, code, thumb, answer, after;
    };
    const Case cases[] = {
        {0, SB_LINEUP, 0, -1, 0},    {5, SB_LINEUP, 0, 4, 4},         {10, SB_LINEDOWN, 0, -1, 10},
        {1, SB_PAGEUP, 0, 0, 0},     {5, SB_PAGEDOWN, 0, 8, 8},       {9, SB_PAGEDOWN, 0, 10, 10},
        {5, SB_THUMBTRACK, 7, 7, 7}, {5, SB_THUMBPOSITION, 5, -1, 5}, {5, SB_TOP, 0, 0, 0},
        {5, SB_BOTTOM, 0, 10, 10},   {5, SB_ENDSCROLL, 2, -1, 5},     {5, 99, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + " " + std::to_string(c.code));
        FakeBar bar;
        bar.pos = c.pos;
        EXPECT_EQ(ApplyScrollCode(&bar, c.code, c.thumb, true), c.answer);
        EXPECT_EQ(bar.pos, c.after);
    }
    EXPECT_EQ(ApplyScrollCode(nullptr, SB_TOP, 0, true), -1);
    EXPECT_EQ(ScrollPageSize(nullptr), 0);
}

struct NamedWindow : plat::Window {
    explicit NamedWindow(std::string name) : name(std::move(name)) {}
    std::string GetClassName() const override { return name; }
    std::string name;
};

struct RecordingEdit : plat::Edit {
    std::vector<uint32_t> chars;
    // Does not call the base, so a forwarded key is recorded here and does not reach the edit's
    // own handling.
    void OnChar(uint32_t ch, uint32_t, uint32_t) override { chars.push_back(ch); }
};

TEST_F(WindowOpsTest, EditKeysAndControlIds) {
    RecordingEdit edit;
    ASSERT_TRUE(edit.Create(&top, CRect(0, 0, 50, 20), 651, plat::WS_CHILD | plat::ES_MULTILINE));
    NamedWindow lower("edit");
    ASSERT_TRUE(lower.Create(&top, CRect(0, 30, 50, 50), 652, plat::WS_CHILD));
    plat::Window inner;
    // With control id 0, inner is left out of the id lists below but still counts among top's
    // three children.
    ASSERT_TRUE(inner.Create(&top, CRect(60, 0, 100, 40), 0, plat::WS_CHILD));
    plat::Window leaf;
    ASSERT_TRUE(leaf.Create(&inner, CRect(0, 0, 10, 10), 7, plat::WS_CHILD));

    EXPECT_TRUE(IsEditControl(&edit));
    EXPECT_FALSE(IsEditControl(&lower)); // the class name compares exactly
    EXPECT_TRUE(IsMultilineEdit(&edit));
    auto key = [](plat::Window* w, plat::MsgId msg, uint32_t vk) { return plat::PreMsg{w, msg, vk, 0}; };
    EXPECT_EQ(EditKeyOfMessage(key(&edit, plat::WM_KEYDOWN, plat::VK_RETURN)),
              std::make_pair(plat::VK_RETURN, static_cast<plat::Window*>(&edit)));
    // The key is reported for a window that is not an edit too, with a null edit beside it.
    EXPECT_EQ(EditKeyOfMessage(key(&lower, plat::WM_KEYDOWN, plat::VK_ESCAPE)),
              std::make_pair(plat::VK_ESCAPE, static_cast<plat::Window*>(nullptr)));
    EXPECT_EQ(EditKeyOfMessage(key(&edit, plat::WM_KEYUP, plat::VK_RETURN)).first, 0u);
    EXPECT_TRUE(ForwardEditKey(key(&edit, plat::WM_KEYDOWN, plat::VK_ESCAPE)));
    EXPECT_FALSE(ForwardEditKey(key(&lower, plat::WM_KEYDOWN, plat::VK_RETURN)));
    EXPECT_EQ(edit.chars, (std::vector<uint32_t>{plat::VK_ESCAPE}));

    EXPECT_EQ(ChildControlIds(&top), (std::vector<int>{652, 651})); // the newest on top
    EXPECT_EQ(AllControlIdsUpward(&inner), (std::vector<int>{7, 652, 651}));
    EXPECT_EQ(FindDlgItemUpward(&leaf, 651),
              std::make_pair(static_cast<plat::Window*>(&edit), static_cast<plat::Window*>(&top)));
    EXPECT_EQ(FindDlgItemUpward(&leaf, 999).first, nullptr);
    EXPECT_TRUE(IsSelfOrDescendant(&top, &leaf));
    EXPECT_FALSE(IsSelfOrDescendant(&inner, &edit));
    EXPECT_EQ(GetChildCount(&top), 3);
    EXPECT_EQ(GetChildCount(nullptr), 0);
    EXPECT_FALSE(HasWindowText(nullptr));
    EXPECT_EQ(GetWindowTextOf(nullptr), "");

    // The right edge moves in the parent's coordinates; the old edge is answered.
    EXPECT_EQ(MoveRightEdge(&inner, 0, 5), 100);
    CRect r = inner.GetWindowRect();
    top.ScreenToClient(r);
    EXPECT_EQ(r, CRect(60, 0, 105, 40));
    // An edge of 0 kept the present one and added the offset, 100 + 5 = 105; an edge of 80
    // replaces it, 80 - 2 = 78.
    EXPECT_EQ(MoveRightEdge(&inner, 80, -2), 105);
    r = inner.GetWindowRect();
    top.ScreenToClient(r);
    EXPECT_EQ(r.right, 78);

    // The command is posted to the window itself, naming the control found upward.
    orbtest::CommandLog owner;
    ASSERT_TRUE(owner.Create(nullptr, CRect(0, 0, 10, 10), 0, plat::WS_POPUP));
    plat::Window button;
    ASSERT_TRUE(button.Create(&owner, CRect(0, 0, 5, 5), 41, plat::WS_CHILD));
    ASSERT_TRUE(PostCommand(&owner, 41, plat::BN_CLICKED));
    // Nothing has arrived yet: the command waits in the queue until DrainPosted runs.
    EXPECT_TRUE(owner.commands.empty());
    loop.DrainPosted();
    EXPECT_EQ(owner.commands, (std::vector<std::pair<int, int>>{{41, plat::BN_CLICKED}}));
}

TEST_F(WindowOpsTest, DefaultParentAndWindowSearch) {
    EXPECT_EQ(ResolveParentWindow(nullptr), nullptr);
    SetDefaultParentProvider([this] { return static_cast<plat::Window*>(&top); });
    EXPECT_EQ(ResolveParentWindow(nullptr), &top);
    plat::Window other;
    EXPECT_EQ(ResolveParentWindow(&other), &other);
    // The provider captures this fixture and is held outside it, so it must be cleared before the
    // test ends. An ASSERT between setting and clearing could return early and skip this.
    SetDefaultParentProvider({});

    // OnWindow answers true to go on with the search and false once a title matches. The match
    // ignores the title's case, and text keeps the title in lower case.
    MVUI::SFindWindow finder("vendor");
    EXPECT_TRUE(finder.OnWindow(""));
    EXPECT_TRUE(finder.OnWindow("Orbhold"));
    EXPECT_FALSE(finder.OnWindow("The VENDOR's page - Browser"));
    EXPECT_TRUE(finder.found);
    EXPECT_EQ(finder.text, "the vendor's page - browser");

    plat::Window titled;
    ASSERT_TRUE(titled.Create(nullptr, CRect(0, 0, 10, 10), 0,
                              plat::WS_POPUP | plat::WS_CAPTION | plat::WS_VISIBLE,
                              "Orbhold Window Search Probe"));
    // In and out: the fragment to look for goes in, the whole matched title comes back in lower
    // case.
    std::string text = "search probe";
    EXPECT_TRUE(FindTopWindowByTitle(text));
    EXPECT_EQ(text, "orbhold window search probe");
    std::string none = "no such window";
    EXPECT_FALSE(FindTopWindowByTitle(none));
}

} // namespace
