/*
 * Keeps a pool of short-lived particles on the CPU and turns the live ones into quads. Simulate
 * advances the cycle clock, converts elapsed time into bursts and a steady rate, both of which go
 * through Emit, and then ages and moves the particles; BuildMesh reads the result without changing
 * it. Random draws all advance the one m_Random state, so the order of draws is part of what a
 * seed reproduces.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr float c_Pi = 3.14159265358979f;
constexpr float c_GravityAcceleration = 9.81f;
} // namespace

// A seed of 0 becomes 1, because xorshift maps zero to zero and the stream would never leave it.
ParticleSystem::ParticleSystem(ParticleSettings _Settings, uint32_t _Seed)
    : m_Settings(std::move(_Settings)), m_Random(_Seed ? _Seed : 1u)
{
}

float ParticleSystem::Random01()
{
    // xorshift32: cheap, and its own stream keeps effects out of the game's random sequence.
    m_Random ^= m_Random << 13;
    m_Random ^= m_Random >> 17;
    m_Random ^= m_Random << 5;
    // A float holds 24 bits exactly, so the top 24 bits divide without rounding and the result
    // stays in [0, 1), never 1.
    return float(m_Random >> 8) / float(1u << 24);
}

glm::vec3 ParticleSystem::RandomDirection()
{
    // A uniform height with a uniform angle spreads directions evenly over the sphere; two uniform
    // angles would crowd the poles.
    float z = Random01() * 2.f - 1.f;
    float a = Random01() * 2.f * c_Pi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Live particles and the random state are left alone, so playing again continues the stream
// instead of repeating it.
void ParticleSystem::Play()
{
    m_Playing = true;
    m_Time = 0.f;
    m_RateCarry = 0.f;
}

void ParticleSystem::Stop(bool _Clear)
{
    m_Playing = false;
    if (_Clear)
        Clear();
}

void ParticleSystem::Emit(int _Count, const glm::mat4& _Emitter)
{
    const ParticleSettings& s = m_Settings;
    // Particles beyond the cap are dropped, not queued for later, and a negative count emits
    // nothing.
    for (int i = 0; i < _Count && int(m_Particles.size()) < s.m_MaxParticles; ++i)
    {
        // Drawn for every shape, even Circle and Cone which overwrite it, so each emission
        // advances the stream here.
        glm::vec3 direction = RandomDirection(), position(0.f);
        switch (s.m_Shape)
        {
        case EmitShape::Point:
            break;
        case EmitShape::Sphere:
            position = direction * s.m_Radius * Random01();
            break;
        case EmitShape::Hemisphere:
            direction.y = std::abs(direction.y);
            position = direction * s.m_Radius * Random01();
            break;
        case EmitShape::Circle:
        {
            float a = Random01() * 2.f * c_Pi;
            direction = {std::cos(a), 0.f, std::sin(a)};
            position = direction * s.m_Radius;
            break;
        }
        case EmitShape::Cone:
        {
            // The square root spreads start points evenly over the disc's area. Position and
            // direction share the angle a, so particles lean away from the axis on the side where
            // they start.
            float a = Random01() * 2.f * c_Pi, spread = glm::radians(s.m_ConeAngle) * std::sqrt(Random01());
            float r = s.m_Radius * std::sqrt(Random01());
            position = {r * std::cos(a), 0.f, r * std::sin(a)};
            direction = {std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
            break;
        }
        }
        Particle p;
        p.m_Velocity = direction * Range(s.m_Speed);
        p.m_Position = position;
        if (s.m_WorldSpace)
        {
            p.m_Position = glm::vec3(_Emitter * glm::vec4(position, 1.f));
            // With w = 0 the emitter's translation is left out, but its rotation and scale still
            // act on the velocity.
            p.m_Velocity = glm::vec3(_Emitter * glm::vec4(p.m_Velocity, 0.f));
        }
        p.m_StartColour = glm::mix(s.m_ColourA, s.m_ColourB, Random01());
        p.m_Colour = p.m_StartColour;
        p.m_StartSize = p.m_Size = Range(s.m_Size);
        // The floor keeps the division by m_Lifetime in Simulate finite.
        p.m_Lifetime = std::max(Range(s.m_Lifetime), 1e-3f);
        m_Particles.push_back(p);
    }
}

// The window is half-open, so a burst lying on the border of two adjoining steps fires in the
// later one only, and an empty window fires nothing.
void ParticleSystem::FireBursts(float _From, float _To, const glm::mat4& _Emitter)
{
    for (const ParticleBurst& burst : m_Settings.m_Bursts)
        if (burst.m_Time >= _From && burst.m_Time < _To)
            Emit(burst.m_Count, _Emitter);
}

void ParticleSystem::Simulate(float _DeltaTime, const glm::mat4& _Emitter)
{
    const ParticleSettings& s = m_Settings;
    // A NaN, infinite or negative step counts as no time passing.
    const float dt = std::isfinite(_DeltaTime) ? std::max(_DeltaTime, 0.f) : 0.f;
    if (m_Playing)
    {
        const float duration = std::max(s.m_Duration, 1e-3f);
        const float from = m_Time;
        m_Time += dt;
        // The window stops at the cycle's end and the wrap below opens a new one: with a duration
        // of 1, going from 0.9 by 0.3 covers [0.9, 1) and then [0, 0.2).
        FireBursts(from, std::min(m_Time, duration), _Emitter);
        // Keeps the fraction of a particle between steps: at rate 30 and a step of 0.016 the carry
        // goes 0.48, 0.96, 1.44, so the third step emits one and keeps 0.44.
        m_RateCarry += std::max(s.m_Rate, 0.f) * dt;
        int count = int(m_RateCarry);
        m_RateCarry -= float(count);
        Emit(count, _Emitter);
        if (m_Time >= duration)
        {
            if (s.m_Looping)
            {
                m_Time = std::fmod(m_Time - duration, duration);
                FireBursts(0.f, m_Time, _Emitter);
            }
            else
                m_Playing = false;
        }
    }

    const float fall = s.m_Gravity * c_GravityAcceleration * dt;
    // Clamped so that a long step or strong drag stops a particle instead of reversing it; drag 2
    // over 0.1 s keeps 0.8 of the velocity.
    const float keep = std::max(0.f, 1.f - s.m_Drag * dt);
    for (size_t i = 0; i < m_Particles.size();)
    {
        Particle& p = m_Particles[i];
        p.m_Age += dt;
        if (p.m_Age >= p.m_Lifetime)
        {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle gets its own update.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.m_Velocity.y -= fall;
        p.m_Velocity *= keep;
        p.m_Position += p.m_Velocity * dt;
        const float t = p.m_Age / p.m_Lifetime;
        p.m_Size =
            p.m_StartSize * (s.m_SizeOverLifetime ? s.m_SizeOverLifetime(t) * s.m_SizeMultiplier : 1.f);
        p.m_Colour = p.m_StartColour;
        if (s.m_FadeOut)
            p.m_Colour.a *= 1.f - t;
        ++i;
    }
}

void ParticleSystem::BuildMesh(Mesh& _Mesh) const
{
    const size_t n = m_Particles.size();
    std::vector<glm::vec3> positions, offsets;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<uint32_t> indices;
    positions.reserve(n * 4);
    offsets.reserve(n * 4);
    uvs.reserve(n * 4);
    colours.reserve(n * 4);
    indices.reserve(n * 6);
    static const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : m_Particles)
    {
        const uint32_t base = uint32_t(positions.size());
        for (const glm::vec2& c : corners)
        {
            positions.push_back(p.m_Position);
            // All four corners share the particle's centre, and the offset carries the quad's
            // extent: size 0.2 puts corner (1, 0) at (0.1, -0.1).
            offsets.emplace_back((c - 0.5f) * p.m_Size, 0.f);
            uvs.push_back(c);
            colours.push_back(p.m_Colour);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    _Mesh.SetPositions(std::move(positions));
    // The normal slot carries the corner offsets, not surface normals; from the positions alone
    // each quad has no area.
    _Mesh.SetNormals(std::move(offsets));
    _Mesh.SetUvs(std::move(uvs));
    _Mesh.SetColours(std::move(colours));
    _Mesh.SetIndices(std::move(indices));
}

} // namespace Engine
