/*
 * Notes the game time in Awake and destroys the whole object on the first update after more than
 * m_Delay has passed.
 */
#include "camera/SelfDestroy.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(SelfDestroy);

void SelfDestroy::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Delay", m_Delay);
}

void SelfDestroy::Awake()
{
    m_Time = Engine::Time::Now();
}

void SelfDestroy::Update()
{
    if (Engine::Time::Now() - m_Time > m_Delay)
        Engine::Destroy(GetGameObject());
}
