// SoundManager: plays named sounds — one looping track (the music) and overlapping one-shots —
// muted while the player has sound turned off.
#pragma once

#include "frame/SingletonMB.h"

#include <string>

class SoundManager : public SingletonMB<SoundManager>
{
public:
    void PlayLoop(const std::string& _Key);
    void PlayOneShot(const std::string& _Key);
    void StopLoop();

    const std::string& GetCurrentLoop() const { return m_CurrentLoop; }

private:
    std::string m_CurrentLoop;
};
