// The voices of the game: one loop (the music) and a small pool of one-shots that overlap. Both
// remember what they were asked to play, so a game without a sound device behaves the same, only
// silently.
#pragma once

#include "platform/audio/AlObjects.h"
#include "platform/audio/AudioClips.h"

#include <vector>

namespace Engine
{

class LoopSource
{
public:
    // _Open: whether an OpenAL context exists to play through.
    LoopSource(const AudioClips& _Clips, bool _Open);

    // Plays the clip looping from its start, replacing the previous loop. The null clip stops the loop.
    void Play(AudioClip _Clip, float _Volume);
    void Stop();
    // Changes the volume without restarting the loop.
    void SetVolume(float _Volume);

    // The clip asked for last; null once stopped.
    AudioClip Clip() const { return m_Clip; }
    float Volume() const { return m_Volume; }
    // With a device, OpenAL's own word; without, whether a loop was asked for and not stopped.
    bool IsPlaying() const;

private:
    const AudioClips& m_Clips;
    AlSource m_Source;
    AudioClip m_Clip;
    float m_Volume = 1.0f;
};

class OneShotSources
{
public:
    OneShotSources(const AudioClips& _Clips, bool _Open, int _Voices);

    // Plays the clip once over the others. When every voice is busy, the one started longest ago is
    // cut short. The null clip plays nothing.
    void Play(AudioClip _Clip, float _Volume);

    // One-shots started so far, with a device or without.
    int StartedCount() const { return m_Started; }
    // Voices sounding now: OpenAL's word, 0 without a device.
    int PlayingCount() const;

private:
    struct Voice
    {
        AlSource m_Source;
        int m_StartedAt; // the value of m_Started when it last started
    };

    const AudioClips& m_Clips;
    std::vector<Voice> m_Voices;
    int m_Started = 0;
};

} // namespace Engine
