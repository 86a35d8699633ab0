#include "mirovane/mvdialogs/swap_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "platform/ui/controls.h"

namespace {

using Calls = std::vector<std::string>;

struct ScreenScript {
    bool createOk = true;
    bool initOk = true;
    int refuseDestroy = 0; // Destroy answers false this many times
};

class FakeScreen : public ISwapVw {
public:
    FakeScreen(int index, Calls& calls, ScreenScript& script)
        : m_index(index), m_calls(calls), m_script(script) {}
    ~FakeScreen() override { Note_("~"); }
    bool Create(int index, BSwapVwManager* manager) override {
        Note_("Create");
        ISwapVw::Create(index, manager);
        return m_script.createOk;
    }
    void Release() override { Note_("Release"); }
    plat::Window* GetWnd() override { return &m_window; }
    void DestroyWnd() override { Note_("DestroyWnd"); }
    bool Initialize() override {
        Note_("Initialize");
        return m_script.initOk;
    }
    bool Destroy() override {
        Note_("Destroy");
        if (m_script.refuseDestroy > 0) {
            --m_script.refuseDestroy;
            return false;
        }
        return true;
    }
    void OnOK() override { Note_("OnOK"); }
    void OnCancel() override { Note_("OnCancel"); }
    plat::Window m_window;

private:
    void Note_(const std::string& what) { m_calls.push_back(std::to_string(m_index) + ":" + what); }
    int m_index;
    Calls& m_calls;
    ScreenScript& m_script;
};

class FakeManager : public BSwapVwManager, public plat::MessageTarget {
public:
    explicit FakeManager(Calls& calls) : m_calls(calls) {
        SetScreenCount(5);
        EnsureView(0, true);
        m_calls.clear();
    }
    ~FakeManager() override = default;
    std::map<int, ScreenScript> scripts;
    bool ctrl = false;
    plat::Window host;

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM w, plat::LPARAM l) override {
        return HandleReleaseMessage(plat::PreMsg{nullptr, msg, w, l});
    }

protected:
    std::unique_ptr<ISwapVw> CreateView(int index) override {
        m_calls.push_back("make " + std::to_string(index));
        return std::make_unique<FakeScreen>(index, m_calls, scripts[index]);
    }
    plat::Window* GetHostWnd(int) override { return &host; }
    CSize GetHostSize() override { return CSize(800, 600); }
    void OnViewShown(int index) override { m_calls.push_back("shown " + std::to_string(index)); }
    bool IsCtrlDown() const override { return ctrl; }

private:
    Calls& m_calls;
};

class SwapViewTest : public ::testing::Test {
protected:
    SwapViewTest() {
        loop.SetMainTarget(&manager);
        manager.GetScreen(0)->GetWnd()->ShowWindow(plat::SW_SHOW); // the frame shows its first view
    }
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope{loop};
    Calls calls;
    FakeManager manager{calls};

    // Runs the switch and the posted messages; answers the calls made.
    Calls Switch(int index, bool release, bool* result) {
        calls.clear();
        *result = manager.SwitchTo(index, release);
        loop.DrainPosted();
        return calls;
    }
};

TEST_F(SwapViewTest, SwitchingCallsTheScreensInOrder) {
    manager.scripts[2].createOk = false;
    manager.scripts[3].initOk = false;
    struct Step {
        const char* name;
        std::function<void()> before;
        int index;
        bool release;
        bool result;
        Calls calls;
        int current;
    };
    const Step steps[] = {
        {"to the current screen", {}, 0, true, true, {}, 0},
        {"to the login screen; screen 0 is released, never destroyed",
         {},
         1,
         true,
         true,
         {"0:Destroy", "make 1", "1:Create", "1:Initialize", "shown 1", "0:Release"},
         1},
        {"a refused Create",
         {},
         2,
         true,
         false,
         {"1:Destroy", "make 2", "2:Create", "2:DestroyWnd", "2:~"},
         1},
        {"a refused Initialize",
         {},
         3,
         true,
         false,
         {"1:Destroy", "make 3", "3:Create", "3:Initialize", "3:DestroyWnd", "3:~"},
         1},
        {"the shown screen refuses to go",
         [&] { manager.scripts[1].refuseDestroy = 1; },
         4,
         true,
         false,
         {"1:Destroy"},
         1},
        {"released: destroyed when 8024 comes back",
         {},
         4,
         true,
         true,
         {"1:Destroy", "make 4", "4:Create", "4:Initialize", "shown 4", "1:Release", "1:DestroyWnd", "1:~"},
         4},
        {"a new object on the next visit; kept without release",
         {},
         1,
         false,
         true,
         {"4:Destroy", "make 1", "1:Create", "1:Initialize", "shown 1"},
         1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.before)
            s.before();
        bool result = false;
        EXPECT_EQ(Switch(s.index, s.release, &result), s.calls);
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(manager.GetCurrentIndex(), s.current);
        ASSERT_NE(manager.GetCurrentScreen(), nullptr);
        EXPECT_TRUE(manager.GetCurrentScreen()->GetWnd()->IsWindowVisible());
    }
    EXPECT_NE(manager.GetScreen(4), nullptr); // left without release: still there
    EXPECT_FALSE(manager.GetScreen(4)->GetWnd()->IsWindowVisible());
    calls.clear();
}

TEST_F(SwapViewTest, AReleaseOnItsWaySparesAScreenShownAgain) {
    bool result = false;
    Switch(1, true, &result);
    calls.clear();
    ASSERT_TRUE(manager.SwitchTo(2, true)); // posts 8024 for screen 1
    EXPECT_TRUE(manager.IsReleasePending(1));
    ASSERT_TRUE(manager.SwitchTo(1, false)); // back before the message arrived
    EXPECT_FALSE(manager.IsReleasePending(1));
    ISwapVw* shown = manager.GetScreen(1);
    loop.DrainPosted();
    EXPECT_EQ(manager.GetScreen(1), shown);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "1:DestroyWnd"), 0);
    // Releasing screen 0 posts nothing; an invalid index in 8024 is still handled.
    manager.ReleaseView(0);
    EXPECT_EQ(loop.PendingCount(), 0u);
    EXPECT_TRUE(manager.HandleReleaseMessage(plat::PreMsg{nullptr, WM_MV_RELEASE_VIEW, 9, 0}));
    EXPECT_FALSE(manager.HandleReleaseMessage(plat::PreMsg{nullptr, plat::WM_TIMER, 1, 0}));
}

TEST_F(SwapViewTest, EnterAndEscapeGoToTheShownScreen) {
    orbtest::EnsureTestApp();
    bool result = false;
    Switch(1, false, &result);
    plat::Window top;
    ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 100, 100), 0, plat::WS_POPUP));
    plat::Edit multi;
    ASSERT_TRUE(multi.Create(&top, CRect(0, 0, 50, 50), 651, plat::WS_CHILD | plat::ES_MULTILINE));
    auto key = [](plat::Window* w, uint32_t vk) { return plat::PreMsg{w, plat::WM_KEYDOWN, vk, 0}; };
    calls.clear();
    EXPECT_TRUE(manager.PreTranslateKeys(key(nullptr, plat::VK_RETURN)));
    EXPECT_TRUE(manager.PreTranslateKeys(key(nullptr, plat::VK_ESCAPE)));
    EXPECT_TRUE(manager.PreTranslateKeys(key(&multi, plat::VK_RETURN))); // plain Enter: the screen's
    manager.ctrl = true;
    EXPECT_FALSE(manager.PreTranslateKeys(key(&multi, plat::VK_RETURN))); // Ctrl+Enter: the edit's
    EXPECT_TRUE(manager.PreTranslateKeys(key(&top, plat::VK_RETURN)));
    EXPECT_FALSE(manager.PreTranslateKeys(key(nullptr, 'A')));
    EXPECT_EQ(calls, (Calls{"1:OnOK", "1:OnCancel", "1:OnOK", "1:OnOK"}));
}

} // namespace
