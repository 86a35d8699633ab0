#include "mirovane/mvui/resource_caches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvimage/image_arch.h"
#include "platform/core/archive.h"
#include "platform/loop/presenter.h"

namespace {

using orbtest::DataEnv;

class CacheTest : public ::testing::Test {
protected:
    DataEnv env;
    orbtest::LogCapture log;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    std::string home = orbtest::SetUpGameHome(env);

    void SetUp() override {
        ASSERT_FALSE(home.empty());
        FlushImages();
        FlushAnimations();
        FlushImageArks();
        SetAnimationDirectory(MV::kGDirBitmaps);
    }
    void TearDown() override {
        FlushImages();
        FlushAnimations();
        FlushImageArks();
        SetAnimationDirectory(MV::kGDirBitmaps);
        MV::SoundCache().ResetForTest();
    }
    void Picture(const std::string& relative, int bits = 24, int w = 4) {
        CDIB d;
        ASSERT_TRUE(d.Create(CSize(w, 3), bits));
        std::filesystem::create_directories(std::filesystem::path(home + "/bin/" + relative).parent_path());
        ASSERT_TRUE(SaveDIBFile(home + "/bin/" + relative, d));
    }
};

TEST_F(CacheTest, PicturesLoadOnceAndFailuresReportOnce) {
    Picture("bitmaps/art/a.bmp");
    CDIB* a = GetImage("art\\a.bmp", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetImage("art\\a.bmp", 3), a);
    // Letter case makes another name (loaded on its own from the same case-insensitive file).
    CDIB* upper = GetImage("ART\\A.bmp", 3);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, a);
    EXPECT_TRUE(presenter.Boxes().empty());
    // A missing picture: null, nothing stored, one box however often it is asked for.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetImage("art\\gone.bmp", 3), nullptr);
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(MV::ArtCache().Find("art\\gone.bmp"), nullptr);
    // It loads once it is there.
    Picture("bitmaps/art/gone.bmp");
    EXPECT_NE(GetImage("art\\gone.bmp", 3), nullptr);
    // A file that does not load: CantLoadImage, once.
    DataEnv::WriteFile(home + "/bin/bitmaps/art/bad.bmp", "not a picture");
    EXPECT_EQ(GetImage("art\\bad.bmp", 3), nullptr);
    EXPECT_EQ(GetImage("art\\bad.bmp", 3), nullptr);
    EXPECT_EQ(presenter.Boxes().size(), 2u);
    // Fetch with a filled slot touches nothing.
    std::unique_ptr<CDIB> slot = std::make_unique<CDIB>();
    CDIB* mine = slot.get();
    EXPECT_EQ(FetchImage("art\\whatever.bmp", 3, slot), mine);
    std::unique_ptr<CDIB> empty;
    EXPECT_NE(FetchImage("art\\a.bmp", 3, empty), nullptr);
    EXPECT_NE(empty.get(), a);
}

TEST_F(CacheTest, AnimationsCopySourcesAtSixteenBits) {
    Picture("bitmaps/knight.bmp", 32);
    CDIB* anim = GetAnimation("knight.bmp", 3);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetBitCount(), 16);
    EXPECT_NE(MV::SpriteSourceCache().Find("knight.bmp"), nullptr);
    // A new folder does not change what is cached already.
    SetAnimationDirectory(MV::kGDirImages);
    EXPECT_EQ(GetAnimation("knight.bmp", 3), anim);
    // A missing one: the picture box once, and the level-2 line.
    EXPECT_EQ(GetAnimation("ghost.bmp", 3), nullptr);
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(log.Text().find("ghost.bmp!"), std::string::npos);
}

TEST_F(CacheTest, ImageArchiveSets) {
    std::filesystem::create_directories(home + "/bin/images/lobby");
    auto write = [&](const std::string& relative, std::vector<uint32_t> ids) {
        MVUI::CImageArch arch;
        arch.CreateFromIds(32, 32, MVUI::ILC_COLOR32, std::move(ids));
        plat::Archive ar;
        arch.Serialize(ar);
        const auto bytes = ar.TakeBuffer();
        DataEnv::WriteFile(home + "/bin/images/" + relative, std::string(bytes.begin(), bytes.end()));
    };
    write("lobby/avatars_32x32x08.nia", {1, 2, 394});
    write("lobby/states_09x32x04.nia", {0, 1});
    MVUI::CImageArk* set = GetImageArk("lobby", 3, "\\avatars_32x32x08", "", "\\states_09x32x04");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->GetArch(0), nullptr);
    EXPECT_EQ(set->GetArch(1), nullptr);
    EXPECT_NE(set->GetArch(2), nullptr);
    EXPECT_EQ(set->GetArch(3), nullptr);
    EXPECT_EQ(set->GetArch(0)->IndexOfId(394), 2);
    const MVUI::SImageListTrio trio = set->GetTrio();
    EXPECT_NE(trio.normal, nullptr);
    EXPECT_EQ(trio.second, nullptr);
    EXPECT_EQ(FindImageArk("lobby"), set);
    EXPECT_EQ(FindImageArk("never"), nullptr);
    // Three missing parts: nothing is stored.
    EXPECT_EQ(GetImageArk("nothing", 1, "\\a", "\\b", "\\c"), nullptr);
    EXPECT_EQ(FindImageArk("nothing"), nullptr);
    // No parts: the name plus ".nia" in the first slot.
    write("single.nia", {5});
    MVUI::CImageArk* single = GetImageArk("single", 3);
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->GetArch(0), nullptr);
    EXPECT_EQ(single->GetArch(2), nullptr);
    // A damaged archive is refused and not stored.
    DataEnv::WriteFile(home + "/bin/images/broken.nia", "NIL1 and then nothing sensible");
    plat::ScriptedPresenter quiet;
    plat::PresenterScope q(quiet);
    EXPECT_EQ(GetImageArk("broken", 1), nullptr);
    EXPECT_EQ(FindImageArk("broken"), nullptr);
}

// --- sound -----------------------------------------------------------------------------------------

std::string WaveFile(double seconds) {
    plat::WaveData w;
    w.channels = 1;
    w.rate = 22050;
    w.bits = 16;
    const int n = static_cast<int>(seconds * w.rate);
    for (int i = 0; i < n; ++i) {
        const int16_t v = static_cast<int16_t>(8000 * std::sin(i * 0.05));
        w.pcm.push_back(static_cast<uint8_t>(v));
        w.pcm.push_back(static_cast<uint8_t>(v >> 8));
    }
    const auto bytes = plat::MakeWave(w);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(CacheTest, SoundsPlayOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MV::SoundCache().ResetForTest();
    DataEnv::WriteFile(home + "/bin/sounds/long.wav", WaveFile(3.0));
    DataEnv::WriteFile(home + "/bin/sounds/notwave.wav", "RIFF....JUNKdata");
    ASSERT_TRUE(InitSound(nullptr));
    EXPECT_TRUE(IsSoundAvailable());
    CDirectXSound* s = GetNamedSound("long.wav", 2, 0);
    ASSERT_NE(s, nullptr);
    // Cached under its name whatever flags a later call gives.
    EXPECT_EQ(GetNamedSound("long.wav", 2, plat::DSBCAPS_GLOBALFOCUS), s);
    EXPECT_TRUE(s->Play());
    EXPECT_EQ(s->GetSound()->CountBuffersWith(plat::DSBSTATUS_PLAYING), 1);
    EXPECT_TRUE(s->Play()); // playing: stopped and started again
    EXPECT_TRUE(s->Stop());
    EXPECT_EQ(s->GetSound()->CountBuffersWith(plat::DSBSTATUS_PLAYING), 0);
    EXPECT_TRUE(s->Play(plat::DSBPLAY_LOOPING));
    EXPECT_FALSE(s->Play()); // a looping sound keeps looping
    EXPECT_EQ(s->GetSound()->CountBuffersWith(plat::DSBSTATUS_LOOPING), 1);
    EXPECT_TRUE(s->Stop());
    EXPECT_EQ(s->GetSound()->CountBuffersWith(plat::DSBSTATUS_LOOPING), 0);
    // The option off (missing): nothing plays.
    EXPECT_FALSE(s->PlayIfEnabled());
    EXPECT_EQ(s->GetSound()->CountBuffersWith(plat::DSBSTATUS_PLAYING), 0);
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    EXPECT_TRUE(s->PlayIfEnabled());
    s->Stop();
    // A file without wave data is refused with its box.
    EXPECT_EQ(GetNamedSound("notwave.wav", 2, 0), nullptr);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find("notwave.wav!"), std::string::npos);
    // A wrapper without a kit sound.
    CDirectXSound none;
    EXPECT_FALSE(none.Stop());
    EXPECT_FALSE(none.Play());
    // After the release nothing loads until the device is opened again.
    ReleaseSounds();
    EXPECT_EQ(GetNamedSound("long.wav", 2, 0), nullptr);
    EXPECT_TRUE(InitSound(nullptr));
    EXPECT_NE(GetNamedSound("long.wav", 2, 0), nullptr);
}

TEST_F(CacheTest, NoSoundDeviceIsReportedOnceInABox) {
    MessageDictionary().Set("DSCantCreate") = "No sound device could be opened.";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MV::SoundCache().ResetForTest();
    EXPECT_FALSE(InitSound(nullptr));
    EXPECT_FALSE(InitSound(nullptr));
    EXPECT_FALSE(IsSoundAvailable());
    // The player is told once, in the log and in a box; later tries answer false silently. The box says
    // what it means in the player's words; the step that failed is named in the log alone.
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, GetMessageText("DSCantCreate"));
    EXPECT_EQ(presenter.Boxes()[0].text.find("CSM::CC"), std::string::npos);
    const std::string text = log.Text();
    const std::string logged = GetMessageText("DSCantCreate") + " (CSM::CC)";
    const size_t first = text.find(logged);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(" (CSM::CC)", first + logged.size()), std::string::npos);
    EXPECT_EQ(GetNamedSound("long.wav", 3, 0), nullptr);
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MessageDictionary().GetEntries().erase("DSCantCreate");
}

} // namespace
