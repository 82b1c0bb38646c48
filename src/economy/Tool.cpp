/*
 * Keeps whether the tool is playing and for which grinder; Stop leaves the grinder set.
 */
#include "economy/Tool.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(Tool);

void Tool::Play(IGrinder* _Grinder)
{
    m_Grinder = _Grinder;
    m_IsPlaying = true;
}

void Tool::Stop()
{
    m_IsPlaying = false;
}

void Tool::OnDestroy()
{
    // Stop is virtual, so a derived tool destroyed while playing gets its own Stop.
    if (m_IsPlaying)
        Stop();
}
