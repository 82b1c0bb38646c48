// A headless scene with the frame managers over a temporary data folder, a screen canvas named "UI"
// and the screens of the game's own content placed on it; buttons are touched the way the main loop
// does (Input, then UI::ProcessInput, then the frame).
#pragma once

#include "TempDir.h"

#include "frame/FSMManager.h"
#include "frame/SaveManager.h"
#include "platform/app/AppConfig.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "services/HapticManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

class ScreensTest : public ::testing::Test
{
protected:
    static constexpr float c_Frame = 1.f / 60.f;

    TempDir m_Data;
    std::optional<Engine::Scene> m_Scene;
    Engine::GameObject* m_Canvas = nullptr;

    void SetUp() override
    {
        Engine::GetAppConfig().dataFolder = m_Data.Path();
        Engine::Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
        Engine::UI::Sprites::LoadContentSets();
        Engine::Input::ReleaseAll();
        Engine::Input::BeginFrame();
        Engine::Input::SetScreenSize({1080.f, 1920.f});
    }
    void TearDown() override
    {
        m_Scene.reset();
        Engine::Input::ReleaseAll();
        Engine::Input::BeginFrame();
        Engine::UI::ProcessInput();
        Engine::Content::Reset();
    }

    // A fresh scene (as after a reload or a new launch): save, phase and haptic managers, the canvas,
    // then whatever _Screens adds (AddScreen), all awoken together.
    void Launch(const std::function<void()>& _Screens = {})
    {
        m_Scene.reset();
        m_Scene.emplace();
        m_Scene->BeginBatch();
        m_Scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
        m_Scene->CreateObject("FSMManager")->AddComponent<FSMManager>();
        m_Scene->CreateObject("HapticManager")->AddComponent<HapticManager>();
        m_Canvas = m_Scene->CreateObject("UI");
        m_Canvas->AddComponent<Engine::UI::Canvas>();
        if (_Screens)
            _Screens();
        m_Scene->EndBatch();
    }

    // An instance of content/templates/UI/<_Name>.json on the canvas.
    Engine::GameObject* AddScreen(const std::string& _Name)
    {
        return Engine::Instantiate({Engine::Content::LoadTemplate("UI/" + _Name)}, m_Canvas);
    }

    void Step(int _Frames = 1, float _Delta = c_Frame)
    {
        for (int i = 0; i < _Frames; ++i)
        {
            Engine::Input::BeginFrame();
            Frame(_Delta);
        }
    }
    // One frame with the input fed since the last Input::BeginFrame().
    void Frame(float _Delta = c_Frame)
    {
        Engine::UI::ProcessInput();
        m_Scene->RunFrame(_Delta);
    }

    // The first object of that name anywhere in the scene; "Card/Title" finds Title inside it.
    Engine::GameObject* Find(const std::string& _Path) const
    {
        size_t slash = _Path.find('/');
        const std::string name = _Path.substr(0, slash);
        std::function<Engine::GameObject*(Engine::GameObject*)> search = [&](Engine::GameObject* _Object)
        {
            if (_Object->GetName() == name)
                return _Object;
            for (Engine::GameObject* child : _Object->GetChildren())
                if (Engine::GameObject* found = search(child))
                    return found;
            return static_cast<Engine::GameObject*>(nullptr);
        };
        for (Engine::GameObject* root : m_Scene->GetRootObjects())
            if (Engine::GameObject* found = search(root))
                return slash == std::string::npos ? found : found->FindChild(_Path.substr(slash + 1));
        return nullptr;
    }

    // A tap in the middle of the named element: pressed in one frame, released in the next.
    void Tap(const std::string& _Name)
    {
        Engine::GameObject* object = Find(_Name);
        ASSERT_NE(object, nullptr) << _Name;
        auto corners = object->GetComponent<Engine::UI::UIRect>()->GetWorldCorners();
        glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        Engine::Input::BeginFrame();
        Engine::Input::PointerPressed(centre);
        Frame();
        Engine::Input::BeginFrame();
        Engine::Input::PointerReleased(centre);
        Frame();
    }
};
