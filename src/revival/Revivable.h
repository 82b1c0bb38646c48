// Revivable: a world object with a dead look and a revived look. The circle registry revives it
// when an oxygen circle reaches it; its kinds (bridges, machines, workers, the spaceship) build on it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Revivable : public Engine::Component
{
public:
    // (_Revive, _Immediate): raised when the object revives (or a temporary revival starts or ends).
    Engine::Event<bool, bool> onRevived;

    bool m_IsRevived = false;
    bool m_IsTemporaryRevivable = false; // revives while the player's bubble covers it
    bool m_IsTemporaryRevived = false;

    // The registry's first-frame verdict: revived at once (a restored game) or dead.
    virtual void Init(bool _IsRevived);
    virtual void Revive(bool _Immediate);
    virtual void ReviveTemporary(bool _Revive, bool _Immediate);

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
};
