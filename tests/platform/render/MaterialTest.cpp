/*
 * Checks per-renderer material copies, material parameters and the registry of shaders through
 * their public calls. A slot list starts out with shared materials and makes a copy only when a
 * slot's own material is asked for. A material answers reads from the parameters set on it, then
 * from the defaults of the shader it names, then from a fixed fallback. The registry is static, so
 * a shader registered by one test stays known to those that run after it in the same process.
 */
#include "platform/core/Log.h"
#include "platform/render/MaterialSlots.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine
{
namespace
{
TEST(MaterialSlots, OwnCopyChangesOnlyThisRenderer)
{
    auto shared = std::make_shared<Material>("Lit");
    shared->SetColour("_Color", {1, 0, 0, 1});
    MaterialSlots first({shared}), second({shared});

    // The first request copies the shared material into slot 0 of this list alone. The second list
    // still holds the original pointer, so recolouring through one renderer can't reach the other.
    Material* own = first.GetOwn(0);
    ASSERT_TRUE(own);
    own->SetColour("_Color", {0, 1, 0, 1});
    EXPECT_EQ(shared->GetColour("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(second.GetShared(0), shared);
    EXPECT_EQ(first.GetShared(0).get(), own); // the renderer now draws its copy
    EXPECT_EQ(first.GetOwn(0), own);          // and keeps the same one
    // The copy takes over the shader name but gets an id of its own, so whatever is keyed by id
    // can tell the two apart.
    EXPECT_NE(own->GetId(), shared->GetId());
    EXPECT_EQ(own->GetShader(), "Lit");
}

TEST(MaterialSlots, PuttingAMaterialInASlotDropsTheCopy)
{
    auto normal = std::make_shared<Material>("Lit");
    auto golden = std::make_shared<Material>("Lit");
    MaterialSlots slots({normal, normal});
    // Both slots start from the same material, yet only slot 1 gets a copy, so the list read back
    // below is normal, then the copy.
    Material* own = slots.GetOwn(1);

    // Reading the list and writing it back keeps the copy where it was.
    std::vector<std::shared_ptr<Material>> list = slots.GetSharedList();
    list[0] = golden;
    // Slot 1 is handed the pointer it already holds, which must not count as a new material. If
    // each written slot were treated as replaced, HasOwn(1) would turn false and the next GetOwn
    // would copy the copy.
    slots.SetSharedList(list);
    EXPECT_EQ(slots.GetShared(0), golden);
    EXPECT_TRUE(slots.HasOwn(1));
    EXPECT_EQ(slots.GetOwn(1), own);

    // This pointer differs from the one in the slot, so the copy goes, although it was made from
    // this same material. The local list still holds a reference to the old copy.
    slots.SetShared(1, normal);
    EXPECT_FALSE(slots.HasOwn(1));
    EXPECT_NE(slots.GetOwn(1), normal.get()); // a fresh copy again
}

TEST(MaterialSlots, EmptyAndUnknownSlotsGiveNull)
{
    MaterialSlots slots;
    EXPECT_EQ(slots.GetOwn(0), nullptr);
    EXPECT_EQ(slots.GetShared(-1), nullptr);
    // Writing past the end grows the list: setting slot 2 of an empty one gives three slots, with
    // 0 and 1 left null. A null slot has nothing to copy, so GetOwn returns null for it.
    slots.SetShared(2, std::make_shared<Material>());
    EXPECT_EQ(slots.GetCount(), 3);
    EXPECT_EQ(slots.GetOwn(1), nullptr);
}

TEST(Material, ReadsFallBackToTheShaderDefaults)
{
    Material lit("Lit");
    EXPECT_EQ(lit.GetColour("_EmissionColor"), glm::vec4(0.f));
    // The read above returned the default without storing it, so HasParam still tells a value that
    // was set from an inherited one.
    EXPECT_FALSE(lit.HasParam("_EmissionColor"));
    lit.SetColour("_EmissionColor", {0, 0, 1, 1});
    EXPECT_EQ(lit.GetColour("_EmissionColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Material("Lit").GetColour("_Color"), glm::vec4(1.f));
    EXPECT_EQ(Material("Lit").GetFloat("_Nothing"), 0.f);
    // White for _Color must not depend on the shader being found, or a misspelt shader name would
    // turn the material black.
    EXPECT_EQ(Material("NoSuchShader").GetColour("_Color"), glm::vec4(1.f));
}

TEST(Material, EveryKindOfParameterRoundTrips)
{
    Material m("Lit");
    const uint64_t before = m.GetVersion();
    m.SetInt("_BubbleCount", 3);
    m.SetVector("_Center", {1, 2, 3, 0});
    const float radii[] = {1.f, 2.f};
    m.SetFloatArray("_BubbleRad", radii);
    const glm::vec4 positions[] = {{1, 0, 2, 0}, {3, 0, 4, 0}};
    m.SetVectorArray("_BubblePos", positions);
    auto texture = std::make_shared<Texture>(Image(2, 2));
    m.SetTexture("_ActiveTex", texture);

    EXPECT_GT(m.GetVersion(), before);
    EXPECT_EQ(m.GetInt("_BubbleCount"), 3);
    EXPECT_EQ(m.GetVector("_Center"), glm::vec4(1, 2, 3, 0));
    EXPECT_EQ(m.GetFloatArray("_BubbleRad"), (std::vector<float>{1.f, 2.f}));
    EXPECT_EQ(m.GetVectorArray("_BubblePos"), (std::vector<glm::vec4>{positions[0], positions[1]}));
    EXPECT_EQ(m.GetTexture("_ActiveTex"), texture);
    // This lookup goes by parameter id instead of by name, and the stored type is what tells an
    // array from a single vector.
    const MaterialParam* p = m.FindParam(ShaderParamId("_BubblePos"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->m_Type, ParamType::VectorArray);
}

TEST(Material, ValuesThatAreNotNumbersAreRefused)
{
    Material m("Lit");
    m.SetName("Suit");
    m.SetFloat("_Cutoff", 0.5f);
    Log::Capture log;
    m.SetFloat("_Cutoff", NAN);
    // One infinite component refuses the whole colour, so the read below gives the default white
    // and not a half-written value.
    m.SetColour("_Color", {1, INFINITY, 0, 1});
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.GetColour("_Color"), glm::vec4(1.f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Suit': parameter '_Cutoff'"));
}

// The shader is looked up once, so a shader renamed, copied over or registered late must still be found.
TEST(Material, ItsShaderFollowsTheNameAndShadersRegisteredLater)
{
    Material m("Test/Late");
    // A failed lookup must not be remembered for good: once the name is registered, this same
    // material has to find the shader and its _Glow default of 2.
    EXPECT_EQ(m.GetShaderDesc(), nullptr);
    ShaderDesc late;
    late.m_Name = "Test/Late";
    late.m_Defaults = {DefaultParam("_Glow", ParamType::Float, glm::vec4(2.f))};
    ShaderLibrary::Register(late);
    EXPECT_EQ(m.GetShaderDesc(), ShaderLibrary::Find("Test/Late"));
    EXPECT_EQ(m.GetFloat("_Glow"), 2.f);

    m.SetShader("Transparent");
    EXPECT_EQ(m.GetShaderDesc(), ShaderLibrary::Find("Transparent"));
    // Assignment has to replace the shader already looked up along with the name, or the material
    // would go on reporting Transparent.
    m = Material("Lit");
    EXPECT_EQ(m.GetShaderDesc(), ShaderLibrary::Find("Lit"));
}

TEST(ShaderLibrary, StandardShadersAreThereAndContentCanAddItsOwn)
{
    for (const char* name : {"Lit", "Unlit", "Transparent", "Particle"})
        EXPECT_TRUE(ShaderLibrary::Find(name)) << name;
    EXPECT_TRUE(ShaderLibrary::Find("Transparent")->IsBlended());
    EXPECT_FALSE(ShaderLibrary::Find("Lit")->IsBlended());

    const uint64_t version = ShaderLibrary::GetVersion();
    ShaderDesc ground;
    ground.m_Name = "Test/Ground";
    ground.m_Defaults = {DefaultParam("_BubbleCount", ParamType::Int, glm::vec4(0.f))};
    ShaderLibrary::Register(ground);
    EXPECT_GT(ShaderLibrary::GetVersion(), version);
    const ShaderDesc* found = ShaderLibrary::Find("Test/Ground");
    ASSERT_TRUE(found);
    ground.m_Queue = 1000;
    // Registering a known name overwrites the entry where it lies, so pointers from earlier Find
    // calls stay valid and see the new queue.
    ShaderLibrary::Register(ground);
    EXPECT_EQ(ShaderLibrary::Find("Test/Ground"), found); // replaced in place
    EXPECT_EQ(found->m_Queue, 1000);
}

} // namespace
} // namespace Engine
