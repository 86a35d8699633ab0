/*
 * Loads card sounds on first request, keeps them in one slot per card id and plays them. The
 * installed player and release functions both work on the same process-wide object, so a sound
 * played after a release is loaded again.
 */
#include "kestrane/kscard/card_sounds.h"

#include <string>

#include "kestrane/spells/_base/spell.h"
#include "mirovane/mvsound/directx_sound.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

CCardSounds::CCardSounds(MV::CSoundManager* service) : m_service(service) {}

CCardSounds::~CCardSounds() = default;

CDirectXSound* CCardSounds::GetSound(int cardId) {
    SSlot& slot = m_slots[cardId];
    if (slot.tried)
        return slot.sound.get();
    // Set before the load, so a card without a file is looked for once and not at every play.
    slot.tried = true;
    MV::CSoundManager& service = m_service ? *m_service : MV::SoundCache();
    return service.Fetch(std::to_string(cardId) + ".wav", MV::kReportSilent, 0, slot.sound);
}

int CCardSounds::PlaySound(int cardId) {
    // Fetched before the option is read: a card counts as tried even while sound is off.
    CDirectXSound* sound = GetSound(cardId);
    if (!IsOptionsOptionSet("Sound", 0))
        return 0;
    // Most cards have no sound of their own: the record says which were asked for.
    Log(kLogTrace) << "Card sound " << cardId << (sound ? "" : ": none") << std::endl;
    return sound ? static_cast<int>(sound->Play(0, 0)) : 0;
}

void CCardSounds::Release() {
    for (auto& [id, slot] : m_slots)
        if (slot.tried && slot.sound) {
            slot.sound.reset();
            slot.tried = false;
        }
}

bool CCardSounds::WasTried(int cardId) const {
    // find adds no slot for an unknown card, as operator[] would.
    const auto it = m_slots.find(cardId);
    return it != m_slots.end() && it->second.tried;
}

CCardSounds& GetCardSounds() {
    static CCardSounds sounds;
    return sounds;
}

int PlayCardSound(int cardId) {
    return GetCardSounds().PlaySound(cardId);
}

void InstallCardSoundPlayer() {
    SetCardSoundPlayer(&PlayCardSound);
    SetCardSoundRelease(&ReleaseCardSounds);
}

void ReleaseCardSounds() {
    GetCardSounds().Release();
}
