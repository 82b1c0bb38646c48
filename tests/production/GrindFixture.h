// A headless scene for resource nodes: the economy's content plus a node template (four steps of five
// hits throwing 2, 3, 4 and 5 stone pieces, each step with a model and recording looks), stone pieces
// with a pick-up trigger, and a stand-in astronaut the node measures its regrowth distance to.
#pragma once

#include "economy/EconomyFixture.h"
#include "revival/RevivalFixture.h"

#include "camera/CameraLinks.h"
#include "production/GrindCurrency.h"
#include "revival/Revivable.h"

constexpr int c_NodeSteps = 4;
constexpr int c_NodeStepHits = 5;

// Writes the node template (templates/Nodes/Rock) and stone pieces that can be picked up.
void WriteGrindContent(const TempDir& _Content);

struct FakeAstronaut : Engine::Component, ICameraSubject
{
    Engine::GameObject* GetFollowedObject() const override { return GetGameObject(); }
    void SetBlocked(bool) override {}
};

class GrindTest : public EconomyTest
{
protected:
    static constexpr float c_Dt = 1.f / 60.f;
    static constexpr int c_Steps = c_NodeSteps;

    GrindCurrency* m_Node = nullptr;
    Revivable* m_Revivable = nullptr;
    Engine::GameObject* m_Astronaut = nullptr;

    void SetUp() override;

    // The node at the origin, the astronaut at _AstronautAt; _Revived revives the node at once.
    void LaunchNode(bool _Revived = true, glm::vec3 _AstronautAt = {10.f, 0.f, 0.f});
    void StepFor(float _Seconds) { Step(int(_Seconds / c_Dt + 0.5f), c_Dt); }

    // Counted hits with _GrindCount until the step changes; true when that hit reported it.
    int HitsToNextStep(int _GrindCount);
    GrindCurrency::GrindStep& StepAt(int _Index) { return m_Node->m_Steps[size_t(_Index)]; }
    static std::vector<std::string>& Looks(const Engine::Ref<Engine::GameObject>& _Container)
    {
        return _Container->GetComponent<RecordingLook>()->m_Calls;
    }
    // The live stone pieces lying in the world (not the node's own objects).
    std::vector<Currency*> Pieces() const;
};
