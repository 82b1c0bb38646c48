// A headless scene with the circle registry, and revivables whose looks are recording
// transformations: each look says how often it was played (and whether at once) or stopped.
#pragma once

#include "SceneFixture.h"

#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/render/scene/MaterialAsset.h"
#include "revival/Revivable.h"

#include <string>
#include <vector>

struct RecordingLook : Transformation
{
    std::vector<std::string> m_Calls; // "play", "play at once", "stop"
    void Play(bool _Immediate) override
    {
        m_Calls.push_back(IsImmediate(_Immediate) ? "play at once" : "play");
    }
    void Stop() override { m_Calls.push_back("stop"); }
};

class RevivalTest : public SceneTest
{
protected:
    CircleManager* m_Circles = nullptr;
    Engine::MaterialAsset m_DiscMaterial, m_WallMaterial;

    void SetUp() override
    {
        m_Circles = Create("CircleManager")->AddComponent<CircleManager>();
        m_Circles->m_Look.m_CircleMaterial = &m_DiscMaterial;
        m_Circles->m_Look.m_BorderMaterial = &m_WallMaterial;
    }

    Circle* AddCircle(glm::vec3 _At, float _Radius, bool _Player = false)
    {
        Engine::GameObject* o = Create(_Player ? "Player" : "Bubble");
        o->SetPosition(_At);
        auto* c = o->AddComponent<Circle>();
        c->Init(_Player, false);
        c->SetRadius(_Radius);
        return c;
    }

    // A revivable of kind T at _At with recording looks; _Setup sets its authored fields before it
    // wakes.
    template <class T> T* AddRevivable(glm::vec3 _At, const std::function<void(T&)>& _Setup = {})
    {
        m_Scene.BeginBatch();
        Engine::GameObject* o = Create("Object");
        o->SetPosition(_At);
        auto* revivable = o->AddComponent<T>();
        revivable->m_ReviveTransfosContainer = Create("Revived", o);
        revivable->m_DeadTransfosContainer = Create("Dead", o);
        revivable->m_ReviveTransfosContainer->template AddComponent<RecordingLook>();
        revivable->m_DeadTransfosContainer->template AddComponent<RecordingLook>();
        if (_Setup)
            _Setup(*revivable);
        m_Scene.EndBatch();
        return revivable;
    }
    static std::vector<std::string>& LookCalls(Engine::Ref<Engine::GameObject> _Container)
    {
        return _Container->GetComponent<RecordingLook>()->m_Calls;
    }
};

// Records every onRevived of a revivable.
struct RevivedLog
{
    std::vector<std::pair<bool, bool>> m_Events;
    Engine::Subscription m_Subscription;
    explicit RevivedLog(Revivable& _Revivable)
        : m_Subscription(_Revivable.onRevived.Subscribe([this](bool _Revive, bool _Immediate)
                                                        { m_Events.emplace_back(_Revive, _Immediate); }))
    {
    }
};
