// Transformations of materials: colours faded, the colour cutoff grown, a shader parameter set,
// material slots swapped. Colours, cutoff and parameters change the renderer's own copy of a
// material (the first slot, or m_MaterialIndex), so other objects that share the authored material
// keep their look. A renderer without the slot a transformation names is refused with a log line
// naming it, and keeps its look.
#pragma once

#include "revival/Transformation.h"

#include "platform/core/Curve.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine
{
class MaterialAsset;
class MeshRenderer;
} // namespace Engine

class Transformation_Color : public Transformation
{
public:
    // One colour property and its target; the start colour of each renderer is recorded at the
    // first play and used by every later one.
    struct ColorSet
    {
        std::string m_ColorName = "_Color";
        glm::vec4 m_ToColor{1.f};
        std::vector<glm::vec4> m_FromColors; // by renderer position, built at run time

        void AddFromColors(const glm::vec4& _Color) { m_FromColors.push_back(_Color); }
        glm::vec4 GetFromColor(size_t _Index) const { return m_FromColors[_Index]; }
        void Reflect(Engine::Reflector& _R);
    };

    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    std::vector<ColorSet> m_ColorSets;
    float m_AnimDuration = 0.5f;
    Engine::AnimationCurve m_AnimCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;

private:
    void RecordFromColors();
    void Apply(float _T);
    bool m_HasFromColors = false;
};

// Grows "_ColorCutoff" from 0 (set on creation) to 1, along m_AnimCurve (not clamped).
class Transformation_ColorCutoff : public Transformation
{
public:
    static constexpr const char* c_CutoffName = "_ColorCutoff";

    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    float m_AnimDuration = 0.5f;
    Engine::AnimationCurve m_AnimCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    void SetCutoff(float _Value);
};

// Sets a float parameter in one material slot: m_OldValue on creation, m_NewValue on play.
class Transformation_ShaderParameter : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    int m_MaterialIndex = 0;
    std::string m_ParameterName;
    float m_OldValue = 0.f;
    float m_NewValue = 1.f;

    void Play(bool) override { SetValue(m_NewValue); }
    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override { SetValue(m_OldValue); }

private:
    void SetValue(float _Value);
};

// Puts each present entry of m_NewMats into the material slot of the same index; absent entries
// keep the slot's material.
class Transformation_SwapMat : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    std::vector<const Engine::MaterialAsset*> m_NewMats;

    void Play(bool) override;
    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
};
