// The WAVE reader of the sound kit on fuzzed bytes (chunks of any kind and length, formats, a data chunk cut
// by the file's end): a wave it takes has a format the kit plays and whole frames, and written again it
// reads back the same.
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "platform/media/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    plat::WaveData wave;
    std::string why;
    if (!plat::ParseWave(data, size, wave, &why)) {
        if (why.empty())
            fuzz::Fail();
        return 0;
    }
    const size_t frame = static_cast<size_t>(wave.channels) * static_cast<size_t>(wave.bits / 8);
    if (frame == 0 || wave.pcm.size() % frame != 0 || wave.pcm.size() > size)
        fuzz::Fail();
    const std::vector<uint8_t> again = plat::MakeWave(wave);
    plat::WaveData back;
    if (!plat::ParseWave(again.data(), again.size(), back) || back.pcm != wave.pcm ||
        back.channels != wave.channels || back.rate != wave.rate || back.bits != wave.bits)
        fuzz::Fail();
    return 0;
}
