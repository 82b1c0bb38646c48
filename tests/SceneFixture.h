// A headless scene for tests: build a few objects, step frames, read what happened.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

class SceneTest : public ::testing::Test
{
protected:
    Engine::Scene m_Scene;

    Engine::GameObject* Create(const std::string& _Name, Engine::GameObject* _Parent = nullptr)
    {
        return m_Scene.CreateObject(_Name, _Parent);
    }
    void Step(int _Frames = 1, float _Delta = 1.f / 60.f)
    {
        for (int i = 0; i < _Frames; ++i)
            m_Scene.RunFrame(_Delta);
    }
};
