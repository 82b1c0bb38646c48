// Draws small scenes with the standard shaders and checks pixels.
#include "platform/render/RenderPixelsFixture.h"

#include "platform/core/Log.h"
#include "platform/render/Particles.h"
#include "platform/render/Primitives.h"
#include "platform/render/Shader.h"

namespace Engine
{
namespace
{

// The green box fills the far pixel, so the fog colour there shows that fog replaced it, while the
// pixel at the corner, where nothing was drawn, keeps the clear colour. Fog therefore colours
// drawn surfaces and leaves the background alone.
TEST_F(RenderPixels, NearObjectKeepsItsColourAndFarObjectDisappearsInFog)
{
    Mesh box = MakeBox(glm::vec3(2.f), {1, 0, 0, 1});
    Material unlit("Unlit");
    const glm::vec3 far(0.f, 0.f, 40.f); // about 50 units away: past the fog's end
    Mesh farBox = MakeBox(glm::vec3(8.f), {0, 1, 0, 1});
    Image image = Render({Item(box, unlit, {0, 0, 0}), Item(farBox, unlit, far)});

    ExpectColour(At(image, {0, 0, 0}), {1, 0, 0, 1});
    ExpectColour(At(image, far), c_Fog);
    ExpectColour(glm::vec4(image.GetPixel(1, 1)) / 255.f, c_Clear); // nothing drawn in the corner
}

TEST_F(RenderPixels, FogGrowsLinearlyBetweenStartAndEnd)
{
    // A black box adds no colour of its own, so the pixel read below is the fog colour times the
    // fog amount and gives that amount directly.
    Mesh box = MakeBox(glm::vec3(2.f), {0, 0, 0, 1});
    Material unlit("Unlit");
    m_Environment.m_Fog.m_Start = 0.f;
    // Ending at twice the camera's distance d from the origin puts the box's centre at an amount
    // of exactly 0.5. The visible face, about one unit nearer, gets (d - 1) / 2d.
    m_Environment.m_Fog.m_End = 2.f * glm::length(m_View.m_Camera.m_Position);
    Image image = Render({Item(box, unlit, {0, 0, 0})});
    // The front face is about one unit nearer than the centre: roughly half fogged.
    glm::vec4 c = At(image, {0, 0, 0});
    // 0.47 is what (d - 1) / 2d gives for d near 16.7. The tolerance covers the slanted view of
    // the face.
    EXPECT_NEAR(c.r, c_Fog.r * 0.47f, 0.06f);
}

TEST_F(RenderPixels, ClearingsOpenTheFogOverTheGroundWithASoftEdge)
{
    // Ground far enough to be all fog, with one clearing around x = 0 and another past the count.
    Mesh ground = MakeBox({60.f, 0.2f, 20.f}, {1, 0, 0, 1});
    Material unlit("Unlit");
    m_Environment.m_Fog.m_Start = 0.f;
    // Fog that is complete after one unit makes the whole ground pure fog colour, so red can show
    // through only where a clearing opens it.
    m_Environment.m_Fog.m_End = 1.f;
    // Centre x and z, then the radius, then the width of the edge, which reaches inwards: the fade
    // runs from 2 - 1.5 = 0.5 units out to 2 units, so its middle lies 1.25 from the centre.
    m_Environment.m_Fog.m_Clearings[0] = {0.f, 10.f, 2.f, 1.5f};
    // Filled in but beyond the count of 1, so it must have no effect; the fogged pixel at x = 4,
    // its very centre, shows that the count is obeyed.
    m_Environment.m_Fog.m_Clearings[1] = {4.f, 10.f, 2.f, 1.5f};
    m_Environment.m_Fog.m_ClearingCount = 1;
    // The slab is 0.2 thick, so lowering it by 0.1 puts its top at y = 0, the height of the
    // sampled points.
    Image image = Render({Item(ground, unlit, {0, -0.1f, 10.f})});

    ExpectColour(At(image, {0, 0, 10.f}), {1, 0, 0, 1});
    ExpectColour(At(image, {4.f, 0, 10.f}), c_Fog);
    ExpectColour(At(image, {-4.f, 0, 10.f}), c_Fog);
    glm::vec4 edge = At(image, {-1.25f, 0, 10.f}); // halfway through the soft edge
    // The ground is pure red, with no green. More red than the fog and less green than the fog,
    // yet green above zero, can only be a mix of the two: neither fully open nor fully fogged.
    EXPECT_GT(edge.r, c_Fog.r + 0.05f);
    EXPECT_LT(edge.g, c_Fog.g - 0.05f);
    EXPECT_GT(edge.g, 0.05f);
}

TEST_F(RenderPixels, LitFacesDifferByLightAndEmissionAdds)
{
    Mesh box = MakeBox(glm::vec3(2.f), {0.8f, 0.8f, 0.8f, 1});
    Material lit("Lit");
    // Without fog, the differences between the faces come from the light alone.
    m_Environment.m_Fog.m_Enabled = false;
    m_Environment.m_Light.m_Direction = {0, -1, 0}; // straight down: the top is lit, the front is not
    Image dark = Render({Item(box, lit, {0, 0, 0})});
    // The camera looks from above and from negative z, so it sees both the top at y = 1 and the
    // front at z = -1. The top point is moved to z = 0.3, away from the edge.
    glm::vec4 top = At(dark, {0, 1.f, 0.3f}), front = At(dark, {0, 0, -1.f});
    EXPECT_GT(top.r, front.r + 0.2f);

    // The front face gets no direct light, so its rise in blue comes from the emission. Adding 0.5
    // must raise it by at least 0.4, which leaves room for rounding.
    lit.SetColour("_EmissionColor", {0, 0, 0.5f, 1});
    Image glowing = Render({Item(box, lit, {0, 0, 0})});
    EXPECT_GT(At(glowing, {0, 0, -1.f}).b, front.b + 0.4f);
}

TEST_F(RenderPixels, BackFacesAreCulled)
{
    // A disc faces up: seen from above it shows, seen from below it does not.
    Mesh disc = MakeDisc(glm::vec3(4.f), 24, {1, 1, 0, 1});
    Material unlit("Unlit");
    ExpectColour(At(Render({Item(disc, unlit, {0, 0, 0})}), {0, 0, 0}), {1, 1, 0, 1});
    // Going below the ground plane shows the disc's underside. The rotation must be set again as
    // well: without it the camera would no longer aim at the origin, and an empty pixel would
    // prove nothing about culling.
    m_View.m_Camera.m_Position = {0.f, -6.f, -10.f};
    m_View.m_Camera.m_Rotation = LookRotation(-m_View.m_Camera.m_Position);
    ExpectColour(At(Render({Item(disc, unlit, {0, 0, 0})}), {0, 0, 0}), c_Clear);
}

TEST_F(RenderPixels, TransparentBlendsOverOpaqueWhateverTheListOrder)
{
    Mesh back = MakeBox(glm::vec3(3.f), {1, 0, 0, 1});
    Mesh front = MakeBox(glm::vec3(1.f), {1, 1, 1, 1});
    Material unlit("Unlit");
    Material glass("Transparent");
    glass.SetColour("_Color", {0, 0, 1, 0.5f});
    // The glass is listed first but must be drawn after the box behind it. Both of its sides show,
    // so the red behind is covered twice by half-opaque blue.
    const glm::vec3 glassPos = glm::vec3(0, 0, 0) + glm::normalize(m_View.m_Camera.m_Position) * 3.f;
    Image image = Render({Item(front, glass, glassPos), Item(back, unlit, {0, 0, 0})});
    // Red starts at 1 and is halved by each of the two glass sides: 1, 0.5, 0.25. Blue grows from
    // 0 to 0.5 to 0.75. Drawn in list order, the glass would not have the red beneath it to blend
    // with.
    ExpectColour(At(image, glassPos), {0.25f, 0, 0.75f, 1}, 0.03f);
}

TEST_F(RenderPixels, CullingMaskHidesLayers)
{
    Mesh box = MakeBox(glm::vec3(2.f), {1, 0, 0, 1});
    Material unlit("Unlit");
    // Every bit but that of layer 5 is set, and the box is put on layer 5. On another layer it
    // would cover the sampled pixel.
    m_View.m_CullingMask = ~(1u << 5);
    ExpectColour(At(Render({Item(box, unlit, {0, 0, 0}, 5)}), {0, 0, 0}), c_Clear);
}

// The first render puts the red mesh on the GPU; the edit then changes only the copy in memory.
// The mesh object stays the same, so the renderer has to notice the change itself.
TEST_F(RenderPixels, GeneratedMeshEditedInPlaceIsUploadedAgain)
{
    Mesh mesh = MakeBox(glm::vec3(2.f), {1, 0, 0, 1});
    Material unlit("Unlit");
    ExpectColour(At(Render({Item(mesh, unlit, {0, 0, 0})}), {0, 0, 0}), {1, 0, 0, 1});
    for (glm::vec4& c : mesh.EditColours())
        c = {0, 1, 0, 1};
    Image image = Render({Item(mesh, unlit, {0, 0, 0})});
    ExpectColour(At(image, {0, 0, 0}), {0, 1, 0, 1});
    // One upload in the second frame: with none the old red would still be drawn, and more would
    // be repeated work.
    EXPECT_EQ(m_Renderer->GetFrameStats().m_Uploads, 1);
}

TEST_F(RenderPixels, BlendShapeMovesVertices)
{
    Mesh mesh = MakeBox(glm::vec3(1.f), {1, 0, 0, 1});
    // One offset for each vertex of the box, so the shape moves it as a whole without changing its
    // form.
    std::vector<glm::vec3> up(mesh.GetVertexCount(), glm::vec3(0, 3.f, 0));
    int shape = mesh.AddBlendShape("Lift", up);
    Material unlit("Unlit");
    // At weight 0 the unit box reaches only y = 0.5, so the pixel at y = 3 is empty. Weight 1 adds
    // the full offset and puts the box's centre there.
    ExpectColour(At(Render({Item(mesh, unlit, {0, 0, 0})}), {0, 3.f, 0}), c_Clear);
    mesh.SetBlendShapeWeight(shape, 1.f);
    ExpectColour(At(Render({Item(mesh, unlit, {0, 0, 0})}), {0, 3.f, 0}), {1, 0, 0, 1});
}

TEST_F(RenderPixels, CameraDrawsIntoRenderTargetThatAMaterialSamples)
{
    // First pass: a yellow screen into the target. Second: a quad textured with it.
    auto target = Texture::CreateRenderTarget(16, 16);
    // A copy of the view, so the other target and clear colour do not reach the main pass.
    RenderView offscreen = m_View;
    offscreen.m_Target = target;
    offscreen.m_ClearColour = {1, 1, 0, 1};
    Mesh box = MakeBox(glm::vec3(3.f), {1, 1, 1, 1});
    Material textured("Unlit");
    textured.SetTexture("_MainTex", target);

    // Both passes belong to one frame, and the target must be drawn before the pass that samples
    // it. The first has no items: its clear colour alone fills the texture with yellow.
    m_Renderer->BeginFrame(m_Window->GetDrawableSize());
    m_Renderer->Draw(offscreen, {}, m_Environment);
    std::vector<DrawItem> items{Item(box, textured, {0, 0, 0})};
    m_Renderer->Draw(m_View, items, m_Environment);
    m_Renderer->EndFrame();
    Image image = m_Window->ReadPixels();
    ExpectColour(At(image, {0, 0, 0}), {1, 1, 0, 1});
}

TEST_F(RenderPixels, ContentShadersReadTexturesArraysAndInts)
{
    // Like the planet map's blend of two textures and the ground's bubble arrays.
    ShaderDesc shader;
    shader.m_Name = "Test/Arrays";
    // The matrices, the position attribute and the output colour are used without being declared
    // here, so a registered shader relies on the library to declare them and must keep to these
    // names.
    shader.m_Vertex = "void main() { gl_Position = u_ViewProj * u_Model * vec4(a_Position, 1.0); }";
    shader.m_Fragment = R"(
        uniform sampler2D _InactiveTex;
        uniform sampler2D _ActiveTex;
        uniform float _TexLerp;
        uniform int _BubbleCount;
        uniform float _BubbleRad[10];
        uniform vec4 _BubblePos[10];
        void main()
        {
            vec4 tex = mix(texture(_InactiveTex, vec2(0.5)), texture(_ActiveTex, vec2(0.5)), _TexLerp);
            o_Colour = vec4(tex.r, _BubbleRad[1] / 4.0 + _BubblePos[2].z / 4.0, float(_BubbleCount) / 4.0, 1.0);
        })";
    ShaderLibrary::Register(shader);
    Material material("Test/Arrays");
    material.SetTexture("_InactiveTex", std::make_shared<Texture>(Image(2, 2, {0, 0, 0, 255})));
    material.SetTexture("_ActiveTex", std::make_shared<Texture>(Image(2, 2, {255, 0, 0, 255})));
    material.SetFloat("_TexLerp", 0.5f);
    material.SetInt("_BubbleCount", 3);
    // Only two radii, and below three positions, for arrays declared with ten elements: a material
    // may set fewer than the shader has room for.
    const float radii[] = {0.f, 1.f};
    material.SetFloatArray("_BubbleRad", radii);
    const glm::vec4 positions[] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 2.f, 0}};
    material.SetVectorArray("_BubblePos", positions);
    Mesh box = MakeBox(glm::vec3(2.f), glm::vec4(1.f));
    // Red is halfway from 0 to 1, so 0.5. Green is 1 / 4 + 2 / 4 = 0.75, from the second radius
    // and the third position. Blue is 3 / 4 = 0.75. A wrong element or a value left unset changes
    // a channel.
    ExpectColour(At(Render({Item(box, material, {0, 0, 0})}), {0, 0, 0}), {0.5f, 0.75f, 0.75f, 1});
}

TEST_F(RenderPixels, ParticlesShowAsSoftDots)
{
    ParticleSettings settings;
    // Equal ends make each range a fixed value, so chance cannot move the particle, resize it or
    // change its colour. It stays at the origin, where the soft dot is at its fullest.
    settings.m_Speed = {0.f, 0.f};
    settings.m_Size = {3.f, 3.f};
    settings.m_ColourA = settings.m_ColourB = {0, 1, 0, 1};
    settings.m_FadeOut = false;
    ParticleSystem particles(settings);
    particles.Emit(1, glm::mat4(1.f));
    Mesh mesh;
    particles.BuildMesh(mesh);
    Material material("Particle");
    m_Environment.m_Fog.m_Enabled = false;
    Image image = Render({Item(mesh, material, {0, 0, 0})});
    ExpectColour(At(image, {0, 0, 0}), {0, 1, 0, 1});
}

TEST_F(RenderPixels, BrokenShaderIsReportedOnceAndDrawsNothing)
{
    ShaderDesc broken;
    broken.m_Name = "Test/Broken";
    broken.m_Vertex = "void main() { gl_Position = vec4(0.0); }";
    // The undeclared name makes the fragment shader fail to compile; the vertex shader beside it
    // is valid.
    broken.m_Fragment = "void main() { o_Colour = undefined_thing; }";
    ShaderLibrary::Register(broken);
    Mesh box = MakeBox(glm::vec3(2.f), {1, 0, 0, 1});
    Material material("Test/Broken");
    // The capture must begin before the first render, when the error is logged. The second render
    // then shows that the same shader is not reported again.
    Log::Capture log;
    Image first = Render({Item(box, material, {0, 0, 0})});
    Render({Item(box, material, {0, 0, 0})});
    ExpectColour(At(first, {0, 0, 0}), c_Clear);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test/Broken"));
}

TEST_F(RenderPixels, ScreenshotIsWrittenAsPng)
{
    Mesh box = MakeBox(glm::vec3(2.f), {1, 0, 0, 1});
    Material unlit("Unlit");
    // An empty frame goes first. The screenshot is taken before EndFrame, so red in the file shows
    // that it holds the frame being drawn and not this earlier one.
    Render({});
    m_Renderer->BeginFrame(m_Window->GetDrawableSize());
    std::vector<DrawItem> items{Item(box, unlit, {0, 0, 0})};
    m_Renderer->Draw(m_View, items, m_Environment);
    const std::string path = ::testing::TempDir() + "render_screenshot.png";
    ASSERT_TRUE(m_Window->SaveScreenshot(path));
    std::optional<Image> back = LoadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Width, m_Window->GetDrawableSize().x);
    ExpectColour(At(*back, {0, 0, 0}), {1, 0, 0, 1});
}

} // namespace
} // namespace Engine
