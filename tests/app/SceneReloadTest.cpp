/*
 * Takes one Scene through a load, half a second of frames, a phase change and a second load.
 * References held from before the reload then show what became of each manager: the game manager
 * has been destroyed and replaced, while the advert manager is still the same object and the only
 * one of its type.
 */
#include "TempDir.h"

#include "bonus/AdManager.h"
#include "frame/FSMManager.h"
#include "game/GameManager.h"
#include "platform/app/AppConfig.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "player/Player.h"
#include "services/NotificationsManager.h"

#include <gtest/gtest.h>

using namespace Engine;

// The real scene "Game" loaded, played a little and loaded again from scratch, as the continue
// button of the success screen does.
TEST(SceneReloadTest, TheGameSceneLoadsAgainWithFreshManagersAndOneAdvertManager)
{
    TempDir data;
    GetAppConfig().dataFolder = data.Path();
    Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
    {
        // The inner block ends the scene's life before Content::Reset() drops the root it was
        // loaded from.
        Scene scene;
        scene.SetSceneLoader(Content::LoadSceneFile);
        scene.LoadScene("Game");
        for (int i = 0; i < 30; ++i)
            scene.RunFrame(1.f / 60.f);
        Ref<GameManager> first(GameManager::Instance());
        Ref<AdManager> ads(AdManager::Instance());
        ASSERT_TRUE(first);
        ASSERT_TRUE(ads);
        // Leaves the menu, so that a phase carried over the reload would fail the MAIN_MENU check
        // below.
        FSMManager::Instance()->ChangePhase(GamePhase::START_TRANSITION);
        for (int i = 0; i < 30; ++i)
            scene.RunFrame(1.f / 60.f);

        scene.LoadScene("Game");
        for (int i = 0; i < 30; ++i)
            scene.RunFrame(1.f / 60.f);
        // The Ref turns false once its object is destroyed.
        EXPECT_FALSE(first);
        EXPECT_TRUE(GameManager::Instance());
        EXPECT_EQ(AdManager::Instance(), ads.Get()) << "the advert manager survives the reload, once";
        EXPECT_EQ(scene.FindObjectsOfType<AdManager>().size(), 1u);
        EXPECT_EQ(scene.FindObjectsOfType<NotificationsManager>().size(), 1u);
        EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::MAIN_MENU);
        EXPECT_EQ(scene.FindObjectsOfType<Player>().size(), 1u);
    }
    Content::Reset();
}
