// Ground: the planet's ground, dead outside the bubbles and revived inside them. Its materials
// ("Ground" and "GroundRelief" shaders) read up to c_MaxBubbleCount bubbles as shader arrays
// (_BubbleCount, _BubblePos, _BubbleRad) and tint the ground revived within each. It follows the
// oxygen circles by itself: every bubble spot's or placed circle (not the astronaut's, not a worker's)
// becomes one of its bubbles, moving and growing with it, and gets a Bubble dome from m_BubblePrefab.
//
//   {"type": "Ground", "m_Renderers": ["Base", "Plates"], "m_BubblePrefab": "Oxygen/Bubble"}
#pragma once

#include "frame/SingletonMB.h"
#include "oxygen/GroundShader.h"
#include "platform/content/Content.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace Engine
{
class MeshRenderer;
}
class Bubble;
class Circle;

class Ground : public SingletonMB<Ground>
{
public:
    static constexpr int c_MaxBubbleCount = c_GroundBubbleCount;

    // Authored: the ground's meshes (each gets its own material copy), and the bubbles' dome.
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    Engine::TemplateRef m_BubblePrefab; // may be absent: no domes

    // A new bubble; its index, or -1 when all c_MaxBubbleCount are taken.
    int RegisterBubble(const glm::vec3& _Position, float _Radius);
    // Ignored for an index that was never registered.
    void SetBubbleRadius(int _Index, float _Radius);
    void SetBubblePosition(int _Index, const glm::vec3& _Position);
    int GetBubbleCount() const { return m_BubbleCount; }
    float GetBubbleRadius(int _Index) const { return m_BubbleRad[size_t(_Index)]; }
    glm::vec3 GetBubblePosition(int _Index) const { return m_BubblePos[size_t(_Index)]; }

    void Reflect(Engine::Reflector& _R) override;
    void LateUpdate() override;

private:
    void Upload();
    // Registers circles the ground does not know yet and follows the known ones.
    void FollowCircles();

    int m_BubbleCount = 0;
    std::array<glm::vec4, c_MaxBubbleCount> m_BubblePos{};
    std::array<float, c_MaxBubbleCount> m_BubbleRad{};
    std::vector<Engine::Ref<Bubble>> m_Bubbles;  // by bubble index; absent without a template
    std::vector<Engine::Ref<Circle>> m_Followed; // by bubble index
    bool m_WarnedFull = false;
};
