// Revivable_Bridge: a repairable bridge that builds itself as it is paid: its animator's "Construct"
// state follows the payment progress (0 nothing, 1 finished). Repaired, it opens the way across
// for navigation (its blocker goes off) and shows a completion effect. A bridge restored as
// repaired shows itself finished at once, without the effect.
#pragma once

#include "revival/Revivable_Repairable.h"

#include "platform/content/Content.h"

namespace Engine
{
class Animator;
class NavMeshObstacle;
} // namespace Engine

class Revivable_Bridge : public Revivable_Repairable
{
public:
    static constexpr const char* c_ConstructState = "Construct";

    // Authored.
    Engine::Ref<Engine::NavMeshObstacle> m_Blocker;
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::GameObject> m_LeftPart;
    std::vector<Engine::Ref<Engine::GameObject>> m_ToActivate;
    Engine::TemplateRef m_CompletionFX;

    void RefreshState() override;
    void OnNeedValidated() override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

private:
    // Repaired: the way opens and the bridge stands finished; _Celebrate adds the effect.
    void Refresh(bool _Celebrate);
};
