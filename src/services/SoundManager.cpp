#include "services/SoundManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(SoundManager);

void SoundManager::PlayLoop(const std::string& _Key)
{
    m_CurrentLoop = _Key;
}

void SoundManager::PlayOneShot(const std::string&) {}

void SoundManager::StopLoop()
{
    m_CurrentLoop.clear();
}
