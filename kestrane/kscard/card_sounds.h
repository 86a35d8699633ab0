// The card sounds: one wave file per card id ("<id>.wav" among the game's sounds), loaded through the
// sound service the first time the card asks for it, played on request and released when the game window
// closes. Without a sound device (tests, a machine without sound) every card is silent.
#pragma once

#include <map>
#include <memory>

class CDirectXSound;
namespace MV {
class CSoundManager;
}

class CCardSounds {
public:
    // Null: the process's sound service.
    explicit CCardSounds(MV::CSoundManager* service = nullptr);
    ~CCardSounds();
    CCardSounds(const CCardSounds&) = delete;
    CCardSounds& operator=(const CCardSounds&) = delete;

    // The card's sound, loaded at the first call; null when it could not be loaded (not tried again until
    // the sounds are released).
    CDirectXSound* GetSound(int cardId);
    // Plays the card's sound (nothing while sound is switched off); the play result, 0 without a sound.
    int PlaySound(int cardId);
    // Every loaded sound goes; a card whose load failed stays marked as tried.
    void Release();
    bool WasTried(int cardId) const;

private:
    struct SSlot {
        bool tried = false;
        std::unique_ptr<CDirectXSound> sound;
    };
    MV::CSoundManager* m_service;
    std::map<int, SSlot> m_slots;
};

// The process's card sounds (the card table is the process's too).
CCardSounds& GetCardSounds();
int PlayCardSound(int cardId);
// Spells play their cards' sounds through the process's card sounds from now on, and the sound release
// drops them.
void InstallCardSoundPlayer();
void ReleaseCardSounds();
