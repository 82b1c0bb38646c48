/*
 * Runs a particle system on an object and turns its particles into a mesh to draw. Reflect writes
 * the authored values straight into the system's settings, Awake rebuilds the system from them
 * with a seed, and Update then simulates and refills the mesh each frame. Enabled emitters are
 * kept in a list, and GetDrawMatrix tells where the mesh belongs.
 */
#include "platform/render/scene/ParticleEmitter.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/MaterialAsset.h"

#include <algorithm>

namespace Engine
{

REGISTER_COMPONENT(ParticleEmitter);

namespace
{
std::vector<ParticleEmitter*>& Enabled()
{
    static std::vector<ParticleEmitter*> emitters;
    return emitters;
}

// Made on first use and shared by emitters that have no material of their own, so a change to it
// shows in all of them.
const std::shared_ptr<Material>& DefaultMaterial()
{
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Particle");
    return material;
}
} // namespace

const char* ToString(EmitShape _Shape)
{
    switch (_Shape)
    {
    case EmitShape::Point:
        return "Point";
    case EmitShape::Sphere:
        return "Sphere";
    case EmitShape::Hemisphere:
        return "Hemisphere";
    case EmitShape::Circle:
        return "Circle";
    case EmitShape::Cone:
        return "Cone";
    }
    return "?";
}

const std::vector<ParticleEmitter*>& ParticleEmitter::GetEnabled()
{
    return Enabled();
}

void ParticleEmitter::Reflect(Reflector& _R)
{
    ParticleSettings& s = m_System.EditSettings();
    _R.Field("m_PlayOnAwake", m_PlayOnAwake);
    _R.Field("m_Duration", s.m_Duration);
    _R.Field("m_Looping", s.m_Looping);
    _R.Field("m_Lifetime", s.m_Lifetime);
    _R.Field("m_Speed", s.m_Speed);
    _R.Field("m_Size", s.m_Size);
    _R.Field("m_ColourA", s.m_ColourA);
    _R.Field("m_ColourB", s.m_ColourB);
    _R.Field("m_Gravity", s.m_Gravity);
    _R.Field("m_Drag", s.m_Drag);
    _R.Field("m_Rate", s.m_Rate);
    _R.Field("m_Shape", s.m_Shape);
    _R.Field("m_Radius", s.m_Radius);
    _R.Field("m_ConeAngle", s.m_ConeAngle);
    _R.Field("m_MaxParticles", s.m_MaxParticles);
    _R.Field("m_SizeMultiplier", s.m_SizeMultiplier);
    _R.Field("m_FadeOut", s.m_FadeOut);
    _R.Field("m_WorldSpace", s.m_WorldSpace);
    std::vector<glm::vec2> bursts; // [seconds into the cycle, count]
    _R.Field("m_Bursts", bursts);
    // The count is cut to a whole number: [0.5, 12.9] adds a burst of 12 particles half a second
    // into the cycle. Bursts are appended to those already in the settings.
    for (const glm::vec2& b : bursts)
        s.m_Bursts.push_back({b.x, int(b.y)});
    AnimationCurve curve;
    _R.Field("m_SizeOverLifetime", curve);
    // Needs m_SizeMultiplier, so that field must be read before this. A curve without keys leaves
    // the size function unset here.
    if (!curve.Keys().empty())
        SetSizeOverLifetime(std::move(curve), s.m_SizeMultiplier);
    const MaterialAsset* material = nullptr;
    _R.Field("m_Material", material);
    if (material)
        m_Material.SetShared(0, material->GetMaterial());
}

// The system is replaced while its settings are carried over, so this must come before Play;
// particles emitted earlier would be lost.
void ParticleEmitter::Awake()
{
    // Seeded from the game's generator, so a run with a fixed seed looks the same every time.
    m_System = ParticleSystem(m_System.GetSettings(), uint32_t(Random::NextBits()));
    m_Mesh.SetName(GetGameObject()->GetName() + " particles");
    if (!m_Material.GetShared(0))
        m_Material.SetShared(0, DefaultMaterial());
    if (m_PlayOnAwake)
        m_System.Play();
}

void ParticleEmitter::OnEnable()
{
    Enabled().push_back(this);
}

void ParticleEmitter::OnDisable()
{
    std::erase(Enabled(), this);
}

void ParticleEmitter::Emit(int _Count)
{
    m_System.Emit(_Count, GetGameObject()->GetLocalToWorld());
}

void ParticleEmitter::SetSizeOverLifetime(AnimationCurve _Curve, float _Multiplier)
{
    m_SizeCurve = std::move(_Curve);
    ParticleSettings& s = m_System.EditSettings();
    s.m_SizeMultiplier = _Multiplier;
    // Captures this, not the curve, so the component must stay at the same address for as long as
    // the settings hold the function.
    s.m_SizeOverLifetime = [this](float _T) { return m_SizeCurve.Evaluate(_T); };
}

void ParticleEmitter::Update()
{
    // Once the last particle is gone the mesh still has its vertices, so one more pass runs to
    // rebuild it without them; after that an idle emitter costs nothing more here.
    if (!m_System.IsAlive() && m_Mesh.GetVertexCount() == 0)
        return;
    m_System.Simulate(GetScene().GetClock().delta, GetGameObject()->GetLocalToWorld());
    m_System.BuildMesh(m_Mesh);
}

glm::mat4 ParticleEmitter::GetDrawMatrix() const
{
    // Particles in world space already have world positions; the object's matrix would move them a
    // second time.
    return m_System.GetSettings().m_WorldSpace ? glm::mat4(1.f) : GetGameObject()->GetLocalToWorld();
}

} // namespace Engine
