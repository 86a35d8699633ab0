// Keyed resource caches: pictures, sprite strips, image-archive sets and sounds are loaded from the data
// folders by name the first time they are asked for and kept for the rest of the run. Names compare byte
// by byte. A name whose load failed is tried again at the next request, but its failure is reported once
// (a picture missing from a painted screen does not raise a box on every repaint).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvimage/image_arch.h"
#include "mirovane/mvsound/directx_sound.h"
#include "platform/media/sound.h"

namespace MV {

// Report modes of by-name lookups: 1 silent, 2 a level-2 log line, 3 a level-1 line and a box.
constexpr int kReportSilent = 1;
constexpr int kReportLog = 2;
constexpr int kReportBox = 3;

template <class T, class Arg> class TTUManager {
public:
    virtual ~TTUManager() = default;

    T* Get(const std::string& name, int reportMode, Arg extra) {
        auto it = m_entries.find(name);
        if (it != m_entries.end() && it->second)
            return it->second.get();
        // A name that failed before is tried again without a second report.
        const int mode = m_failed.count(name) ? kReportSilent : reportMode;
        std::unique_ptr<T> made = Make(name, mode, extra);
        if (!made) {
            m_failed.insert(name);
            return nullptr;
        }
        T* raw = made.get();
        m_entries[name] = std::move(made);
        return raw;
    }
    // The slot's object, made when the slot is empty; the map is not touched.
    T* Fetch(const std::string& name, int reportMode, Arg extra, std::unique_ptr<T>& slot) {
        if (!slot)
            slot = Make(name, reportMode, extra);
        return slot.get();
    }
    T* Find(const std::string& name) const {
        auto it = m_entries.find(name);
        return it != m_entries.end() ? it->second.get() : nullptr;
    }
    // True when another object was stored under the name (it is deleted).
    bool Adopt(const std::string& name, std::unique_ptr<T> object) {
        auto& slot = m_entries[name];
        const bool replaced = slot != nullptr;
        slot = std::move(object);
        return replaced;
    }
    virtual void Flush() {
        m_entries.clear();
        m_failed.clear();
    }
    size_t Size() const { return m_entries.size(); }

protected:
    virtual std::unique_ptr<T> Make(const std::string& name, int reportMode, Arg extra) {
        auto object = std::make_unique<T>();
        if (!LoadEx(name, reportMode, extra, *object))
            return nullptr;
        return object;
    }
    virtual bool LoadEx(const std::string& name, int reportMode, Arg, T& object) {
        return Load(name, reportMode, object);
    }
    virtual bool Load(const std::string&, int, T&) { return false; }

private:
    std::map<std::string, std::unique_ptr<T>> m_entries;
    std::set<std::string> m_failed;
};

template <class Dir, class T, class Arg> class TDTUManager : public TTUManager<T, Arg> {
public:
    explicit TDTUManager(Dir directory) : m_directory(directory) {}
    Dir GetDirectory() const { return m_directory; }
    void SetDirectory(Dir directory) { m_directory = directory; }

protected:
    Dir m_directory;
};

struct S3Strings {
    std::string first, second, third;
};

class CSoundManager : public TDTUManager<int, CDirectXSound, unsigned long> {
public:
    CSoundManager();
    ~CSoundManager() override;
    // Opens the sound device (once the device was found missing, never again in this run).
    bool Init(void* window);
    bool HasDevice() const;
    void Flush() override;
    // Whether sound may still be tried in this run.
    bool IsAllowed() const { return m_allowed; }
    // Tests: a fresh run's state.
    void ResetForTest();

protected:
    bool LoadEx(const std::string& name, int reportMode, unsigned long flags, CDirectXSound& sound) override;

private:
    std::unique_ptr<plat::SoundKit> m_device;
    bool m_allowed = true;
};

class CImageArkManager : public TDTUManager<int, MVUI::CImageArk, const S3Strings*> {
public:
    explicit CImageArkManager(int directory) : TDTUManager(directory) {}

protected:
    bool LoadEx(const std::string& name, int reportMode, const S3Strings* parts,
                MVUI::CImageArk& set) override;
};

class CImageManager : public TDTUManager<int, CDIB, void*> {
public:
    explicit CImageManager(int directory) : TDTUManager(directory) {}

protected:
    bool Load(const std::string& name, int reportMode, CDIB& picture) override;
};

class CAnimManager : public TDTUManager<CImageManager*, CDIB, void*> {
public:
    explicit CAnimManager(CImageManager* sources) : TDTUManager(sources) {}

protected:
    bool Load(const std::string& name, int reportMode, CDIB& picture) override;
};

// The process-wide instances.
CSoundManager& SoundCache();
CImageArkManager& ImageArkCache();
CImageManager& SpriteSourceCache();
CAnimManager& AnimationCache();
CImageManager& ArtCache();

} // namespace MV

bool InitSound(void* window);
void ReleaseSounds();
bool IsSoundAvailable();
CDirectXSound* GetNamedSound(const std::string& name, int reportMode, unsigned long flags);
CDirectXSound* FetchNamedSound(const std::string& name, int reportMode, unsigned long flags,
                               std::unique_ptr<CDirectXSound>& slot);
MVUI::CImageArk* GetImageArk(const std::string& name, int reportMode, const std::string& first = {},
                             const std::string& second = {}, const std::string& third = {});
MVUI::CImageArk* FindImageArk(const std::string& name);
void FlushImageArks();
void SetAnimationDirectory(int kind);
CDIB* GetAnimation(const std::string& name, int reportMode);
void FlushAnimations();
CDIB* GetImage(const std::string& name, int reportMode = MV::kReportBox);
CDIB* FetchImage(const std::string& name, int reportMode, std::unique_ptr<CDIB>& slot);
void FlushImages();
