/*
 * Keeps an unowned, process-wide device pointer that is null until one is set.
 */
#include "platform/audio/AudioService.h"

namespace Engine
{
namespace
{
AudioDevice* s_Device = nullptr;
} // namespace

AudioDevice* GetAudioDevice()
{
    return s_Device;
}
void SetAudioDevice(AudioDevice* _Device)
{
    s_Device = _Device;
}

} // namespace Engine
