// Revivable: a world object with a dead look and a revived look. The circle registry revives it
// when an oxygen circle reaches it; its kinds (bridges, machines, workers, the spaceship) build on it.
#pragma once

#include "oxygen/ICircleRevivable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Revivable : public Engine::Component, public ICircleRevivable
{
public:
    // (_Revive, _Immediate): raised when the object revives (or a temporary revival starts or ends).
    Engine::Event<bool, bool> onRevived;

    bool m_IsRevived = false;
    bool m_IsTemporaryRevivable = false; // revives while the player's bubble covers it
    bool m_IsTemporaryRevived = false;

    // --- ICircleRevivable ---------------------------------------------------------------------------
    glm::vec3 GetRevivePosition() const override;
    bool IsRevived() const override { return m_IsRevived; }
    bool IsTemporaryRevivable() const override { return m_IsTemporaryRevivable; }
    bool IsTemporaryRevived() const override { return m_IsTemporaryRevived; }
    void Init(bool _IsRevived) override;
    void Revive(bool _Immediate) override;
    void ReviveTemporary(bool _Revive, bool _Immediate) override;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
};
