// Extractor: the look of an extractor machine. Before its revival a rusty broken model; revived, the
// same model repainted; unlocked, the working machine appears (its spawn animation, frozen at its
// end when restored from the save) with the material of its upgrade level. Each level-up bursts an
// effect and speeds its working animators up for a moment: half a second up to
// m_LevelUpSpeedFactor, m_LevelUpDuration held, half a second back down to 1.
//
//   {"type": "Extractor", "m_BrokenRenderer": "Broken", "m_RepairedModel": "Working",
//    "m_RepairedAnimator": "Working", "m_CollectAnimators": ["Working/Drill"],
//    "m_RepairedRenderer": "Working/Body", "m_RepairedMaterials": ["Materials/Machines/Level0"],
//    "m_LevelUpFX": "FX/Completion", "m_DeadMat": "Materials/World/Rust",
//    "m_RevivedMat": "Materials/Revival/Paint", "m_SpawnStateName": "Spawn"}
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class MaterialAsset;
class MeshRenderer;
} // namespace Engine

class Extractor : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::MeshRenderer> m_BrokenRenderer;
    Engine::Ref<Engine::GameObject> m_RepairedModel;
    Engine::Ref<Engine::Animator> m_RepairedAnimator;
    std::vector<Engine::Ref<Engine::Animator>> m_CollectAnimators;
    Engine::Ref<Engine::MeshRenderer> m_RepairedRenderer;
    std::vector<const Engine::MaterialAsset*> m_RepairedMaterials; // one per upgrade level, level 0 first
    Engine::TemplateRef m_LevelUpFX;
    const Engine::MaterialAsset* m_DeadMat = nullptr;
    const Engine::MaterialAsset* m_RevivedMat = nullptr;
    float m_LevelUpSpeedFactor = 3.f;
    float m_LevelUpDuration = 1.f;
    std::string m_SpawnStateName;

    void Revive(bool _Immediate);
    void PlayUnlock(bool _Immediate);
    // A level past the materials shows the last one.
    void SetLevel(int _Level, bool _Immediate);
    // The working animators' speed now (1 outside a level-up).
    float GetCollectSpeed() const { return m_CollectSpeed; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    Engine::Sequence LevelUp();
    // Half a second from one collect speed to the other.
    Engine::Sequence Ramp(float _From, float _To);
    void SetCollectSpeed(float _Speed);
    void PlayLevelUpFX();

    float m_CollectSpeed = 1.f;
};
