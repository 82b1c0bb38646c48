// Tool: the tool held in a grinder's hand. Its kinds drive the rhythm of the hits (Tool_Cut); the
// base only remembers its grinder, and swaps its renderers to the golden materials while the golden
// tool bonus runs.
#pragma once

#include "platform/core/Component.h"
#include "production/IGrinder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class MaterialAsset;
class MeshRenderer;
} // namespace Engine

class Tool : public Engine::Component
{
public:
    // One renderer whose material slot m_MatIndex turns golden.
    struct ToolRenderer
    {
        Engine::Ref<Engine::MeshRenderer> m_Renderer;
        int32_t m_MatIndex = 0;
        const Engine::MaterialAsset* m_NormalMat = nullptr;
        const Engine::MaterialAsset* m_GoldenMat = nullptr;
        void Reflect(Engine::Reflector& _R);
    };

    // Authored.
    std::string m_PlayerStateName = "Grind"; // the grinder's animation state the tool drives
    float m_GrindFrequency = 0.5f;           // seconds between two hits
    std::vector<ToolRenderer> m_Renderers;

    virtual void Play(IGrinder* _Grinder);
    virtual void Stop();
    void SetGolden(bool _Golden);

    bool IsPlaying() const { return m_IsPlaying; }
    IGrinder* GetGrinder() const { return m_Grinder.Get(); }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void OnDestroy() override;

protected:
    Engine::Ref<IGrinder> m_Grinder;
    bool m_IsPlaying = false;
};
