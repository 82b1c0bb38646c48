// FogClearZone: a disc on the ground that clears the haze around a point for as long as its object
// lives (the unique metal piece, the spaceship, the goal step that opens the fog). Its renderer shows
// a unit-diameter disc with a "Disc" material; Init centres the look and scales the disc to it. The
// zones initialised and alive are listed for the circle registry, which clears the scene fog there.
//
//   {"type": "FogClearZone", "m_Renderer": "Disc"}
#pragma once

#include "economy/EconomyLinks.h"
#include "platform/core/Component.h"

#include <vector>

namespace Engine
{
class MeshRenderer;
}

class FogClearZone : public Engine::Component, public IFogClearZone
{
public:
    Engine::Ref<Engine::MeshRenderer> m_Renderer; // authored

    void Init(const glm::vec3& _Center, float _Radius, float _Thickness) override;
    // x and z of the centre, the radius and the thickness, as the scene fog's clearings take them.
    glm::vec4 GetClearing() const { return m_Clearing; }

    // Every initialised zone alive, in the order of their first Init.
    static const std::vector<FogClearZone*>& GetAll();

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void OnDestroy() override;

private:
    glm::vec4 m_Clearing{0.f};
};
