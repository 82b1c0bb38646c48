// FogClearZone: a disc on the ground that clears the haze around a point for as long as its object
// lives (the unique metal piece, the spaceship, the goal step that opens the fog). Its renderer shows
// a unit-diameter disc with a "Disc" material; Init centres the look and scales the disc to it.
//
//   {"type": "FogClearZone", "m_Renderer": "Disc"}
#pragma once

#include "economy/EconomyLinks.h"
#include "platform/core/Component.h"

namespace Engine
{
class MeshRenderer;
}

class FogClearZone : public Engine::Component, public IFogClearZone
{
public:
    Engine::Ref<Engine::MeshRenderer> m_Renderer; // authored

    void Init(const glm::vec3& _Center, float _Radius, float _Thickness) override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
};
