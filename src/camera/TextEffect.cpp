/*
 * Plays a one-shot text: Play sets the words and colour, places the panel and starts Effect, which
 * drives scale, height and alpha from three curves over m_Duration and then destroys the object.
 */
#include "camera/TextEffect.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(TextEffect);

using namespace Engine;

void TextEffect::Reflect(Reflector& _R)
{
    FollowCamera::Reflect(_R);
    _R.Field("m_Text", m_Text);
    _R.Field("m_Offsets", m_Offsets);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_Height", m_Height);
    _R.Field("m_HeightCurve", m_HeightCurve);
    _R.Field("m_SizeCurve", m_SizeCurve);
    _R.Field("m_AlphaCurve", m_AlphaCurve);
}

void TextEffect::Play(const std::string& _Value, const glm::vec4& _Color)
{
    if (UI::Text* text = m_Text.Get())
    {
        text->SetText(_Value);
        text->SetColour(_Color);
    }
    // Read once and handed to Effect, so each frame's placement starts from the same point.
    const glm::vec3 localPos = GetGameObject()->GetLocalPosition();
    Init(localPos, m_Offsets);
    StartSequence(Effect(localPos));
}

Sequence TextEffect::Effect(glm::vec3 _LocalPos)
{
    GameObject* self = GetGameObject();
    const glm::vec3 baseScale = self->GetLocalScale();
    // Capturing by reference works because the locals live in this coroutine, which stays
    // suspended until the tween ends.
    co_await Tween(
        m_Duration,
        [&](float _T)
        {
            self->SetLocalScale(baseScale * Lerp(c_MinScale, 1.f, m_SizeCurve.Evaluate(_T)));
            // Places the panel again with the risen offset (scaled by the new size).
            Init(_LocalPos, {m_Offsets.x, m_Offsets.y + Lerp(0.f, m_Height, m_HeightCurve.Evaluate(_T))});
            if (UI::Text* text = m_Text.Get())
            {
                // The colour is read back and only its alpha replaced, which keeps the tint set by
                // Play.
                glm::vec4 colour = text->GetColour();
                colour.a = Lerp(0.f, 1.f, m_AlphaCurve.Evaluate(_T));
                text->SetColour(colour);
            }
        });
    Destroy(self);
}
