// TextEffect: a floating world-space text shown once. Play() writes the text in a colour, then over
// m_Duration seconds of game time the panel rises by m_Height, grows from 1 % of its scale and fades
// in and out along its curves, facing the play camera as a FollowCamera; at the end it destroys its
// object. The carried stack shows its "MAX" with it.
//
//   {"type": "TextEffect", "m_Text": "Label", "m_Offsets": [0, 1.5], "m_Duration": 0.8, "m_Height": 1}
#pragma once

#include "camera/FollowCamera.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine::UI
{
class Text;
}

// A floating text shown once (what the carried stack asks for its "MAX").
class ITextEffect
{
public:
    virtual ~ITextEffect() = default;
    virtual void Play(const std::string& _Value, const glm::vec4& _Color) = 0;
};

class TextEffect : public FollowCamera, public ITextEffect
{
public:
    static constexpr float c_MinScale = 0.01f; // of the base scale, at the size curve's 0

    // Authored.
    Engine::Ref<Engine::UI::Text> m_Text;
    glm::vec2 m_Offsets{0.f}; // along the camera's right and up axes, before the rise
    float m_Duration = 0.8f;
    float m_Height = 1.f; // the rise, in the offsets' units
    Engine::AnimationCurve m_HeightCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    Engine::AnimationCurve m_SizeCurve{{{0.f, 0.f, 0.f, 8.f}, {0.25f, 1.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}};
    Engine::AnimationCurve m_AlphaCurve{{{0.f, 1.f, 0.f, 0.f}, {0.6f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

    void Play(const std::string& _Value, const glm::vec4& _Color) override;

    void Reflect(Engine::Reflector& _R) override;

private:
    Engine::Sequence Effect(glm::vec3 _LocalPos);
};
