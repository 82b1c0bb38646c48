/*
 * Loads sounds by name, keeps them for its own lifetime and hands out small handles. Find answers
 * from m_ByName or runs Load, which takes over a prefetched result or decodes on the spot, then
 * uploads the samples if m_Upload is set. Prefetch's worker thread only reads and decodes the
 * file; the maps, the clip list and the OpenAL calls stay on the calling thread and have no lock.
 */
#include "platform/audio/AudioClips.h"

#include "platform/core/Log.h"

#include <cassert>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine
{
namespace
{
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& _File)
{
    std::ifstream in(_File, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw AudioDecodeError("the file cannot be read");
    return bytes;
}

// Touches nothing shared: prefetching runs it on another thread.
PcmSound Decode(const std::filesystem::path& _File)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(_File);
    return _File.extension() == ".ogg" ? DecodeOgg(bytes) : DecodeWav(bytes);
}

// The clip's file: its .ogg, else its .wav; empty when there is neither.
std::filesystem::path FileOf(const std::filesystem::path& _Folder, const std::string& _Name)
{
    // With an error code, exists returns false for a path it cannot examine instead of throwing.
    std::error_code ignored;
    for (const char* extension : {".ogg", ".wav"})
        if (std::filesystem::path file = _Folder / (_Name + extension);
            std::filesystem::exists(file, ignored))
            return file;
    return {};
}

// A clip name is a plain file name without its extension, so it cannot reach outside the folder.
bool IsPlainName(std::string_view _Name)
{
    // Refusing a leading dot rules out "..", and a null character would cut the path short in the
    // system's file calls.
    return !_Name.empty() && _Name.front() != '.' && _Name.find_first_of("/\\") == std::string_view::npos &&
           _Name.find('\0') == std::string_view::npos;
}
} // namespace

AudioClips::AudioClips(std::filesystem::path _Folder, bool _Upload)
    : m_Folder(std::move(_Folder)), m_Upload(_Upload)
{
}

AudioClip AudioClips::Find(std::string_view _Name)
{
    const std::string name(_Name);
    if (const auto found = m_ByName.find(name); found != m_ByName.end())
        return found->second;
    const AudioClip clip = Load(name);
    // A null clip is stored too, so a bad name is neither loaded again nor warned about twice.
    m_ByName.emplace(name, clip);
    return clip;
}

AudioClip AudioClips::Load(const std::string& _Name)
{
    if (!IsPlainName(_Name))
    {
        Log::Warning("The audio clip name \"" + _Name + "\" is not a plain file name; it plays nothing");
        return AudioClip();
    }
    const std::filesystem::path file = FileOf(m_Folder, _Name);
    if (file.empty())
    {
        Log::Warning("The audio clip \"" + _Name + "\" has no file " +
                     (m_Folder / (_Name + ".ogg")).string() + " or " +
                     (m_Folder / (_Name + ".wav")).string() + "; it plays nothing");
        return AudioClip();
    }

    PcmSound sound;
    try
    {
        auto decoding = m_Decoding.find(_Name);
        if (decoding == m_Decoding.end())
            sound = Decode(file);
        else
        {
            // Taken out of the map before get, which waits for the worker and rethrows its
            // AudioDecodeError here. The entry is thus gone on failure as well, and no used-up
            // future stays behind.
            std::future<PcmSound> result = std::move(decoding->second);
            m_Decoding.erase(decoding);
            sound = result.get();
        }
    }
    catch (const AudioDecodeError& _Error)
    {
        Log::Warning("Cannot load the audio clip " + file.string() + ": " + _Error.what() +
                     "; it plays nothing");
        return AudioClip();
    }

    Clip clip{AudioClipInfo{_Name, sound.channels, sound.sampleRate, sound.Frames()}, AlBuffer()};
    if (m_Upload)
    {
        // Only the information and the buffer are kept; the decoded samples are freed when Load
        // returns.
        clip.m_Buffer = AlBuffer(sound);
        if (!clip.m_Buffer.Name())
        {
            Log::Warning("OpenAL refused the audio clip " + file.string() + "; it plays nothing");
            return AudioClip();
        }
    }
    m_Clips.push_back(std::move(clip));
    // The id is the index plus one, leaving 0 for null: the first clip gets id 1 and lives in
    // m_Clips[0].
    return AudioClip(std::uint32_t(m_Clips.size()));
}

void AudioClips::Prefetch(std::string_view _Name)
{
#ifndef __EMSCRIPTEN__
    const std::string name(_Name);
    if (!IsPlainName(name) || m_ByName.contains(name) || m_Decoding.contains(name))
        return;
    std::filesystem::path file = FileOf(m_Folder, name);
    try
    {
        // The async policy demands a thread, where the default one could put the decoding off
        // until get. Such a future also waits in its destructor, so destroying AudioClips blocks
        // until unclaimed decodings end.
        if (!file.empty())
            m_Decoding.emplace(name, std::async(std::launch::async, Decode, file));
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the Find decodes it then.
    }
#else
    (void)_Name;
#endif
}

const AudioClips::Clip* AudioClips::Get(AudioClip _Clip) const
{
    assert(_Clip.m_Id <= m_Clips.size() && "the clip belongs to another AudioClips");
    return _Clip ? &m_Clips[_Clip.m_Id - 1] : nullptr;
}

// The reference for a real clip points into m_Clips, so a later Find that loads another clip can
// leave it dangling. Copy what has to last longer.
const AudioClipInfo& AudioClips::Info(AudioClip _Clip) const
{
    static const AudioClipInfo c_None;
    const Clip* clip = Get(_Clip);
    return clip ? clip->m_Info : c_None;
}

unsigned AudioClips::BufferOf(AudioClip _Clip) const
{
    const Clip* clip = Get(_Clip);
    return clip ? clip->m_Buffer.Name() : 0;
}

} // namespace Engine
