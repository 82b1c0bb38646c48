// LevelSky: the haze of one planet. While its object lives, the scene fog and the main camera's clear
// colour take m_Colour, so what lies beyond the air fades into this planet's own sky; when it goes
// (the level is left for the planet map) the colours they had come back.
//
//   {"type": "LevelSky", "m_Colour": "#e6cfae"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace Engine
{
class Camera;
class RenderSettings;
} // namespace Engine

class LevelSky : public Engine::Component
{
public:
    glm::vec4 m_Colour{1.f}; // authored

    void Reflect(Engine::Reflector& _R) override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::RenderSettings> m_Settings;
    Engine::Ref<Engine::Camera> m_Camera;
    glm::vec4 m_OldFog{0.f};
    glm::vec4 m_OldClear{0.f};
};
