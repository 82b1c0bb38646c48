// What the oxygen area does to the picture: the scene fog cleared over it and over the fog-clear
// zones, the zones' discs, and the circle camera that draws only when asked.
#include "revival/RevivalFixture.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "oxygen/CircleCamera.h"
#include "oxygen/FogClearZone.h"
#include "oxygen/LevelSky.h"
#include "platform/content/Content.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/SceneRenderer.h"

using namespace Engine;

namespace
{
class OxygenLook : public RevivalTest
{
protected:
    RenderSettings* m_Settings = nullptr;

    void SetUp() override
    {
        RevivalTest::SetUp();
        m_Settings = Create("RenderSettings")->AddComponent<RenderSettings>();
        m_Circles->m_Look.m_BorderThickness = 0.2f;
        m_Circles->m_Look.m_FogOffset = 3.f;
        m_Circles->m_Look.m_FogBorderThickness = 2.5f;
    }
    void TearDown() override { Content::Reset(); }
    FogClearZone* AddZone()
    {
        GameObject* o = Create("FogClearZone");
        GameObject* disc = Create("Disc", o);
        disc->AddComponent<MeshFilter>()->SetMesh(
            std::make_shared<Mesh>(MakeDisc({1, 0, 1}, 16, glm::vec4(1))));
        MeshRenderer* renderer = disc->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(0, std::make_shared<Material>("Disc"));
        FogClearZone* zone = o->AddComponent<FogClearZone>();
        zone->m_Renderer = renderer;
        return zone;
    }
};

TEST_F(OxygenLook, FogClearsOverTheCirclesThePlayerAndTheZonesWhileTheyLive)
{
    AddCircle({4, 0, -2}, 5.f);
    Circle* player = AddCircle({1, 0, 1}, 1.2f, true);
    FogClearZone* zone = AddZone();
    zone->Init({-20, 0, 7}, 6.f, 2.f);
    Step();

    // A circle clears as far as its fog disc reaches, softened over the fog disc's thickness.
    const std::vector<glm::vec4> expected{
        {4, -2, 5.f + 0.1f + 3.f, 2.5f}, {1, 1, 1.2f, 0.6f}, {-20, 7, 6.f, 2.f}};
    ASSERT_EQ(m_Settings->m_FogClearings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(m_Settings->m_FogClearings[i][k], expected[i][k], 1e-5f) << i << ", " << k;

    // The clearings follow: a player bubble that shrinks, a zone that goes.
    player->SetRadius(0.7f);
    m_Scene.Destroy(zone->GetGameObject());
    Step(2);
    ASSERT_EQ(m_Settings->m_FogClearings.size(), 2u);
    EXPECT_FLOAT_EQ(m_Settings->m_FogClearings[1].z, 0.7f);

    m_Circles->Clear(); // the planet is left: only the astronaut's pocket stays
    Step();
    EXPECT_EQ(m_Settings->m_FogClearings.size(), 1u);
}

TEST_F(OxygenLook, FogClearZoneCentresItsDiscAndScalesItToTheDiameter)
{
    FogClearZone* zone = AddZone();
    zone->Init({3, 0, -4}, 6.f, 2.f);
    MeshRenderer* renderer = zone->m_Renderer.Get();
    Material* material = renderer->GetMaterial(0);
    EXPECT_EQ(material->GetVector("_Center"), glm::vec4(3, 0, -4, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_Radius"), 6.f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Thickness"), 2.f);
    EXPECT_EQ(renderer->GetGameObject()->GetLocalScale(), glm::vec3(12.f, 1.f, 12.f));
    EXPECT_EQ(FogClearZone::GetAll().size(), 1u);
    zone->Init({3, 0, -4}, 4.f, 2.f); // initialised again: still one zone
    EXPECT_EQ(FogClearZone::GetAll().size(), 1u);
    EXPECT_FLOAT_EQ(zone->GetClearing().z, 4.f);
}

TEST_F(OxygenLook, TheUniqueMetalPieceClearsTheFogAroundItUntilItGoes)
{
    Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
    Currency* metal = Currency::Create(Content::Load<CurrencyData>("Currencies/Metal"), {12, 0.5f, -3});
    ASSERT_NE(metal, nullptr);
    Step();
    ASSERT_EQ(m_Settings->m_FogClearings.size(), 1u);
    const glm::vec4 clearing = m_Settings->m_FogClearings[0];
    EXPECT_EQ(glm::vec2(clearing), glm::vec2(12, -3));
    EXPECT_GT(clearing.z, clearing.w);
    EXPECT_GT(clearing.w, 0.f);

    m_Scene.Destroy(metal->GetGameObject());
    Step(2);
    EXPECT_TRUE(m_Settings->m_FogClearings.empty());
}

class CircleCameraTest : public OxygenLook
{
protected:
    // The items the renderer was handed by one scene render.
    int DrawnItems()
    {
        m_Renderer.BeginFrame({540, 960});
        m_SceneRenderer.Render(m_Scene, m_Renderer, {540, 960});
        m_Renderer.EndFrame();
        return m_Renderer.GetFrameStats().m_Items;
    }
    Renderer m_Renderer;
    SceneRenderer m_SceneRenderer;
};

TEST_F(CircleCameraTest, DrawsOnceAfterTheFrameThatMadeItDirty)
{
    GameObject* o = Create("CircleCamera");
    m_Scene.BeginBatch();
    Camera* camera = o->AddComponent<Camera>();
    CircleCamera* circles = o->AddComponent<CircleCamera>();
    circles->m_Camera = camera;
    m_Scene.EndBatch();
    AddCircle({0, 0, 0}, 4.f); // a disc to draw once the registry has rebuilt
    EXPECT_FALSE(camera->IsEnabled());

    Step(); // the registry rebuilds the area and marks the camera dirty; it draws after the updates
    EXPECT_FALSE(circles->IsDirty());
    EXPECT_GT(DrawnItems(), 0);
    EXPECT_EQ(DrawnItems(), 0);
    Step(); // nothing changed
    EXPECT_EQ(DrawnItems(), 0);

    circles->SetDirty();
    EXPECT_EQ(DrawnItems(), 0); // not before the frame's updates have run
    Step();
    EXPECT_GT(DrawnItems(), 0);
    EXPECT_FALSE(camera->IsEnabled());
}

TEST_F(OxygenLook, APlanetsSkyTintsTheFogAndTheSkyWhileItsLevelLives)
{
    Camera* camera = Create("Camera")->AddComponent<Camera>();
    const glm::vec4 fog = m_Settings->m_FogColour, clear = camera->m_ClearColour;
    const glm::vec4 desert{0.9f, 0.8f, 0.65f, 1.f};
    m_Scene.BeginBatch();
    GameObject* level = Create("Level");
    level->AddComponent<LevelSky>()->m_Colour = desert;
    m_Scene.EndBatch();
    Step();
    EXPECT_EQ(m_Settings->m_FogColour, desert);
    EXPECT_EQ(camera->m_ClearColour, desert);

    m_Scene.Destroy(level); // the planet map follows with the colours it had
    Step();
    EXPECT_EQ(m_Settings->m_FogColour, fog);
    EXPECT_EQ(camera->m_ClearColour, clear);
}
} // namespace
