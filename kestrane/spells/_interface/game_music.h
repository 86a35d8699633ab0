// Music that a card plays through the screen: a sound that repeats until it is stopped, or plays once. A
// presenter that can repeat a sound offers this beside IKSUI; with one that cannot, a card plays its sound
// once and its stop does nothing.
#pragma once

class IGameMusic {
public:
    virtual ~IGameMusic() = default;
    virtual void PlayGameMusic(int sound, bool looping) = 0;
    // Stopping a sound that is not playing does nothing.
    virtual void StopGameMusic(int sound) = 0;
};
