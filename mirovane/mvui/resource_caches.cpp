/*
 * Fills the name-keyed caches and offers them to the program through free functions. A request
 * goes to a cache's Get or Fetch, which on a miss calls the Load or LoadEx defined here to find
 * the file and fill a new object. Animations pass through two caches: the source picture is kept
 * in one and its 16-bit copy in the other. Sounds also need an open device, so InitSound has to
 * succeed before one can load, and ReleaseSounds drops the cached sounds together with the device.
 */
#include "mirovane/mvui/resource_caches.h"

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace MV {

namespace {

const CDIB* NoPicture(const std::string&) {
    return nullptr;
}

} // namespace

CSoundManager::CSoundManager() : TDTUManager(kGDirSounds) {}

CSoundManager::~CSoundManager() {
    // Deletes the cached sounds while the device still exists. Left to the implicit order,
    // m_device would go first, because the map belongs to the base class and is destroyed after
    // this class's members.
    CSoundManager::Flush();
}

bool CSoundManager::Init(void* window) {
    if (!m_allowed)
        return false;
    if (!m_device)
        m_device = std::make_unique<plat::SoundKit>();
    if (m_device->Initialize(window, plat::DSSCL_NORMAL) >= 0)
        return true;
    // The kit opens the device and the level together: a refused level cannot happen apart from it. A
    // machine without a sound device is told once, in the log and in a box, and then plays silently; the
    // step that failed is named in the log only, the box says what it means for the player.
    const char* why = m_device->HasDevice() ? "DSCantSetCoop" : "DSCantCreate";
    Log(kLogSystem) << MsgText(why) << " (CSM::CC)" << std::endl;
    MakeSquawkSentry(-1, plat::MB_OK) << MsgText(why);
    // Turns false when no device was found, so later calls return at the top without another box.
    // Flush leaves it as it is; ResetForTest sets it again.
    m_allowed = HasDevice();
    return false;
}

bool CSoundManager::HasDevice() const {
    return m_device && m_device->HasDevice();
}

void CSoundManager::Flush() {
    // Sounds go before the device that created them. This also forgets the failed names, so their
    // next failure is reported anew.
    TTUManager::Flush();
    m_device.reset();
}

void CSoundManager::ResetForTest() {
    Flush();
    m_allowed = true;
}

bool CSoundManager::LoadEx(const std::string& name, int reportMode, unsigned long flags,
                           CDirectXSound& sound) {
    // Returns without a report, so a machine without sound does not get a message for every sound
    // asked for.
    if (!HasDevice())
        return false;
    const std::string path = FindGameFile(m_directory, name, "CantFindSound", reportMode);
    if (path.empty())
        return false;
    std::unique_ptr<plat::KitSound> kit;
    const int32_t result = m_device->CreateSound(path, static_cast<uint32_t>(flags), 1, kit);
    const char* failure = nullptr;
    // The particular failure is tested ahead of the general one, and the null check comes before
    // FillResult, which needs an object.
    if (result == plat::SOUND_E_FAIL)
        failure = "DSFileIsntWave";
    else if (result < 0)
        failure = "DSCreateFailed";
    else if (!kit)
        failure = "DSCreateNull";
    else if (kit->FillResult() < 0)
        failure = "CantLoadSound";
    if (failure) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText(failure) << ' ' << path << '!';
        return false;
    }
    sound.SetSound(std::move(kit));
    return true;
}

bool CImageArkManager::LoadEx(const std::string& name, int reportMode, const S3Strings* parts,
                              MVUI::CImageArk& set) {
    // Null parts mean a single archive found by the name alone. With three parts one loaded
    // archive is enough: "lobby" with an empty second part still gives a set, with slot 1 empty.
    if (!parts)
        return set.Load(m_directory, name, reportMode);
    const std::string p[3] = {parts->first, parts->second, parts->third};
    return set.Load3(m_directory, name, reportMode, p) > 0;
}

bool CImageManager::Load(const std::string& name, int reportMode, CDIB& picture) {
    const std::string path = FindGameFile(m_directory, name, "CantFindImage", reportMode);
    if (path.empty())
        return false;
    if (picture.Load(path))
        return true;
    // Get passes the silent mode for a name that failed before, so a damaged picture raises its
    // box once.
    if (reportMode != kReportSilent)
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantLoadImage") << ' ' << path << '!';
    return false;
}

bool CAnimManager::Load(const std::string& name, int reportMode, CDIB& picture) {
    // Goes through the source cache, which keeps the original picture and reports a missing file
    // itself.
    CDIB* source = m_directory->Get(name, reportMode, nullptr);
    if (source && picture.CopyFrom(source, CSize(0, 0), 16))
        return true;
    SLogSentry(kLogFailure) << MsgText("CantUncompressSprite") << ' ' << name << '!';
    return false;
}

CSoundManager& SoundCache() {
    static CSoundManager cache;
    return cache;
}
CImageArkManager& ImageArkCache() {
    static CImageArkManager cache(kGDirImages);
    return cache;
}
CImageManager& SpriteSourceCache() {
    static CImageManager cache(kGDirBitmaps);
    return cache;
}
CAnimManager& AnimationCache() {
    // Calling SpriteSourceCache here completes that cache first, so at exit it is destroyed after
    // this one, which holds its address.
    static CAnimManager cache(&SpriteSourceCache());
    return cache;
}
// Separate from SpriteSourceCache although both start in the same folder: SetAnimationDirectory
// and FlushAnimations leave this one alone.
CImageManager& ArtCache() {
    static CImageManager cache(kGDirBitmaps);
    return cache;
}

} // namespace MV

bool InitSound(void* window) {
    return MV::SoundCache().Init(window);
}

void ReleaseSounds() {
    MV::SoundCache().Flush();
}

bool IsSoundAvailable() {
    return MV::SoundCache().HasDevice();
}

CDirectXSound* GetNamedSound(const std::string& name, int reportMode, unsigned long flags) {
    return MV::SoundCache().Get(name, reportMode, flags);
}

// The caller's slot owns the sound and the map does not know it, so ReleaseSounds does not delete
// it.
CDirectXSound* FetchNamedSound(const std::string& name, int reportMode, unsigned long flags,
                               std::unique_ptr<CDirectXSound>& slot) {
    return MV::SoundCache().Fetch(name, reportMode, flags, slot);
}

MVUI::CImageArk* GetImageArk(const std::string& name, int reportMode, const std::string& first,
                             const std::string& second, const std::string& third) {
    // Installed before the archive is loaded, so the hook answers null for any picture file asked
    // of it.
    MVUI::SetPictureFileHook(MV::NoPicture);
    if (first.empty() && second.empty() && third.empty())
        return MV::ImageArkCache().Get(name, reportMode, nullptr);
    // A local is enough, because LoadEx copies the strings and the cache does not keep the
    // pointer. The key is the name alone: a later call with other parts gets the set already
    // stored.
    const MV::S3Strings parts{first, second, third};
    return MV::ImageArkCache().Get(name, reportMode, &parts);
}

MVUI::CImageArk* FindImageArk(const std::string& name) {
    return MV::ImageArkCache().Find(name);
}

void FlushImageArks() {
    MV::ImageArkCache().Flush();
}

// Affects sources loaded from now on; cached sources and animations stay until FlushAnimations.
void SetAnimationDirectory(int kind) {
    MV::SpriteSourceCache().SetDirectory(kind);
}

CDIB* GetAnimation(const std::string& name, int reportMode) {
    return MV::AnimationCache().Get(name, reportMode, nullptr);
}

void FlushAnimations() {
    // Both caches have to go: a source left behind would be copied again in place of the file in a
    // newly set folder.
    MV::SpriteSourceCache().Flush();
    MV::AnimationCache().Flush();
}

CDIB* GetImage(const std::string& name, int reportMode) {
    return MV::ArtCache().Get(name, reportMode, nullptr);
}

CDIB* FetchImage(const std::string& name, int reportMode, std::unique_ptr<CDIB>& slot) {
    return MV::ArtCache().Fetch(name, reportMode, nullptr, slot);
}

// Pointers handed out by GetImage are invalid after this, while pictures made by FetchImage live
// on in their slots.
void FlushImages() {
    MV::ArtCache().Flush();
}
