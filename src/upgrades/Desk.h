// Desk<T>: a desk in the world — where the astronaut stands while at it, and the event of its being
// reached.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/content/Reflect.h"
#include "platform/core/Event.h"

template <class T> class Desk : public SingletonMB<T>
{
public:
    Engine::Event<> onReached;

    // Authored: where the astronaut stands while at the desk.
    Engine::Ref<Engine::GameObject> m_DeskSpot;

    void Reach() { onReached.Invoke(); }

    void Reflect(Engine::Reflector& _R) override { _R.Field("m_DeskSpot", m_DeskSpot); }
};
