// ParticleEmitter: a particle effect on its object (see Particles.h for the simulation). It plays on
// creation unless told not to, advances with game time, and draws with its material ("Particle"
// shader by default).
//
//   {"type": "ParticleEmitter", "m_Bursts": [[0, 24]], "m_Speed": [2, 4], "m_Gravity": 0.5,
//    "m_ColourA": "#ffd23f", "m_ColourB": "#fff3b0", "m_Shape": "Hemisphere"}
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/render/MaterialSlots.h"
#include "platform/render/Particles.h"

namespace Engine
{

const char* ToString(EmitShape _Shape);

class ParticleEmitter : public Component
{
public:
    bool m_PlayOnAwake = true; // authored, with the settings below

    void Reflect(Reflector& _R) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play() { m_System.Play(); }
    void Stop(bool _Clear = false) { m_System.Stop(_Clear); }
    void Emit(int _Count);
    bool IsPlaying() const { return m_System.IsPlaying(); }
    bool IsAlive() const { return m_System.IsAlive(); }

    ParticleSettings& EditSettings() { return m_System.EditSettings(); }
    const ParticleSystem& GetSystem() const { return m_System; }
    // Sizes follow _Curve over each particle's life, times _Multiplier.
    void SetSizeOverLifetime(AnimationCurve _Curve, float _Multiplier);

    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_Material.GetShared(0); }
    void SetSharedMaterial(std::shared_ptr<Material> _Material)
    {
        m_Material.SetShared(0, std::move(_Material));
    }
    Material* GetMaterial() { return m_Material.GetOwn(0); }

    // What the scene renderer draws: the particles' mesh and where it stands.
    const Mesh& GetMesh() const { return m_Mesh; }
    glm::mat4 GetDrawMatrix() const;

    static const std::vector<ParticleEmitter*>& GetEnabled();

private:
    ParticleSystem m_System;
    AnimationCurve m_SizeCurve;
    MaterialSlots m_Material;
    Mesh m_Mesh;
};

} // namespace Engine
