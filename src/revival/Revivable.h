// Revivable: a world object with a dead look and a revived look, each a list of transformations on
// its own container object. The circle registry revives it when an oxygen circle reaches it; the
// astronaut's own bubble revives a temporary-revivable one only while it covers it. Revived is
// final. Its kinds (props, repairables, path followers, and later workers, houses, the spaceship)
// build on it through the overridable Init, Revive and ReviveTemporary.
#pragma once

#include "frame/IStateObject.h"
#include "oxygen/ICircleRevivable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "revival/Transformation.h"

class CircleManager;
class IProgressionTracker;
class SaveManager;

class Revivable : public Engine::Component, public ICircleRevivable, public IStateObject
{
public:
    // (_Revive, _Immediate): raised on every revival; _Revive is false when a temporary one ends.
    Engine::Event<bool, bool> onRevived;

    // Authored.
    bool m_IsTemporaryRevivable = false;
    Engine::Ref<Engine::GameObject> m_ReviveTransfosContainer; // may be absent
    Engine::Ref<Engine::GameObject> m_DeadTransfosContainer;   // may be absent

    bool m_IsRevived = false;
    bool m_IsTemporaryRevived = false;

    // --- ICircleRevivable ---------------------------------------------------------------------------
    glm::vec3 GetRevivePosition() const override;
    bool IsRevived() const override { return m_IsRevived; }
    bool IsTemporaryRevivable() const override { return m_IsTemporaryRevivable; }
    bool IsTemporaryRevived() const override { return m_IsTemporaryRevived; }
    // The registry's first-frame verdict: restores the loaded game's look at once.
    void Init(bool _IsRevived) override;
    void Revive(bool _Immediate) override;
    void ReviveTemporary(bool _Revive, bool _Immediate) override;

    // --- IStateObject: "revived", "temporary" -------------------------------------------------------
    const char* GetStateKind() const override;
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

protected:
    Engine::Ref<CircleManager> m_CircleManager;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<IProgressionTracker> m_TrackingManager;
    std::vector<Engine::Ref<Transformation>> m_ReviveTransfos;
    std::vector<Engine::Ref<Transformation>> m_DeadTransfos;
};
