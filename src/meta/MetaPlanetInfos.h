// MetaPlanetInfos: a planet's name label on the planet map, "4.Proxima b", tilted each frame to face
// the map's camera from the side.
//
//   {"type": "MetaPlanetInfos", "m_PlanetNameText": "Canvas/Name"}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"

#include <string>

namespace Engine::UI
{
class Text;
}

class MetaPlanetInfos : public Engine::Component, public IStateObject
{
public:
    Engine::Ref<Engine::UI::Text> m_PlanetNameText; // authored

    // Shows _Index, ".", then _Text.
    void SetName(int _Index, const std::string& _Text);
    const std::string& GetName() const { return m_Name; }

    // --- IStateObject: "text" -------------------------------------------------------------------------
    const char* GetStateKind() const override { return "MetaPlanetInfos"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::GameObject> m_TargetTr; // the main camera's object
    std::string m_Name;
};
