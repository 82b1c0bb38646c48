// The scene components (camera, mesh holder and renderer, particle emitter, render settings) and
// the scene renderer, headless: what a frame hands to the renderer.
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/content/Content.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleEmitter.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/SceneRenderer.h"

namespace Engine
{
namespace
{
// Gives the tests a scene with one camera above and behind the origin, looking at it, and a
// renderer without a GPU. Boxes near the origin are in view, so what is missing from a frame was
// left out for the reason under test.
class SceneRender : public SceneTest
{
protected:
    SceneRender()
    {
        m_CameraObject = Create("Camera");
        m_CameraObject->SetPosition({0, 10, -10});
        m_CameraObject->SetRotation(LookRotation(-m_CameraObject->GetPosition()));
        m_Camera = m_CameraObject->AddComponent<Camera>();
    }

    // The default argument is evaluated at each call, so boxes get separate materials unless a
    // test passes one in. The mesh is whatever m_Box holds at that moment, so a test that replaces
    // it must do so first.
    MeshRenderer* AddBox(const std::string& _Name, const glm::vec3& _Position,
                         std::shared_ptr<Material> _Material = std::make_shared<Material>("Lit"))
    {
        GameObject* object = Create(_Name);
        object->SetPosition(_Position);
        object->AddComponent<MeshFilter>()->SetMesh(m_Box);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(0, std::move(_Material));
        return renderer;
    }

    // The items drawn by the last Render, in draw order.
    std::vector<DrawItem> Drawn()
    {
        m_Renderer.BeginFrame({540, 960});
        m_SceneRenderer.Render(m_Scene, m_Renderer, {540, 960});
        m_Renderer.EndFrame();
        std::vector<DrawItem> drawn;
        // The renderer reports indices into the list the scene renderer gave it, so they are
        // turned back into items here. The copies still point to materials and meshes owned
        // elsewhere.
        for (uint32_t i : m_Renderer.GetLastDrawOrder())
            drawn.push_back(m_SceneRenderer.GetItems()[i]);
        return drawn;
    }

    // Shared and const: a test that needs another shape copies the mesh, changes the copy and puts
    // a new pointer here.
    std::shared_ptr<const Mesh> m_Box = std::make_shared<Mesh>(MakeBox(glm::vec3(1.f), glm::vec4(1.f)));
    GameObject* m_CameraObject;
    Camera* m_Camera;
    Renderer m_Renderer;
    SceneRenderer m_SceneRenderer;
};

TEST_F(SceneRender, DrawsActiveRenderersOfTheCameraLayers)
{
    MeshRenderer* ground = AddBox("Ground", {0, 0, 0});
    MeshRenderer* disc = AddBox("Disc", {0, 0, 1});
    MeshRenderer* hidden = AddBox("Hidden", {0, 0, 2});
    MeshRenderer* off = AddBox("Off", {0, 0, 3});
    disc->GetGameObject()->SetLayer(Layers::Get("Circle"));
    hidden->GetGameObject()->SetActive(false);
    off->SetEnabled(false);
    // Three boxes drop out, each for a different reason: the disc by its layer, one by its
    // inactive object, one by its disabled component. Only the ground is left.
    m_Camera->m_CullingMask = ~Layers::Mask("Circle");

    std::vector<DrawItem> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].m_Material, ground->GetSharedMaterial().get());
    EXPECT_EQ(drawn[0].m_World, ground->GetGameObject()->GetLocalToWorld());

    // With every layer allowed, the disc joins the ground. The inactive object and the disabled
    // renderer still stay out, because the mask has no say over them.
    m_Camera->m_CullingMask = ~0u;
    EXPECT_EQ(Drawn().size(), 2u);
    m_Scene.Destroy(ground->GetGameObject());
    // The step lets the destruction take effect before the next frame is drawn. Only the disc
    // remains, and the ground pointer must not be used any more.
    Step();
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(SceneRender, OwnMaterialCopyLeavesTheSharedOneToTheOthers)
{
    auto shared = std::make_shared<Material>("Lit");
    MeshRenderer* a = AddBox("A", {0, 0, 0}, shared);
    MeshRenderer* b = AddBox("B", {0, 0, 1}, shared);
    // GetMaterial gives this renderer a copy of its own, so the red colour reaches neither the
    // shared material nor box B. GetSharedMaterial makes no such copy.
    a->GetMaterial()->SetColour("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColour("_Color"), glm::vec4(1.f));
    EXPECT_EQ(b->GetSharedMaterial(), shared);
    std::vector<DrawItem> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0].m_Material, drawn[1].m_Material);
}

TEST_F(SceneRender, BlendShapeWeightsBelongToEachRenderer)
{
    Mesh shaped = *m_Box;
    int shape =
        shaped.AddBlendShape("Grow", std::vector<glm::vec3>(shaped.GetVertexCount(), glm::vec3(0, 1, 0)));
    // The renderers below pick up the new mesh only because it is set before AddBox is called.
    m_Box = std::make_shared<Mesh>(shaped);
    MeshRenderer* a = AddBox("A", {0, 0, 0});
    MeshRenderer* b = AddBox("B", {0, 0, 1});
    a->SetBlendShapeWeight(shape, 0.5f);
    EXPECT_FLOAT_EQ(a->GetBlendShapeWeight(shape), 0.5f);
    EXPECT_FLOAT_EQ(b->GetBlendShapeWeight(shape), 0.f);
    // The weight lives in the renderer. Were it written into the shared mesh, B would change along
    // with A.
    EXPECT_FLOAT_EQ(m_Box->GetBlendShapeWeight(shape), 0.f);
}

TEST_F(SceneRender, SlotsDrawTheirSubMeshesAndExtraSlotsTheLastOne)
{
    Mesh twoParts = *m_Box;
    // A copy of the indices, so the iterators below do not depend on the mesh that is being
    // changed.
    std::vector<uint32_t> all = twoParts.GetIndices();
    // A box has 12 triangles, or 36 indices, so cutting at 18 gives two parts of six triangles.
    // The cut must fall on a multiple of three to keep triangles whole.
    twoParts.SetSubMeshes({{all.begin(), all.begin() + 18}, {all.begin() + 18, all.end()}});
    m_Box = std::make_shared<Mesh>(twoParts);
    MeshRenderer* r = AddBox("Worker", {0, 0, 0});
    // Four slots for two sub-meshes: slots 0 and 1 draw their own, slot 2 draws the last one
    // again, and the null slot draws nothing.
    r->SetSharedMaterials(
        {std::make_shared<Material>(), std::make_shared<Material>(), std::make_shared<Material>(), nullptr});
    std::vector<DrawItem> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    std::vector<int> subMeshes;
    for (const DrawItem& item : drawn)
        subMeshes.push_back(item.m_SubMesh);
    // The draw order need not follow the slots, so only the set of sub-meshes is compared.
    std::sort(subMeshes.begin(), subMeshes.end());
    EXPECT_EQ(subMeshes, (std::vector<int>{0, 1, 1}));
}

TEST_F(SceneRender, DisabledCameraDrawsOnlyWhenAsked)
{
    AddBox("Box", {0, 0, 0});
    GameObject* top = Create("CircleCamera");
    top->SetPosition({0, 20, 0});
    // Turned 90 degrees about x to look straight down from its place at y = 20, with the box below
    // it.
    top->SetRotation(EulerDegrees({90, 0, 0}));
    Camera* circles = top->AddComponent<Camera>();
    circles->SetTarget(Texture::CreateRenderTarget(64, 64));
    circles->SetEnabled(false);
    // With the main camera off as well, any draw call counted below comes from the circle camera.
    m_Camera->SetEnabled(false);

    Drawn();
    EXPECT_EQ(m_Renderer.GetFrameStats().m_DrawCalls, 0);
    // The request holds for a single frame: the next one draws the box once, and the one after it
    // draws nothing again.
    circles->RenderOnce();
    Drawn();
    EXPECT_EQ(m_Renderer.GetFrameStats().m_DrawCalls, 1);
    Drawn();
    EXPECT_EQ(m_Renderer.GetFrameStats().m_DrawCalls, 0);
    // Both cameras are disabled, so there is no main one, and callers must expect null.
    EXPECT_EQ(Camera::GetMain(), nullptr);
    m_Camera->SetEnabled(true);
    EXPECT_EQ(Camera::GetMain(), m_Camera);
}

TEST_F(SceneRender, CameraConvertsWithTheScreenSize)
{
    // The camera learns the screen size from the size given to Render, so a frame has to be drawn
    // before points are converted.
    Drawn();
    EXPECT_EQ(Camera::GetScreenSize(), glm::ivec2(540, 960));
    // The camera looks straight at the origin, which therefore lands in the middle of the screen:
    // 540 / 2 = 270 and 960 / 2 = 480. The ray through that pixel must lead back towards the
    // origin.
    glm::vec3 screen = m_Camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(screen.x, 270.f, 1e-3f);
    EXPECT_NEAR(screen.y, 480.f, 1e-3f);
    Ray ray = m_Camera->ScreenPointToRay({270.f, 480.f});
    EXPECT_NEAR(glm::dot(ray.m_Direction, glm::normalize(-m_CameraObject->GetPosition())), 1.f, 1e-5f);
}

TEST_F(SceneRender, RenderSettingsGiveTheFog)
{
    // A scene without the settings component gets the default fog.
    EXPECT_EQ(RenderSettings::GetEnvironment(m_Scene).m_Fog.m_End, FogSettings{}.m_End);
    RenderSettings* settings = Create("Settings")->AddComponent<RenderSettings>();
    settings->m_FogStart = 5.f;
    settings->m_FogEnd = 9.f;
    // The component can be found as soon as it is added, without a step in between.
    EXPECT_EQ(RenderSettings::Get(), settings);
    RenderEnvironment environment = RenderSettings::GetEnvironment(m_Scene);
    EXPECT_EQ(environment.m_Fog.m_Start, 5.f);
    EXPECT_EQ(environment.m_Fog.m_End, 9.f);
    EXPECT_EQ(environment.m_Fog.m_ClearingCount, 0);

    // Clearings past the shader's room are left out.
    for (int i = 0; i <= FogSettings::c_MaxClearings; ++i)
        settings->m_FogClearings.push_back({float(i), 0.f, 1.f, 0.5f});
    environment = RenderSettings::GetEnvironment(m_Scene);
    EXPECT_EQ(environment.m_Fog.m_ClearingCount, FogSettings::c_MaxClearings);
    EXPECT_EQ(environment.m_Fog.m_Clearings.back(),
              settings->m_FogClearings[FogSettings::c_MaxClearings - 1]);
}

TEST_F(SceneRender, ParticleEmitterPlaysWithGameTimeAndIsDrawn)
{
    GameObject* effect = Create("Sparkles");
    ParticleEmitter* emitter = effect->AddComponent<ParticleEmitter>();
    // Six particles at time zero, set before the first step so that the burst is there when the
    // emitter starts to play.
    emitter->EditSettings().m_Bursts = {{0.f, 6}};
    emitter->EditSettings().m_Lifetime = {0.5f, 0.5f};
    Step();
    EXPECT_EQ(emitter->GetSystem().GetParticles().size(), 6u);
    std::vector<DrawItem> drawn = Drawn();
    // All six particles are drawn as one item, with one mesh and one material.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].m_Material->GetShader(), "Particle");
    // These steps outlast the fixed lifetime of half a second. With no particles left and no burst
    // to come, the emitter is finished and hands over nothing to draw.
    Step(60);
    EXPECT_FALSE(emitter->IsAlive());
    EXPECT_TRUE(Drawn().empty());
}

// Adds a temporary content folder with one material and one model. The content root is global, so
// TearDown resets it; otherwise later tests would go on looking in this folder.
class SceneContent : public SceneRender
{
protected:
    void SetUp() override
    {
        Content::SetRoot(m_Dir.Path());
        m_Dir.Write("assets/Materials/Moss.json",
                    R"({"type": "MaterialAsset", "m_Shader": "Lit", "m_Colour": "#4fa05a",
                        "m_Floats": [{"m_Name": "_ColorCutoff", "m_Value": 0.25}]})");
        // The "Flat" shape repeats the parts of the model with the same segments and rings. That
        // gives it the same vertices in the same order, so each one has a place to move to.
        m_Dir.Write("templates/Rock.json", R"({
            "name": "Rock",
            "components": [
                {"type": "MeshFilter", "m_Mesh": "sphere", "m_Size": [2, 1, 2], "m_Segments": 6, "m_Rings": 4,
                 "m_Parts": [{"m_Mesh": "cone", "m_Position": [0, 1, 0], "m_SubMesh": 1}],
                 "m_Shapes": [{"m_Name": "Flat", "m_Parts": [
                     {"m_Mesh": "sphere", "m_Size": [2, 0.2, 2], "m_Segments": 6, "m_Rings": 4},
                     {"m_Mesh": "cone", "m_Position": [0, 0.2, 0], "m_SubMesh": 1}]}]},
                {"type": "MeshRenderer", "m_Materials": ["Materials/Moss", "Materials/Moss"]}]
        })");
    }
    void TearDown() override { Content::Reset(); }
    TempDir m_Dir;
};

TEST_F(SceneContent, ModelsAndMaterialsComeFromContent)
{
    GameObject* rock = Instantiate({Content::LoadTemplate("Rock")}, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    GameObject* twin =
        Instantiate({Content::LoadTemplate("Rock")}, glm::vec3(3.f, 0, 0), glm::quat(1, 0, 0, 0));
    MeshRenderer* renderer = rock->GetComponent<MeshRenderer>();
    const Mesh* mesh = renderer->GetDrawnMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, twin->GetComponent<MeshRenderer>()->GetDrawnMesh()); // identical models share a mesh
    EXPECT_EQ(mesh->GetSubMeshes().size(), 2u);
    EXPECT_EQ(mesh->GetBlendShapeCount(), 1);
    // The cone's centre is at y = 1 and its tip half a unit higher. In the flat shape the centre
    // is at 0.2, which gives the 0.7 expected further down.
    EXPECT_NEAR(mesh->GetBounds().m_Max.y, 1.5f, 1e-4f); // the cone's tip
    const Material& moss = *renderer->GetSharedMaterial(0);
    EXPECT_EQ(&moss, Content::Load<MaterialAsset>("Materials/Moss")->GetMaterial().get());
    // The middle pair of the hex colour #4fa05a is green: a0 is 160, or about 0.627 of 255.
    EXPECT_NEAR(moss.GetColour("_Color").g, 0xa0 / 255.f, 1e-6f);
    EXPECT_EQ(moss.GetFloat("_ColorCutoff"), 0.25f);

    renderer->SetBlendShapeWeight(0, 1.f);
    EXPECT_NEAR(renderer->GetDrawnMesh()->GetBounds().m_Max.y, 0.7f, 1e-4f);
    // Once its weight is set, the rock draws a mesh of its own, and its twin keeps the undeformed
    // shared one.
    EXPECT_NE(renderer->GetDrawnMesh(), twin->GetComponent<MeshRenderer>()->GetDrawnMesh());
}

TEST_F(SceneContent, BadModelsAndMaterialsStopLoadingWithWhereAndWhat)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* message;
    };
    // The second case gives a box a blend shape made from a sphere, whose vertices do not match
    // the box's, and the message must name the shape. The third names a material that exists but
    // asks for an unknown shader.
    const Case cases[] = {
        {"templates/BadKind.json", R"({"components": [{"type": "MeshFilter", "m_Mesh": "pyramid"}]})",
         "unknown primitive 'pyramid'"},
        {"templates/BadShape.json",
         R"({"components": [{"type": "MeshFilter", "m_Mesh": "box",
             "m_Shapes": [{"m_Name": "Open", "m_Parts": [{"m_Mesh": "sphere"}]}]}]})",
         "blend shape 'Open'"},
        {"templates/BadShader.json",
         R"({"components": [{"type": "MeshRenderer", "m_Materials": ["Materials/Glow"]}]})",
         "unknown shader 'Glow'"},
    };
    // Written before the loop because the last case refers to it: the fault is in the material,
    // yet it must stop the template that uses it.
    m_Dir.Write("assets/Materials/Glow.json", R"({"type": "MaterialAsset", "m_Shader": "Glow"})");
    for (const Case& c : cases)
    {
        m_Dir.Write(c.file, c.text);
        std::string name = std::filesystem::path(c.file).stem().string();
        try
        {
            // Loading and instantiating share the try block, so the error may come from either
            // step.
            Instantiate({Content::LoadTemplate(name)});
            ADD_FAILURE() << name << " loaded";
        }
        catch (const ContentError& _Error)
        {
            EXPECT_NE(std::string(_Error.what()).find(c.message), std::string::npos) << _Error.what();
        }
    }
}

} // namespace
} // namespace Engine
