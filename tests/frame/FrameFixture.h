// A headless scene with the frame managers over a temporary data folder and a tiny content folder.
#pragma once

#include "SceneFixture.h"
#include "TempDir.h"

#include "frame/FSMManager.h"
#include "frame/SaveManager.h"
#include "game/GameManager.h"
#include "platform/app/AppConfig.h"
#include "platform/content/Content.h"

#include <functional>
#include <memory>
#include <optional>

// Both folders last for the whole test while Launch may replace the scene many times, so a second
// Launch reads back what the run before it stored on disk.
class FrameTest : public ::testing::Test
{
protected:
    TempDir m_Data;
    TempDir m_Content;
    std::optional<Engine::Scene> m_Scene;

    void SetUp() override
    {
        Engine::GetAppConfig().dataFolder = m_Data.Path();
        m_Content.Write("templates/L.json", R"({"components": [{"type": "Level"}]})");
        // Ten level files exist whatever a launch asks for, and the icon "P" plus the number lets
        // a test tell which level was picked.
        for (int i = 1; i <= 10; ++i)
            m_Content.Write("assets/Levels/L" + std::to_string(i) + ".json",
                            R"({"type": "LevelData", "m_LevelPrefab": "L", "m_PlanetIcon": "P)" +
                                std::to_string(i) + "\"}");
        Engine::Content::SetRoot(m_Content.Path());
    }
    void TearDown() override
    {
        // The scene goes before the content is reset, because its game manager holds loaded level
        // data.
        m_Scene.reset();
        Engine::Content::Reset();
    }

    // A fresh scene (as after a reload or a new launch) with the save, phase and game managers.
    void Launch(int _Levels = 2, int _LoopIndex = 0, std::function<void()> _Extra = {})
    {
        m_Scene.reset();
        m_Scene.emplace();
        // The batch stays open until the fields are filled in and _Extra has run, so whatever
        // _Extra adds belongs to the same launch.
        m_Scene->BeginBatch();
        m_Scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
        m_Scene->CreateObject("FSMManager")->AddComponent<FSMManager>();
        auto* game = m_Scene->CreateObject("GameManager")->AddComponent<GameManager>();
        for (int i = 1; i <= _Levels; ++i)
            game->m_Levels.push_back(Engine::Content::Load<LevelData>("Levels/L" + std::to_string(i)));
        game->m_LoopIndex = _LoopIndex;
        game->m_FakePlanetNames = {"A", "B", "C"};
        game->m_RateDelay = 5.f;
        if (_Extra)
            _Extra();
        m_Scene->EndBatch();
    }

    void Step(int _Frames = 1, float _Delta = 1.f / 60.f)
    {
        for (int i = 0; i < _Frames; ++i)
            m_Scene->RunFrame(_Delta);
    }
    // These dereference Instance() without a check, so call them after Launch; a reference kept
    // from before the next Launch dangles.
    SaveManager& Save() { return *SaveManager::Instance(); }
    GameManager& Game() { return *GameManager::Instance(); }
    FSMManager& Fsm() { return *FSMManager::Instance(); }
};
