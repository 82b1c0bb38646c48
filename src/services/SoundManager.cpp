/*
 * Looks up authored sounds by key and plays them on the audio device's loop or one-shot channel.
 * Awake builds the look-up table, which PlayLoop and PlayOneShot need. The two kinds treat the
 * sound setting differently: a loop keeps playing at volume zero, while a one-shot is not started
 * at all. Without an audio device nothing is heard, but the loop's key and volume are still kept.
 */
#include "services/SoundManager.h"

#include "frame/SaveManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <algorithm>
#include <set>

REGISTER_COMPONENT(SoundManager);

using namespace Engine;

void SoundManager::Sound::Reflect(Reflector& _R)
{
    _R.Field("m_SoundKey", m_SoundKey);
    _R.Field("m_Volume", m_Volume);
    _R.Field("m_SoundSource", m_SoundSource);
}

void SoundManager::Reflect(Reflector& _R)
{
    _R.Field("m_Sounds", m_Sounds);
}

std::string SoundManager::Validate() const
{
    // A repeated key would make the later entry replace the earlier one in the look-up table.
    std::set<std::string> keys;
    for (const Sound& sound : m_Sounds)
        if (!keys.insert(sound.m_SoundKey).second)
            return "m_Sounds: the key \"" + sound.m_SoundKey + "\" is used twice";
    return {};
}

void SoundManager::Awake()
{
    SaveManager* save = SaveManager::Instance();
    m_VolumeMultiplier = !save || save->IsSoundEnabled() ? 1.f : 0.f;
    m_SoundDic.clear();
    // The table points into m_Sounds, so that vector must not be resized or reassigned afterwards
    // without building the table again.
    for (const Sound& sound : m_Sounds)
        m_SoundDic[sound.m_SoundKey] = &sound;
    if (save)
        m_SoundToggled = save->onSoundToggled.Subscribe([this](bool _Enabled) { OnSoundToggled(_Enabled); });
}

void SoundManager::OnSoundToggled(bool _Enabled)
{
    m_VolumeMultiplier = _Enabled ? 1.f : 0.f;
    // The loop's own volume is kept apart from the multiplier, so it survives muting: 0.6 becomes
    // 0.6 * 0 = 0, then 0.6 * 1 = 0.6 again.
    if (AudioDevice* audio = GetAudioDevice())
        audio->Loop().SetVolume(m_VolumeMultiplier * m_VolumeLoop);
}

void SoundManager::PlayLoop(const std::string& _Key)
{
    auto it = m_SoundDic.find(_Key);
    // An unknown key leaves the current loop and its key as they were.
    if (it == m_SoundDic.end())
        return;
    const Sound& sound = *it->second;
    m_VolumeLoop = sound.m_Volume;
    m_CurrentLoop = _Key;
    if (AudioDevice* audio = GetAudioDevice())
        audio->Loop().Play(audio->Clips().Find(sound.m_SoundSource), m_VolumeLoop * m_VolumeMultiplier);
}

void SoundManager::PrefetchLoop(const std::string& _Key) const
{
    // From m_Sounds: the look-up table may not be built yet when another object wakes first.
    auto it = std::find_if(m_Sounds.begin(), m_Sounds.end(),
                           [&](const Sound& _S) { return _S.m_SoundKey == _Key; });
    if (AudioDevice* audio = GetAudioDevice(); audio && it != m_Sounds.end())
        audio->Clips().Prefetch(it->m_SoundSource);
}

void SoundManager::PlayOneShot(const std::string& _Key)
{
    SaveManager* save = SaveManager::Instance();
    auto it = m_SoundDic.find(_Key);
    // The setting is read from the save at each call, so m_VolumeMultiplier plays no part here.
    // Without a save manager, sound counts as enabled.
    if (it == m_SoundDic.end() || (save && !save->IsSoundEnabled()))
        return;
    if (AudioDevice* audio = GetAudioDevice())
        audio->OneShots().Play(audio->Clips().Find(it->second->m_SoundSource), it->second->m_Volume);
}

void SoundManager::StopLoop()
{
    m_CurrentLoop.clear();
    if (AudioDevice* audio = GetAudioDevice())
        audio->Loop().Stop();
}
