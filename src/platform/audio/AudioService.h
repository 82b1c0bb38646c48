// The audio device of the running application, for the game's sound manager. The application
// installs it; tests may install their own. Null means no sound at all.
#pragma once

namespace Engine
{

class AudioDevice;

AudioDevice* GetAudioDevice();
void SetAudioDevice(AudioDevice* _Device);

} // namespace Engine
