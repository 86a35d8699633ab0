/*
 * Loads WAVE files and plays them through SDL2_mixer, either one file while the caller waits or as
 * sounds made by a kit. File bytes go through ParseWave, which checks them, then through MakeWave,
 * which rewrites them as a minimal file, and the mixer turns that into a chunk. Device openings
 * are counted, so each successful OpenDevice needs exactly one CloseDevice. The mixer's channels
 * are shared by all sounds, so a remembered channel number means something only while that channel
 * still carries the same chunk.
 */
#include "platform/media/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_mixer.h>

namespace plat {

namespace {

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened before the shift: as a plain int, a value of 0x80 or more moved up
    // 24 bits would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

// Returns false so that a failed check can give its reason and leave in one statement; why may be
// null.
bool Fail(std::string* why, const char* text) {
    if (why)
        *why = text;
    return false;
}

// Hundredths of a decibel (0 full, -10000 silent) as a factor 0..1.
double Attenuation(int32_t hundredths) {
    // 2000 hundredths are a factor of ten in amplitude: -600 gives 10^-0.3, about 0.5. Values
    // above 0 clamp to full, and -10000 gives 0.00001, which rounds to 0 on the mixer's integer
    // scales.
    return std::pow(10.0, std::clamp(hundredths, -10000, 0) / 2000.0);
}

// Limits the file read as well as the parser's input, which also keeps the rewritten size well
// inside the int that SDL_RWFromConstMem takes.
constexpr size_t kMaxWaveBytes = 64u * 1024 * 1024;

// The device's form: a second opening in the same form shares the open device (the mixer counts them), one
// in another form would close it under the kit.
constexpr int kDeviceRate = 44100;
constexpr uint16_t kDeviceFormat = AUDIO_S16SYS;
constexpr int kDeviceChannels = 2;

// Opens the audio subsystem and the mixer; false (nothing held) without a device.
bool OpenDevice() {
    // SDL would catch SIGINT and SIGTERM and turn them into a quit event that nobody reads here: the
    // program would no longer end on them once a sound device was opened.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kDeviceRate, kDeviceFormat, kDeviceChannels, 1024) != 0) {
        // The subsystem is counted too, so a failed mixer opening has to give back the count just
        // taken.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Undoes one successful OpenDevice in reverse order, because the mixer runs on the audio
// subsystem. While another opening is counted, the device stays open.
void CloseDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The file's checked wave data, rewritten in the plain form SDL reads; empty when it is none.
std::vector<uint8_t> ReadPlainWave(const std::string& path, WaveData* wave = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg answers -1, so this test also covers a stream whose size cannot be found.
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxWaveBytes)
        return {};
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Parsed into a local, since ParseWave may fill some fields before it fails; the caller's wave
    // changes only on success.
    WaveData parsed;
    if (!in || !ParseWave(bytes.data(), bytes.size(), parsed))
        return {};
    if (wave)
        *wave = parsed;
    // MakeWave writes at least its 44 header bytes, so an empty result can only mean failure, even
    // for a file with no samples.
    return MakeWave(parsed);
}

} // namespace

bool PlayWaveFile(const std::string& path) {
    WaveData wave;
    const std::vector<uint8_t> plain = ReadPlainWave(path, &wave);
    // The file is checked first, so a bad one never opens the device, and neither early return
    // leaves anything to close.
    if (plain.empty() || !OpenDevice())
        return false;
    // SDL reads the checked bytes again and converts them to the device.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(plain.data(), static_cast<int>(plain.size())), 1);
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, 0) : -1;
    if (channel >= 0) {
        // Until the sound has played; the bound only stops a device that never takes the samples.
        const uint64_t frames = wave.pcm.size() / (static_cast<size_t>(wave.channels) * (wave.bits / 8));
        const uint64_t bound = SDL_GetTicks64() + frames * 1000 / static_cast<uint64_t>(wave.rate) + 10000;
        // Once the sound ends, its channel may be given to another; comparing the chunk keeps this
        // loop from waiting on that sound and the halt below from cutting it off.
        while (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk && SDL_GetTicks64() < bound)
            SDL_Delay(5);
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
            Mix_HaltChannel(channel);
    }
    if (chunk)
        Mix_FreeChunk(chunk);
    CloseDevice();
    return channel >= 0;
}

// Walks the chunks from offset 12 until the data chunk and ignores unknown ones. The fields of out
// are written along the way, so they are usable only after true; why is set only on failure.
bool ParseWave(const uint8_t* data, size_t size, WaveData& out, std::string* why) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(why, "not a RIFF WAVE file");
    if (size > kMaxWaveBytes)
        return Fail(why, "wave file too large");
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t length = Le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        // The loop condition guarantees at + 8 <= size, so this unsigned subtraction cannot wrap.
        const size_t left = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            // Both tests are needed: length is what the file claims, left is what is really there.
            if (length < 16 || left < 16)
                return Fail(why, "short format chunk");
            if (Le16(body) != 1)
                return Fail(why, "not PCM");
            out.channels = Le16(body + 2);
            // A rate too large for int turns negative here and is refused by the lower bound
            // below.
            out.rate = static_cast<int>(Le32(body + 4));
            out.bits = Le16(body + 14);
            if (out.channels < 1 || out.channels > 2 || (out.bits != 8 && out.bits != 16) || out.rate < 1 ||
                out.rate > 192000)
                return Fail(why, "unsupported wave format");
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            // The frame size below comes from the format, so without one it would be zero and the
            // remainder undefined.
            if (!haveFormat)
                return Fail(why, "data before format");
            const size_t n = std::min<size_t>(length, left);
            const size_t frame = static_cast<size_t>(out.channels) * (out.bits / 8);
            // Cuts to whole frames: with 4-byte frames, a claim of 4000 bytes and 1002 left, n is
            // 1002 and 1000 bytes are kept. Zero bytes are accepted as an empty sound.
            out.pcm.assign(body, body + (n - n % frame));
            return true;
        }
        // Chunks are padded to an even length.
        const size_t step = 8 + static_cast<size_t>(length) + (length & 1);
        if (step > size - at)
            break;
        at += step;
    }
    return Fail(why, "no wave data");
}

std::vector<uint8_t> MakeWave(const WaveData& w) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = static_cast<uint32_t>(w.pcm.size());
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows its own field: 4 for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples and their pad byte. For 5 sample bytes it is 42, while the
    // data chunk still states 5.
    Put32(v, 36 + dataBytes + (dataBytes & 1));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, static_cast<uint16_t>(w.channels));
    Put32(v, static_cast<uint32_t>(w.rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4. At
    // ParseWave's upper limits the product is 6144000, well within int.
    Put32(v, static_cast<uint32_t>(w.rate * w.channels * w.bits / 8));
    Put16(v, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(v, static_cast<uint16_t>(w.bits));
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, dataBytes);
    v.insert(v.end(), w.pcm.begin(), w.pcm.end());
    if (dataBytes & 1)
        v.push_back(0);
    return v;
}

// ---------------------------------------------------------------------------------------------------

KitSound::~KitSound() {
    Stop();
    if (m_chunk)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(m_chunk));
}

int KitSound::CountBuffersWith(uint32_t status) const {
    // The channel test must come first, because Mix_Playing(-1) counts the playing channels of the
    // whole mixer. The chunk test drops a channel that has since gone to another sound.
    const bool playing = m_channel >= 0 && Mix_Playing(m_channel) && Mix_GetChunk(m_channel) == m_chunk;
    uint32_t bits = 0;
    if (playing)
        bits |= DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0);
    // A looping sound that plays has bits 1 and 4 set, so asking for 4 answers 1; a sound played
    // once answers 0 to the same question.
    return (bits & status) ? 1 : 0;
}

int32_t KitSound::Play(uint32_t, uint32_t flags, int32_t volume, int32_t, int32_t pan) {
    if (!m_chunk)
        return SOUND_E_FAIL;
    const bool loop = (flags & DSBPLAY_LOOPING) != 0;
    // The mixer picks a free channel and fails when none is left. A loop count of -1 repeats
    // without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(m_chunk), loop ? -1 : 0);
    if (channel < 0)
        return SOUND_E_REFUSED;
    m_channel = channel;
    m_looping = loop;
    const double level = (m_creationFlags & DSBCAPS_CTRLVOLUME) ? Attenuation(volume) : 1.0;
    // A channel keeps the volume its last sound left, so it is set even when this sound has no
    // volume control. A volume of -2000 gives 128 * 0.1, rounded to 13.
    Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * level)));
    double left = 1.0, right = 1.0;
    if (m_creationFlags & DSBCAPS_CTRLPAN) {
        // Pan weakens the side it moves away from and leaves the other at full: 600 moves the
        // sound right, with left at 128 and right at 255.
        if (pan > 0)
            left = Attenuation(-pan);
        else
            right = Attenuation(pan);
    }
    Mix_SetPanning(channel, static_cast<uint8_t>(std::lround(255 * left)),
                   static_cast<uint8_t>(std::lround(255 * right)));
    return SOUND_OK;
}

int32_t KitSound::Stop() {
    // A channel of -1 must not reach Mix_HaltChannel, which would then silence the whole mixer.
    if (m_channel >= 0 && Mix_GetChunk(m_channel) == m_chunk && Mix_Playing(m_channel))
        Mix_HaltChannel(m_channel);
    m_channel = -1;
    m_looping = false;
    return SOUND_OK;
}

SoundKit::SoundKit() = default;

SoundKit::~SoundKit() {
    Close_();
}

void SoundKit::Close_() {
    if (!m_open)
        return;
    // Halted explicitly, because CloseDevice leaves the mixer running when another opening is
    // still counted. The sounds keep their chunks.
    Mix_HaltChannel(-1);
    CloseDevice();
    m_open = false;
}

int32_t SoundKit::Initialize(void*, uint32_t) {
    // Gives back the kit's earlier opening, so repeated calls do not pile up counts; if opening
    // then fails, the kit is left without a device.
    Close_();
    if (!OpenDevice())
        return SOUND_E_NODRIVER;
    // This is how many sounds can play at once; with all channels busy, KitSound::Play answers
    // SOUND_E_REFUSED.
    Mix_AllocateChannels(32);
    m_open = true;
    return SOUND_OK;
}

int32_t SoundKit::CreateSound(const std::string& path, uint32_t creationFlags, int,
                              std::unique_ptr<KitSound>& out) {
    // Cleared first, so every failure below leaves the caller with a null sound.
    out.reset();
    if (!m_open)
        return SOUND_E_NODRIVER;
    const std::vector<uint8_t> plain = ReadPlainWave(path);
    if (plain.empty())
        return SOUND_E_FAIL;
    // SDL reads the checked bytes again, rewritten in the plain form, and converts them to the device.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(plain.data(), static_cast<int>(plain.size())), 1);
    // The constructor is private to KitSound and its friend, which std::make_unique could not
    // call.
    std::unique_ptr<KitSound> sound(new KitSound());
    sound->m_creationFlags = creationFlags;
    if (!chunk) {
        // The call still succeeds with a sound that has no chunk: the caller learns of it from
        // FillResult, and Play on it answers SOUND_E_FAIL.
        sound->m_fillResult = SOUND_E_REFUSED;
    } else {
        sound->m_chunk = chunk;
    }
    out = std::move(sound);
    return SOUND_OK;
}

} // namespace plat
