// A headless scene with a screen of a chosen size, and helpers to build UI trees and to touch them
// the way the main loop does (Input, then UI::ProcessInput, then the frame).
#pragma once

#include "SceneFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

class UiTest : public SceneTest
{
protected:
    void SetUp() override
    {
        Engine::Input::ReleaseAll();
        Engine::Input::BeginFrame();
        SetScreen({1080.f, 1920.f});
    }
    void TearDown() override
    {
        Engine::Input::ReleaseAll();
        Engine::Input::BeginFrame();
        Engine::UI::ProcessInput();
    }

    static void SetScreen(glm::vec2 _Size) { Engine::Input::SetScreenSize(_Size); }

    Engine::UI::Canvas* MakeCanvas(const std::string& _Name = "Canvas", int _SortOrder = 0)
    {
        auto* canvas = Create(_Name)->AddComponent<Engine::UI::Canvas>();
        canvas->SetSortOrder(_SortOrder);
        return canvas;
    }

    // An element pinned or stretched inside _Parent's rectangle.
    template <class... Components>
    Engine::GameObject* MakeElement(const std::string& _Name, Engine::GameObject* _Parent,
                                    glm::vec2 _AnchorMin, glm::vec2 _AnchorMax, glm::vec2 _Pivot,
                                    glm::vec2 _Position, glm::vec2 _Size)
    {
        Engine::GameObject* object = Create(_Name, _Parent);
        auto* rect = object->AddComponent<Engine::UI::UIRect>();
        rect->SetAnchors(_AnchorMin, _AnchorMax);
        rect->SetPivot(_Pivot);
        rect->SetAnchoredPosition(_Position);
        rect->SetSizeDelta(_Size);
        (object->AddComponent<Components>(), ...);
        return object;
    }

    // A centred element of a given size at an offset from the parent's centre.
    template <class... Components>
    Engine::GameObject* MakeBox(const std::string& _Name, Engine::GameObject* _Parent, glm::vec2 _Position,
                                glm::vec2 _Size)
    {
        return MakeElement<Components...>(_Name, _Parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, _Position,
                                          _Size);
    }

    // Pointer positions are Input's: pixels from the bottom left, y up.
    void Press(glm::vec2 _At)
    {
        Engine::Input::BeginFrame();
        Engine::Input::PointerPressed(_At);
        Frame();
    }
    void Move(glm::vec2 _At)
    {
        Engine::Input::BeginFrame();
        Engine::Input::PointerMoved(_At);
        Frame();
    }
    void Release(glm::vec2 _At)
    {
        Engine::Input::BeginFrame();
        Engine::Input::PointerReleased(_At);
        Frame();
    }
    void Frame()
    {
        Engine::UI::ProcessInput();
        Step();
    }
};
