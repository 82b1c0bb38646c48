#include "platform/audio/AudioClips.h"

#include "platform/audio/AudioDecode.h"
#include "platform/core/Log.h"

#include <cassert>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace
{
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& _File)
{
    std::ifstream in(_File, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw AudioDecodeError("the file cannot be read");
    return bytes;
}

// A clip name is a plain file name without its extension, so it cannot reach outside the folder.
bool IsPlainName(std::string_view _Name)
{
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
    const std::filesystem::path ogg = m_Folder / (_Name + ".ogg");
    const std::filesystem::path wav = m_Folder / (_Name + ".wav");
    std::error_code ignored;
    const bool isOgg = std::filesystem::exists(ogg, ignored);
    if (!isOgg && !std::filesystem::exists(wav, ignored))
    {
        Log::Warning("The audio clip \"" + _Name + "\" has no file " + ogg.string() + " or " + wav.string() +
                     "; it plays nothing");
        return AudioClip();
    }

    const std::filesystem::path& file = isOgg ? ogg : wav;
    PcmSound sound;
    try
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        sound = isOgg ? DecodeOgg(bytes) : DecodeWav(bytes);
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
        clip.m_Buffer = AlBuffer(sound);
        if (!clip.m_Buffer.Name())
        {
            Log::Warning("OpenAL refused the audio clip " + file.string() + "; it plays nothing");
            return AudioClip();
        }
    }
    m_Clips.push_back(std::move(clip));
    return AudioClip(std::uint32_t(m_Clips.size()));
}

const AudioClips::Clip* AudioClips::Get(AudioClip _Clip) const
{
    assert(_Clip.m_Id <= m_Clips.size() && "the clip belongs to another AudioClips");
    return _Clip ? &m_Clips[_Clip.m_Id - 1] : nullptr;
}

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
