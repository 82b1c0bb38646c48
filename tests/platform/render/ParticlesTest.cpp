/*
 * Drives particle systems with fixed time steps and checks emission, motion, lifetime and the mesh
 * built from them. Settings go in at construction, Play starts the cycle, and Simulate then emits
 * and moves particles using the emitter matrix passed to that call. Equal lower and upper ends in
 * the ranges take the chance out of a value, so exact counts and positions can be expected.
 */
#include "platform/render/Particles.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Engine
{
namespace
{
const glm::mat4 c_Here(1.f);

ParticleSettings Burst(int _Count)
{
    ParticleSettings s;
    // The burst is due at time 0, so the first step after Play already emits it.
    s.m_Bursts = {{0.f, _Count}};
    s.m_Duration = 0.5f;
    s.m_Lifetime = {0.5f, 0.5f};
    return s;
}

void Advance(ParticleSystem& _System, float _Seconds, float _Step = 0.1f, const glm::mat4& _Emitter = c_Here)
{
    // The slack absorbs rounding in the summed steps: 0.3 seconds at 0.1 must run three steps,
    // never a fourth because t came out a hair below 0.3.
    for (float t = 0.f; t < _Seconds - 1e-4f; t += _Step)
        _System.Simulate(_Step, _Emitter);
}

TEST(Particles, BurstFiresOnceAndParticlesDieAtTheirLifetime)
{
    ParticleSystem system(Burst(12));
    system.Play();
    system.Simulate(0.1f, c_Here);
    EXPECT_EQ(system.GetParticles().size(), 12u);
    // This brings the total to 0.4 seconds, inside the lifetime of 0.5; the 0.2 after it passes
    // that and ends the cycle too.
    Advance(system, 0.3f);
    EXPECT_EQ(system.GetParticles().size(), 12u);
    Advance(system, 0.2f);
    EXPECT_TRUE(system.GetParticles().empty());
    EXPECT_FALSE(system.IsPlaying()); // its one cycle is over
    EXPECT_FALSE(system.IsAlive());
}

TEST(Particles, LoopingBurstFiresEveryCycle)
{
    ParticleSettings s = Burst(5);
    s.m_Looping = true;
    s.m_Duration = 0.25f;
    s.m_Lifetime = {10.f, 10.f};
    ParticleSystem system(s);
    system.Play();
    // One second holds four cycles of 0.25, so 4 · 5 = 20 particles, and the lifetime of 10
    // seconds keeps the early ones in the count.
    Advance(system, 1.f, 0.05f);
    EXPECT_EQ(system.GetParticles().size(), 20u);
    EXPECT_TRUE(system.IsPlaying());
}

TEST(Particles, RateEmitsEvenlyAndTheCapHolds)
{
    ParticleSettings s;
    s.m_Rate = 10.f;
    s.m_Lifetime = {5.f, 5.f};
    s.m_Duration = 5.f;
    ParticleSystem system(s);
    system.Play();
    Advance(system, 1.f, 0.01f);
    EXPECT_NEAR(double(system.GetParticles().size()), 10.0, 1.0);
    // The cap is lowered while the system runs. Another second at rate 10 would bring about 20
    // particles, none of them old enough to die, so only the cap can hold the count at 12.
    system.EditSettings().m_MaxParticles = 12;
    Advance(system, 1.f, 0.01f);
    EXPECT_EQ(system.GetParticles().size(), 12u);
    system.Stop(true);
    EXPECT_FALSE(system.IsAlive());
}

TEST(Particles, GravityDragAndSizeOverLifetime)
{
    ParticleSettings s = Burst(1);
    s.m_Speed = {0.f, 0.f};
    s.m_Size = {2.f, 2.f};
    s.m_Gravity = 1.f;
    s.m_Lifetime = {1.f, 1.f};
    s.m_SizeOverLifetime = [](float _T) { return _T; };
    s.m_SizeMultiplier = 3.f;
    ParticleSystem system(s);
    system.Play();
    // Half of the one-second life has passed, so the curve gives 0.5 and the size is 2 · 0.5 · 3 =
    // 3, while gravity has built up a speed of 4.905 downwards.
    Advance(system, 0.5f);
    const Particle& p = system.GetParticles().at(0);
    EXPECT_NEAR(p.m_Velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(p.m_Position.y, 0.f);
    EXPECT_NEAR(p.m_Size, 2.f * 0.5f * 3.f, 1e-4f);
    EXPECT_NEAR(p.m_Colour.a, 0.5f, 1e-4f); // fading out over the life
}

TEST(Particles, WorldSpaceParticlesStartAtTheEmitterAndStayBehind)
{
    ParticleSettings s = Burst(3);
    s.m_Speed = {0.f, 0.f};
    s.m_Lifetime = {5.f, 5.f};
    ParticleSystem system(s);
    system.Play();
    system.Simulate(0.1f, glm::translate(glm::mat4(1.f), {5, 0, 0}));
    // The emitter moves on after the burst. Particles tied to it would now be at x = 9; with no
    // speed of their own they must stay at 5.
    system.Simulate(0.1f, glm::translate(glm::mat4(1.f), {9, 0, 0}));
    for (const Particle& p : system.GetParticles())
        EXPECT_EQ(p.m_Position, glm::vec3(5, 0, 0));
}

TEST(Particles, SameSeedSameEffect)
{
    ParticleSettings s = Burst(8);
    s.m_Shape = EmitShape::Cone;
    s.m_Radius = 0.5f;
    // Two systems share a seed and must match exactly, position by position; the third has another
    // seed, which shows that the seed is really used.
    ParticleSystem a(s, 42), b(s, 42), c(s, 43);
    for (ParticleSystem* system : {&a, &b, &c})
    {
        system->Play();
        Advance(*system, 0.2f);
    }
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(a.GetParticles()[i].m_Position, b.GetParticles()[i].m_Position);
        EXPECT_GT(a.GetParticles()[i].m_Velocity.y, 0.f); // the cone points up
    }
    EXPECT_NE(a.GetParticles()[0].m_Position, c.GetParticles()[0].m_Position);
}

TEST(Particles, MeshHasAQuadPerParticle)
{
    ParticleSystem system(Burst(4));
    system.Play();
    system.Simulate(0.1f, c_Here);
    Mesh mesh;
    system.BuildMesh(mesh);
    // Four particles make 4 · 4 vertices and 4 · 2 triangles.
    EXPECT_EQ(mesh.GetVertexCount(), 16u);
    EXPECT_EQ(mesh.GetTriangleCount(), 8u);
    EXPECT_TRUE(mesh.IsValid());
    system.Stop(true);
    // Building into a mesh that was already filled must replace its content, or the old quads
    // would go on being drawn after the particles are gone.
    system.BuildMesh(mesh);
    EXPECT_EQ(mesh.GetTriangleCount(), 0u);
}

} // namespace
} // namespace Engine
