// FadeGroup: fades and switches off a whole branch of the UI at once. Everything below the object
// (the object included) is drawn with its alpha multiplied by every group above it; it takes
// touches only while every group above blocks raycasts, and its buttons answer only while every
// group above is interactable. A branch whose alpha comes to 0 takes no touches either, so a hidden
// screen never swallows them.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Engine::UI
{

class FadeGroup final : public Component
{
public:
    void Reflect(Reflector& _R) override;
    std::string Validate() const override;

    float GetAlpha() const { return m_Alpha; }
    // Clamped to [0, 1]; a value that is not finite is ignored.
    void SetAlpha(float _Alpha);
    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool _Interactable) { m_Interactable = _Interactable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool _Blocks) { m_BlocksRaycasts = _Blocks; }

private:
    float m_Alpha = 1.f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

// What an object inherits from the enabled groups on it and above it.
struct GroupState
{
    float m_Alpha = 1.f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;

    void Apply(const FadeGroup& _Group)
    {
        m_Alpha *= _Group.GetAlpha();
        m_Interactable = m_Interactable && _Group.IsInteractable();
        m_BlocksRaycasts = m_BlocksRaycasts && _Group.BlocksRaycasts();
    }
};

// Walks up from _Object (included).
GroupState GetGroupState(const GameObject& _Object);

} // namespace Engine::UI
