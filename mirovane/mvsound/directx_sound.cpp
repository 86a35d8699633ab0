/*
 * Guards one kit sound: a looping sound is left alone, a playing one is stopped and started again,
 * and playing or stopping without a kit sound answers false.
 */
#include "mirovane/mvsound/directx_sound.h"

#include "platform/media/sound.h"
#include "pombrel/ptdata/registry.h"

CDirectXSound::CDirectXSound() = default;
CDirectXSound::~CDirectXSound() = default;

void CDirectXSound::SetSound(std::unique_ptr<plat::KitSound> sound) {
    m_sound = std::move(sound);
}

bool CDirectXSound::Play(uint32_t flags, int32_t pan) {
    if (!m_sound)
        return false;
    // Checked before the playing state, since a looping buffer can count as playing too and would
    // be stopped below.
    if (m_sound->CountBuffersWith(plat::DSBSTATUS_LOOPING) > 0)
        return false;
    if (m_sound->CountBuffersWith(plat::DSBSTATUS_PLAYING) > 0)
        m_sound->Stop();
    return m_sound->Play(0, flags, 0, -1, pan) == plat::SOUND_OK;
}

bool CDirectXSound::PlayIfEnabled(uint32_t flags, int32_t pan) {
    if (!IsOptionsOptionSet("Sound", 0))
        return false;
    return Play(flags, pan);
}

bool CDirectXSound::Stop() {
    return m_sound && m_sound->Stop() == plat::SOUND_OK;
}
