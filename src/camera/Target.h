// Target: gives its object a marker at the screen edge while it is off screen, for as long as it
// lives (or until OnRemove). The marker shows m_Icon when one is named.
//
//   {"type": "Target", "m_Icon": "Arrow"}
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace CustomPackages
{

class ScreenMarkersManager;

class Target : public Engine::Component
{
public:
    std::string m_Icon; // authored, may be empty

    int GetIndex() const { return m_Index; }
    void OnRemove();

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int m_Index = -1;
    Engine::Ref<ScreenMarkersManager> m_MarkersManager;
};

} // namespace CustomPackages
