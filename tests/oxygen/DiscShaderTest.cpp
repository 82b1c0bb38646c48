// The oxygen discs' shader, drawn: a cyan rim on the ground whatever the height of the disc.
#include "platform/render/RenderPixelsFixture.h"

#include "platform/render/Primitives.h"

namespace Engine
{
namespace
{
using DiscShader = RenderPixels;

TEST_F(DiscShader, DrawsACyanRimOnTheGround)
{
    // The disc object sits below the ground, as the oxygen discs do; the shader lays it on it.
    Mesh disc = MakeDisc(glm::vec3(10.f), 64, {1, 1, 1, 1});
    Mesh ground = MakeBox({40.f, 0.2f, 40.f}, {0.3f, 0.3f, 0.3f, 1});
    Material groundMaterial("Unlit");
    Material discMaterial("Disc");
    discMaterial.SetVector("_Center", {0, 0, 0, 0});
    discMaterial.SetFloat("_Radius", 4.f);
    discMaterial.SetFloat("_Thickness", 1.f);
    m_Environment.m_Fog.m_Enabled = false;
    Image image =
        Render({Item(disc, discMaterial, {0, -1.f, 0}), Item(ground, groundMaterial, {0, -0.1f, 0})});

    glm::vec4 rim = At(image, {0, 0, -4.f}), centre = At(image, {0, 0, 0}),
              outside = At(image, {0, 0, -5.5f});
    EXPECT_GT(rim.b, 0.7f);
    EXPECT_GT(rim.g, 0.6f);
    EXPECT_LT(rim.r, 0.5f);
    EXPECT_LT(centre.b, 0.45f); // only a faint fill inside
    EXPECT_GT(centre.b, 0.3f + 0.01f);
    ExpectColour(outside, {0.3f, 0.3f, 0.3f, 1}, 0.02f);
}

} // namespace
} // namespace Engine
