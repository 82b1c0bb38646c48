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
    Material groundMaterial("Ground");
    groundMaterial.SetColour("_Color", {1, 1, 1, 1});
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
    EXPECT_LT(centre.b, outside.b + 0.15f); // only a faint fill inside
    EXPECT_GT(centre.b, outside.b + 0.01f);
    EXPECT_NEAR(outside.b, outside.r, 0.02f); // the grey ground, untouched
}

TEST_F(DiscShader, LiesOverTheGroundsPlatesAndUnderWhatStandsOnTheGround)
{
    // A plate of the ground standing above the disc's height once hid the disc, which then showed
    // only in the cracks between plates.
    Mesh disc = MakeDisc(glm::vec3(10.f), 64, {1, 1, 1, 1});
    Mesh ground = MakeBox({40.f, 0.2f, 40.f}, {0.3f, 0.3f, 0.3f, 1});
    Mesh plate = MakeBox({3.f, 0.3f, 3.f}, {0.3f, 0.3f, 0.3f, 1});
    Mesh rock = MakeBox({1.f, 1.f, 1.f}, {0.9f, 0.2f, 0.2f, 1});
    // The dust beneath the plates draws after them (they hide most of it), still under the disc.
    Material baseMaterial("GroundBase"), groundMaterial("Ground"), rockMaterial("Unlit"),
        discMaterial("Disc");
    discMaterial.SetVector("_Center", {0, 0, 0, 0});
    discMaterial.SetFloat("_Radius", 4.f);
    discMaterial.SetFloat("_Thickness", 1.f);
    m_Environment.m_Fog.m_Enabled = false;
    Image image =
        Render({Item(disc, discMaterial, {0, -1.f, 0}), Item(ground, baseMaterial, {0, -0.1f, 0}),
                Item(plate, groundMaterial, {0, 0.05f, -4.f}), Item(rock, rockMaterial, {2.f, 0.5f, 0})});

    glm::vec4 rimOnPlate = At(image, {0, 0.2f, -4.f}), fillOnPlate = At(image, {0, 0.2f, -3.f}),
              fillInCrack = At(image, {0, 0, -2.f}), rockTop = At(image, {2.f, 1.f, 0}),
              plateOutside = At(image, {0, 0.2f, -5.3f});
    EXPECT_GT(rimOnPlate.b, plateOutside.b + 0.3f);
    EXPECT_NEAR(fillOnPlate.b, fillInCrack.b, 0.02f); // the same faint fill on plates and between them
    EXPECT_GT(fillOnPlate.b, plateOutside.b + 0.01f);
    ExpectColour(rockTop, {0.9f, 0.2f, 0.2f, 1}, 0.02f);
}

} // namespace
} // namespace Engine
