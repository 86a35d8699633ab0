// One playable sound of the game: a WAVE file in the sound kit (platform/media), made and kept by the sound
// cache.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class KitSound;
}

class CDirectXSound {
public:
    CDirectXSound();
    virtual ~CDirectXSound();
    CDirectXSound(const CDirectXSound&) = delete;
    CDirectXSound& operator=(const CDirectXSound&) = delete;

    // Takes the kit sound (deleting one held before).
    void SetSound(std::unique_ptr<plat::KitSound> sound);
    plat::KitSound* GetSound() const { return m_sound.get(); }
    // Starts the sound; a looping sound is left looping (false), a playing one starts again. flags 1 loops;
    // pan in hundredths of a decibel.
    bool Play(uint32_t flags = 0, int32_t pan = 0);
    // Play when the "Sound" option of "Options" reads on (a missing value is off).
    bool PlayIfEnabled(uint32_t flags = 0, int32_t pan = 0);
    bool Stop();

private:
    std::unique_ptr<plat::KitSound> m_sound;
};
