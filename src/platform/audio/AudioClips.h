// The sounds the game can play, found by name in one folder: "<folder>/<Name>.ogg", else
// "<folder>/<Name>.wav". Each is decoded once, on the first request, or ahead of it on another thread
// when asked to prefetch it (a long piece of music would hold up the start). A missing or bad file
// logs one warning naming it and gives the null clip, which plays nothing.
#pragma once

#include "platform/audio/AlObjects.h"
#include "platform/audio/AudioDecode.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

// Handle to a loaded clip; the default one is null. Clips live as long as their AudioClips.
class AudioClip
{
public:
    AudioClip() = default;
    explicit operator bool() const { return m_Id != 0; }
    bool operator==(const AudioClip&) const = default;

private:
    friend class AudioClips;
    explicit AudioClip(std::uint32_t _Id) : m_Id(_Id) {}

    std::uint32_t m_Id = 0;
};

struct AudioClipInfo
{
    std::string name;
    int channels = 0;
    int sampleRate = 0;
    int frames = 0;

    float Seconds() const { return sampleRate ? float(frames) / float(sampleRate) : 0.0f; }
};

class AudioClips
{
public:
    // Without OpenAL (_Upload false) clips are still decoded and checked, but never uploaded.
    AudioClips(std::filesystem::path _Folder, bool _Upload);
    AudioClips(const AudioClips&) = delete;
    AudioClips& operator=(const AudioClips&) = delete;

    AudioClip Find(std::string_view _Name);
    // Starts decoding the clip in the background; the Find for it waits for the end and goes on as
    // usual (what is wrong with the file is reported there). The browser build has no threads: there
    // it does nothing.
    void Prefetch(std::string_view _Name);
    // Empty information for the null clip.
    const AudioClipInfo& Info(AudioClip _Clip) const;
    // The OpenAL buffer of the clip, 0 for the null clip or without OpenAL.
    unsigned BufferOf(AudioClip _Clip) const;

private:
    struct Clip
    {
        AudioClipInfo m_Info;
        AlBuffer m_Buffer;
    };

    AudioClip Load(const std::string& _Name);
    const Clip* Get(AudioClip _Clip) const;

    std::filesystem::path m_Folder;
    bool m_Upload;
    std::vector<Clip> m_Clips;                                         // clip id - 1
    std::unordered_map<std::string, AudioClip> m_ByName;               // failures are remembered as null
    std::unordered_map<std::string, std::future<PcmSound>> m_Decoding; // prefetched, not found yet
};

} // namespace Engine
