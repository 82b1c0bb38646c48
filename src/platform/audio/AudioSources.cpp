/*
 * Plays clips through OpenAL sources: one that loops, and a pool whose voices are reused. Requests
 * are recorded before or apart from the OpenAL calls, so the state reads the same when no source
 * exists. Clips are looked up in the AudioClips held by reference, which has to outlive both
 * classes.
 */
#include "platform/audio/AudioSources.h"

#include "platform/core/Log.h"

namespace Engine
{

LoopSource::LoopSource(const AudioClips& _Clips, bool _Open)
    : m_Clips(_Clips), m_Source(_Open ? AlSource::Generate() : AlSource())
{
}

void LoopSource::Play(AudioClip _Clip, float _Volume)
{
    m_Clip = _Clip;
    m_Volume = CheckedVolume(_Volume, "loop volume");
    if (!_Clip)
    {
        m_Source.Stop();
        return;
    }
    if (!m_Source.Play(m_Clips.BufferOf(_Clip), true, m_Volume))
        Log::Warning("OpenAL could not start the loop " + m_Clips.Info(_Clip).name);
}

void LoopSource::Stop()
{
    m_Clip = AudioClip();
    m_Source.Stop();
}

void LoopSource::SetVolume(float _Volume)
{
    m_Volume = CheckedVolume(_Volume, "loop volume");
    m_Source.SetGain(m_Volume);
}

bool LoopSource::IsPlaying() const
{
    // Without a source, the remembered clip stands in for OpenAL's answer.
    return m_Source.Name() ? m_Source.IsPlaying() : bool(m_Clip);
}

OneShotSources::OneShotSources(const AudioClips& _Clips, bool _Open, int _Voices) : m_Clips(_Clips)
{
    // A source that cannot be generated is left out, so the pool may hold fewer than _Voices, even
    // none.
    for (int i = 0; _Open && i < _Voices; ++i)
        if (AlSource voice = AlSource::Generate(); voice.Name())
            m_Voices.push_back(Voice{std::move(voice), 0});
}

void OneShotSources::Play(AudioClip _Clip, float _Volume)
{
    if (!_Clip)
        return;
    const float volume = CheckedVolume(_Volume, "one-shot volume");
    // Counted before the empty-pool return, so StartedCount also advances without a device.
    ++m_Started;
    if (m_Voices.empty())
        return;

    // A free voice, else the one started longest ago.
    Voice* chosen = &m_Voices.front();
    for (Voice& voice : m_Voices)
    {
        if (!voice.m_Source.IsPlaying())
        {
            chosen = &voice;
            break;
        }
        // With every voice busy and start numbers 5, 3 and 4, the second voice is taken.
        if (voice.m_StartedAt < chosen->m_StartedAt)
            chosen = &voice;
    }
    chosen->m_StartedAt = m_Started;
    if (!chosen->m_Source.Play(m_Clips.BufferOf(_Clip), false, volume))
        Log::Warning("OpenAL could not play the one-shot " + m_Clips.Info(_Clip).name);
}

int OneShotSources::PlayingCount() const
{
    int playing = 0;
    for (const Voice& voice : m_Voices)
        playing += voice.m_Source.IsPlaying();
    return playing;
}

} // namespace Engine
