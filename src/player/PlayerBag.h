// PlayerBag: the visible bag on the astronaut's back. It shows while the bag bonus runs, shows the
// pickaxe effect while the golden tool runs, and plays a pick-up effect on every bonus event.
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

class RVBonusData;

class PlayerBag : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_BagModel;
    Engine::TemplateRef m_PickUpFX; // created at the bag on any bonus event
    Engine::Ref<Engine::GameObject> m_BagTrailFX;
    Engine::Ref<Engine::GameObject> m_PickAxeFX;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    void OnBonusActivated(const RVBonusData* _Bonus, bool _Enabled);

    Engine::Subscription m_BonusSubscription;
};
