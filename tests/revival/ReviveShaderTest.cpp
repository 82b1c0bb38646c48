// The revivables' shader, drawn: dust below the cutoff line, the model's own colours above it, and
// a glow that lights them.
#include "platform/render/RenderPixelsFixture.h"

#include "platform/render/Primitives.h"

namespace Engine
{
namespace
{
using ReviveShader = RenderPixels;

TEST_F(ReviveShader, ColoursComeBackFromTheGroundUpAndGlow)
{
    const glm::vec4 green{0.2f, 0.8f, 0.3f, 1.f};
    // A 2 m tall green pillar standing on the ground (model heights -1 to 1).
    Mesh pillar = MakeBox({2.f, 2.f, 2.f}, green);
    Material material("Revive");
    material.SetFloat("_CutoffHeight", 1.f);
    m_Environment.m_Fog.m_Enabled = false;
    const glm::vec3 low{0.f, 0.3f, -1.f}, high{0.f, 1.7f, -1.f};

    Image dead = Render({Item(pillar, material, {0, 1, 0})});
    glm::vec4 deadLow = At(dead, low);
    EXPECT_LT(deadLow.g - deadLow.r, 0.05f) << "dust is not green";

    material.SetFloat("_ColorCutoff", 0.5f);
    Image half = Render({Item(pillar, material, {0, 1, 0})});
    glm::vec4 halfLow = At(half, low), halfHigh = At(half, high);
    EXPECT_GT(halfLow.g - halfLow.r, 0.2f);
    EXPECT_LT(halfHigh.g - halfHigh.r, 0.05f);

    material.SetFloat("_ColorCutoff", 1.f);
    Image revived = Render({Item(pillar, material, {0, 1, 0})});
    EXPECT_GT(At(revived, high).g - At(revived, high).r, 0.2f);

    material.SetFloat("_Glow", 0.5f);
    Image lit = Render({Item(pillar, material, {0, 1, 0})});
    EXPECT_GT(At(lit, high).g, At(revived, high).g + 0.1f);
}

} // namespace
} // namespace Engine
