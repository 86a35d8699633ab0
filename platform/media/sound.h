// The sound kit: a device manager and sounds made from WAVE files, on SDL2_mixer. Results are in the
// DirectSound style (0 success, negative failure) because the callers judge them so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

constexpr int32_t SOUND_OK = 0;
constexpr int32_t SOUND_E_FAIL = static_cast<int32_t>(0x80004005);     // the file holds no wave data
constexpr int32_t SOUND_E_NODRIVER = static_cast<int32_t>(0x88780078); // no sound device
constexpr int32_t SOUND_E_REFUSED = static_cast<int32_t>(0x8878000A);  // the device refused the buffer
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSBSTATUS_PLAYING = 1;
constexpr uint32_t DSBSTATUS_LOOPING = 4;
constexpr uint32_t DSBPLAY_LOOPING = 1;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

// PCM wave data, checked against the bytes: RIFF/WAVE, a "fmt " chunk of format 1 (PCM), 1 or 2 channels,
// 8 or 16 bits, 1..192000 Hz, and a "data" chunk inside the file (a short last chunk is cut to the file).
struct WaveData {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<uint8_t> pcm;
};
bool ParseWave(const uint8_t* data, size_t size, WaveData& out, std::string* why = nullptr);
// A PCM WAVE file of the samples (the sample-sound generator).
std::vector<uint8_t> MakeWave(const WaveData& wave);

// Plays a WAVE file on the default sound device and returns when it has played (the simple player of the
// program's own sound files); false without a device or for a file that is not checked wave data. It opens
// the device beside a kit that holds it and leaves the kit's sounds playing.
bool PlayWaveFile(const std::string& path);

class KitSound {
public:
    ~KitSound();
    KitSound(const KitSound&) = delete;
    KitSound& operator=(const KitSound&) = delete;
    // The result of filling its buffer when it was made.
    int32_t FillResult() const { return m_fillResult; }
    // How many of its buffers (one) report any of the status bits.
    int CountBuffersWith(uint32_t status) const;
    // Starts it: volume and pan in hundredths of a decibel (applied where the creation flags allow),
    // frequency -1 the file's own rate.
    int32_t Play(uint32_t priority, uint32_t flags, int32_t volume, int32_t frequency, int32_t pan);
    int32_t Stop();

private:
    friend class SoundKit;
    KitSound() = default;
    void* m_chunk = nullptr; // Mix_Chunk
    int m_channel = -1;
    bool m_looping = false;
    uint32_t m_creationFlags = 0;
    int32_t m_fillResult = SOUND_OK;
};

class SoundKit {
public:
    SoundKit();
    ~SoundKit();
    SoundKit(const SoundKit&) = delete;
    SoundKit& operator=(const SoundKit&) = delete;
    // Releases a device it held and opens the default one. The window and cooperative level have no
    // counterpart here.
    int32_t Initialize(void* window, uint32_t level);
    // An open device.
    bool HasDevice() const { return m_open; }
    int32_t CreateSound(const std::string& path, uint32_t creationFlags, int buffers,
                        std::unique_ptr<KitSound>& out);

private:
    void Close_();
    bool m_open = false;
};

} // namespace plat
