/*
 * Launches the game on a two-level content set and checks what stands on the planet map and how it
 * animates. SetUp writes the JSON content, LaunchWithMap starts the game on it, and OpenMap
 * advances the save to a given level and then switches phases until the map shows. The tests read
 * the scene through SortedByZ, so that index i is the i-th stop along the chain. Progress lives in
 * the save and in the application's extra values, so a test that plays several rounds has to clear
 * both in between.
 */
#include "frame/FrameFixture.h"

#include "camera/MainCamera.h"
#include "meta/MetaPlanet.h"
#include "meta/MetaPlanetInfos.h"
#include "meta/MetaPlanetLink.h"
#include "meta/MetaSpaceShip.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/scene/MeshRenderer.h"

#include <algorithm>

using namespace Engine;

namespace
{
// Sorts by z because the checks compare element i with the i-th place along the chain and should
// not depend on the order in which the scene finds objects.
template <class T> std::vector<T*> SortedByZ(Scene& _Scene)
{
    std::vector<T*> all = _Scene.FindObjectsOfType<T>();
    std::sort(all.begin(), all.end(),
              [](T* _A, T* _B)
              { return _A->GetGameObject()->GetPosition().z < _B->GetGameObject()->GetPosition().z; });
    return all;
}
} // namespace

// Two levels, each with its planet; the map's labels, links and ship from small templates.
class PlanetMapTest : public FrameTest
{
protected:
    // The content is written before LaunchWithMap loads the templates by name. Both levels name
    // the same planet template, so planets are told apart by position and state. In that template
    // Alive starts hidden, so seeing it shown proves that the revival switched it on.
    void SetUp() override
    {
        FrameTest::SetUp();
        m_Content.Write("assets/Planet.json", R"({"type": "MaterialAsset", "m_Shader": "Planet"})");
        m_Content.Write("templates/Planet.json",
                        R"({"components": [{"type": "MetaPlanet", "m_PlanetRenderer": "",
            "m_InactiveColor": "#000000", "m_ActiveColor": "#ffffff", "m_ActivationDuration": 1,
            "m_Props": [{"m_InactiveProp": "Dead", "m_ActiveProp": "Alive"}]},
            {"type": "MeshFilter", "m_Mesh": "sphere"}, {"type": "MeshRenderer", "m_Materials": ["Planet"]}],
            "children": [{"name": "Dead"}, {"name": "Alive", "active": false}]})");
        m_Content.Write("templates/Label.json", R"({"components": [{"type": "MetaPlanetInfos",
            "m_PlanetNameText": "Text"}], "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
        m_Content.Write("templates/Link.json", R"({"components": [{"type": "MetaPlanetLink",
            "m_LinkRenderer": "", "m_LinkMeshRenderer": ""}, {"type": "ThickLine", "m_Thickness": 0.2},
            {"type": "MeshRenderer", "m_Materials": ["Planet"]}]})");
        m_Content.Write("templates/Ship.json",
                        R"({"components": [{"type": "MetaSpaceShip", "m_Duration": 2}]})");
        for (int i = 1; i <= 2; ++i)
            m_Content.Write("assets/Levels/L" + std::to_string(i) + ".json",
                            R"({"type": "LevelData", "m_LevelPrefab": "L", "m_MetaPlanetPrefab": "Planet"})");
    }

    void LaunchWithMap()
    {
        // The callback fills in the map settings of the GameManager that belongs to this launch,
        // so they have to be set again on every launch.
        Launch(2, 1,
               [this]
               {
                   m_Scene->CreateObject("MainCamera")->AddComponent<MainCamera>();
                   GameManager* game = GameManager::Instance();
                   game->m_MetaPlanetXOffset = 6.f;
                   game->m_MetaPlanetNameXOffset = 2.5f;
                   game->m_MetaPlanetZOffset = 9.f;
                   game->m_MetaPlanetRadius = 2.f;
                   game->m_MetaPlanetInfos = {Content::LoadTemplate("Label")};
                   game->m_MetaPlanetLink = {Content::LoadTemplate("Link")};
                   game->m_MetaSpaceShip = {Content::LoadTemplate("Ship")};
               });
        Step();
    }

    // The saved level _Played, finished: the ship takes off and the map opens.
    void OpenMap(int _Played)
    {
        LaunchWithMap();
        // A fresh save stands at level 1, so _Played = 3 advances twice and _Played = 1 not at
        // all.
        for (int level = 1; level < _Played; ++level)
            Save().GoToNextLevel();
        // The first launch ran while the save still stood at level 1; this one starts from the
        // advanced save.
        LaunchWithMap();
        Fsm().ChangePhase(GamePhase::LAUNCH);
        Fsm().ChangePhase(GamePhase::META_VIEW);
    }
};

TEST_F(PlanetMapTest, MapAfterLevelOneRevivesTheFirstPlanetAndFliesToTheSecond)
{
    OpenMap(1);
    const std::vector<MetaPlanet*> planets = SortedByZ<MetaPlanet>(*m_Scene);
    // Six planets for played level 1, and eight for level 3 in the next test: the chain reaches
    // five past the played level.
    ASSERT_EQ(planets.size(), 6u);
    for (size_t i = 0; i < planets.size(); ++i)
    {
        const glm::vec3 at = planets[i]->GetGameObject()->GetPosition();
        // Planets alternate sides and advance by m_MetaPlanetZOffset, so i = 1 stands at (6, 0,
        // 18).
        EXPECT_EQ(at, glm::vec3(i % 2 == 0 ? -6.f : 6.f, 0.f, 9.f * float(i + 1))) << i;
        EXPECT_EQ(planets[i]->IsActive(), i == 0) << i;
    }
    // Labels on the other side of the chain, counting on past the names.
    const std::vector<MetaPlanetInfos*> labels = SortedByZ<MetaPlanetInfos>(*m_Scene);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0]->GetGameObject()->GetPosition().x, 2.5f);
    EXPECT_EQ(labels[1]->GetGameObject()->GetPosition().x, -2.5f);
    EXPECT_EQ(labels[3]->GetName(), "4.A");
    EXPECT_EQ(labels[4]->GetName(), "5.B");
    const std::vector<MetaPlanetLink*> links = SortedByZ<MetaPlanetLink>(*m_Scene);
    ASSERT_EQ(links.size(), 5u);
    for (size_t k = 0; k < links.size(); ++k)
    {
        // Link k is active exactly when planet k is; an inactive one drops to alpha 0.2.
        EXPECT_EQ(links[k]->IsActiveLink(), k == 0) << k;
        EXPECT_EQ(
            links[k]->GetGameObject()->GetComponent<MeshRenderer>()->GetMaterial()->GetColour("_Color").a,
            k == 0 ? 1.f : 0.2f);
    }
    // The camera's map depth lies 1.75 spacings short of the planet at z = 9, which gives −6.75.
    EXPECT_EQ(MainCamera::Instance()->GetMetaZ(), 9.f - 1.75f * 9.f);

    // The revival animates: dead look first, the texture blend and the prop swap over a second.
    Material* surface = planets[0]->GetGameObject()->GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_LT(surface->GetFloat("_TexLerp"), 0.1f);
    // The pointer is used again after the steps below, so the prop has to be switched in place and
    // not created anew.
    GameObject* alive = planets[0]->m_Props[0].m_ActiveProp.Get();
    EXPECT_TRUE(alive->IsActiveSelf());
    ASSERT_EQ(m_Scene->FindObjectsOfType<MetaSpaceShip>().size(), 1u);
    const glm::vec3 start = m_Scene->FindObjectsOfType<MetaSpaceShip>()[0]->GetGameObject()->GetPosition();
    // It starts on the first planet's surface (its first step runs at once).
    EXPECT_NEAR(glm::distance(start, planets[0]->GetGameObject()->GetPosition()), 2.f, 0.01f);
    // Seventy steps outlast the one-second m_ActivationDuration but not the ship's two-second
    // m_Duration, so planet 0 has its final look while planet 1 still waits for the landing.
    Step(70);
    EXPECT_EQ(surface->GetFloat("_TexLerp"), 1.f);
    EXPECT_EQ(surface->GetColour("_Color"), glm::vec4(1.f));
    EXPECT_FALSE(planets[0]->m_Props[0].m_InactiveProp->IsActiveSelf());
    EXPECT_EQ(alive->GetLocalScale(), glm::vec3(1.f));
    EXPECT_FALSE(planets[1]->IsPulsing());

    // The flight lands on the second planet's camera side, which then pulses.
    Step(60);
    EXPECT_TRUE(m_Scene->FindObjectsOfType<MetaSpaceShip>().empty());
    EXPECT_TRUE(planets[1]->IsPulsing());
    EXPECT_FALSE(planets[2]->IsPulsing());
}

TEST_F(PlanetMapTest, LaterLevelsShowEarlierPlanetsRevivedAndLoopTheirTemplates)
{
    OpenMap(3); // the map flies from planet 3 to planet 4; level 4 plays level 2's planet again
    const std::vector<MetaPlanet*> planets = SortedByZ<MetaPlanet>(*m_Scene);
    ASSERT_EQ(planets.size(), 8u);
    // Planet 2, the one the map is reviving, already counts as active.
    for (size_t i = 0; i < planets.size(); ++i)
        EXPECT_EQ(planets[i]->IsActive(), i <= 2) << i;
    const std::vector<MetaPlanetLink*> links = SortedByZ<MetaPlanetLink>(*m_Scene);
    ASSERT_EQ(links.size(), 7u);
    for (size_t k = 0; k < links.size(); ++k)
        EXPECT_EQ(links[k]->IsActiveLink(), k <= 2) << k;
}

// The success screen's continue reloads the scene: the next level, looping past the last.
TEST_F(PlanetMapTest, ContinueAfterTheMapPlaysTheNextLevel)
{
    struct Case
    {
        int saved;
        bool chosen; // played with --level
        int next;
        const char* nextData;
    };
    // Each level is reached once through the save and once through --level. Level 3 lies past the
    // two existing levels and gets the data of L2, not of L1.
    for (const Case c : {Case{1, false, 2, "Levels/L2"}, Case{2, false, 3, "Levels/L2"},
                         Case{1, true, 2, "Levels/L2"}, Case{2, true, 3, "Levels/L2"}})
    {
        // The config outlives the scene, so a --level left over from one case would reach the
        // next.
        auto& given = GetAppConfig().extraValues;
        given.erase("--level");
        if (c.chosen)
            given["--level"] = uint64_t(c.saved);
        else
            OpenMap(c.saved);
        if (c.chosen)
        {
            LaunchWithMap();
            Fsm().ChangePhase(GamePhase::LAUNCH);
            Fsm().ChangePhase(GamePhase::META_VIEW);
        }
        EXPECT_EQ(GameManager::PlayedLevel(), c.saved) << c.saved << c.chosen; // still the map's level
        // --level is still set during this launch, so the chosen cases also show that continuing
        // moves on from the given level and does not replay it.
        LaunchWithMap();
        EXPECT_EQ(GameManager::PlayedLevel(), c.next) << c.saved << c.chosen;
        EXPECT_EQ(Game().GetLevelData(), Content::Load<LevelData>(c.nextData)) << c.saved << c.chosen;
        given.erase("--level");
        // OpenMap counts from a save at level 1. Without this clean-up the case {2, false} would
        // start from the progress of the case before it.
        m_Scene.reset();
        std::filesystem::remove_all(m_Data.Path() / "Save");
    }
}
