// ParticleSystem: small CPU-simulated effects — bursts and continuous emission of soft,
// camera-facing dots with a colour, size, lifetime, gravity and drag. It builds a mesh for the
// "Particle" shader each frame; its randomness comes from its own seeded stream, so a run with
// the same seed looks the same.
#pragma once

#include "platform/render/Mesh.h"

#include <functional>
#include <vector>

namespace Engine
{

enum class EmitShape
{
    Point,      // from the centre, in every direction
    Sphere,     // inside a sphere of m_Radius, outwards
    Hemisphere, // the upper half (+y of the emitter)
    Circle,     // on a horizontal circle of m_Radius, outwards
    Cone        // from a disc of m_Radius, up (+y) within m_ConeAngle
};

struct ParticleBurst
{
    float m_Time = 0.f; // seconds into the cycle
    int m_Count = 10;
};

struct ParticleSettings
{
    float m_Duration = 1.f; // seconds of one emission cycle
    bool m_Looping = false;
    glm::vec2 m_Lifetime{1.f, 1.f}; // each particle's, drawn in [x, y] seconds
    glm::vec2 m_Speed{1.f, 2.f};
    glm::vec2 m_Size{0.2f, 0.3f};
    glm::vec4 m_ColourA{1.f}; // start colours are drawn between A and B
    glm::vec4 m_ColourB{1.f};
    float m_Gravity = 0.f; // multiples of 9.81 m/s² downwards
    float m_Drag = 0.f;    // fraction of the speed lost per second
    float m_Rate = 0.f;    // particles per second while playing
    std::vector<ParticleBurst> m_Bursts;
    EmitShape m_Shape = EmitShape::Sphere;
    float m_Radius = 0.f;
    float m_ConeAngle = 25.f; // degrees
    int m_MaxParticles = 256;
    // Size factor over the particle's life (age ÷ lifetime in [0, 1]) times m_SizeMultiplier;
    // none keeps the start size.
    std::function<float(float)> m_SizeOverLifetime;
    float m_SizeMultiplier = 1.f;
    bool m_FadeOut = true;    // alpha goes to 0 over the life
    bool m_WorldSpace = true; // emitted particles stay behind when the emitter moves
};

struct Particle
{
    glm::vec3 m_Position{0.f};
    glm::vec3 m_Velocity{0.f};
    glm::vec4 m_StartColour{1.f};
    glm::vec4 m_Colour{1.f};
    float m_StartSize = 1.f;
    float m_Size = 1.f;
    float m_Age = 0.f;
    float m_Lifetime = 1.f;
};

class ParticleSystem
{
public:
    explicit ParticleSystem(ParticleSettings _Settings = {}, uint32_t _Seed = 1);

    const ParticleSettings& GetSettings() const { return m_Settings; }
    ParticleSettings& EditSettings() { return m_Settings; }

    // Starts an emission cycle from its beginning.
    void Play();
    // Stops emitting; live particles run out their lives unless _Clear.
    void Stop(bool _Clear = false);
    void Clear() { m_Particles.clear(); }
    bool IsPlaying() const { return m_Playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    float GetTime() const { return m_Time; }

    // _Emitter is the emitter's local-to-world matrix.
    void Emit(int _Count, const glm::mat4& _Emitter);
    void Simulate(float _DeltaTime, const glm::mat4& _Emitter);

    const std::vector<Particle>& GetParticles() const { return m_Particles; }
    // Quads for the "Particle" shader: in world space, or in emitter space when not m_WorldSpace
    // (then draw it with the emitter's matrix).
    void BuildMesh(Mesh& _Mesh) const;

private:
    float Random01();
    float Range(const glm::vec2& _Range) { return _Range.x + (_Range.y - _Range.x) * Random01(); }
    glm::vec3 RandomDirection();
    void FireBursts(float _From, float _To, const glm::mat4& _Emitter);

    ParticleSettings m_Settings;
    std::vector<Particle> m_Particles;
    uint32_t m_Random;
    float m_Time = 0.f;
    float m_RateCarry = 0.f;
    bool m_Playing = false;
};

} // namespace Engine
