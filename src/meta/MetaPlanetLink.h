// MetaPlanetLink: the strip joining two neighbouring planets on the planet map. Links up to the
// destination are active: fully opaque, with their effect running from one planet toward the
// next; the others are faint.
//
//   {"type": "MetaPlanetLink", "m_LinkRenderer": "Line", "m_LinkMeshRenderer": "Line",
//    "m_LinkEffect": "Sparks"}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace Engine
{
class MeshRenderer;
class ThickLine;
} // namespace Engine

class MetaPlanetLink : public Engine::Component, public IStateObject
{
public:
    static constexpr float c_InactiveOpacity = 0.2f;

    // Authored.
    Engine::Ref<Engine::ThickLine> m_LinkRenderer;
    Engine::Ref<Engine::MeshRenderer> m_LinkMeshRenderer;
    Engine::Ref<Engine::GameObject> m_LinkEffect; // may be absent

    // World positions of the two planets.
    void Init(const glm::vec3& _FromPos, const glm::vec3& _ToPos, bool _IsActiveLink);
    bool IsActiveLink() const { return m_IsActiveLink; }

    // --- IStateObject: "active" -----------------------------------------------------------------------
    const char* GetStateKind() const override { return "MetaPlanetLink"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    bool m_IsActiveLink = false;
};
