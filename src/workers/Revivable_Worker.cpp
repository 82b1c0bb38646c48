/*
 * Runs a worker as a state machine: each frame Update does the current state's step, and
 * ChangeState does what entering a state needs, such as its animation, its timer or a request for
 * a new path. Revive takes the worker out of NEED_HELP, at once or through the Rescue sequence;
 * after that it loops between the node and the house, with Collect creating the piece and Deliver
 * handing it over. Walking and waiting only write m_TargetDir, and Turn applies it at the end of
 * the frame. m_Time is shared: it holds the last call for help in NEED_HELP and the start of the
 * harvest in COLLECT.
 */
#include "workers/Revivable_Worker.h"

#include "camera/MainCamera.h"
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "oxygen/Circle.h"
#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/scene/MeshRenderer.h"
#include "production/GrindCurrency.h"
#include "production/ProductionSpeed.h"
#include "production/Tool.h"
#include "production/ToolData.h"
#include "production/ToolManager.h"
#include "workers/Revivable_WorkerHouse.h"
#include "workers/WorkerSuit.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(Revivable_Worker);

namespace
{
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);
} // namespace

const char* ToString(Revivable_Worker::State _State)
{
    switch (_State)
    {
    case Revivable_Worker::State::NEED_HELP:
        return "NEED_HELP";
    case Revivable_Worker::State::GO_TO_HOUSE:
        return "GO_TO_HOUSE";
    case Revivable_Worker::State::WAITING_REPAIRED:
        return "WAITING_REPAIRED";
    case Revivable_Worker::State::WAITING_FULL:
        return "WAITING_FULL";
    case Revivable_Worker::State::GO_TO_EXPLOITABLE:
        return "GO_TO_EXPLOITABLE";
    case Revivable_Worker::State::COLLECT:
        return "COLLECT";
    case Revivable_Worker::State::RETURN_TO_WORKER_HOUSE:
        return "RETURN_TO_WORKER_HOUSE";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Revivable_Worker::Reflect(Reflector& _R)
{
    Revivable::Reflect(_R);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_Animator", m_Animator);
    _R.Field("m_House", m_House);
    _R.Field("m_Grindable", m_Grindable);
    _R.Field("m_DeadProps", m_DeadProps);
    _R.Field("m_ReviveProps", m_ReviveProps);
    _R.Field("m_CurrencySpot", m_CurrencySpot);
    _R.Field("m_RightHandTr", m_RightHandTr);
    _R.Field("m_Speed", m_Speed);
    _R.Field("m_CollectDuration", m_CollectDuration);
    _R.Field("m_BubbleRadius", m_BubbleRadius);
    _R.Field("m_HelpFrequencyRange", m_HelpFrequencyRange);
    _R.Field("m_HelpEmoji", m_HelpEmoji);
    _R.Field("m_SavedEmoji", m_SavedEmoji);
    _R.Field("m_SavedFX", m_SavedFX);
}

std::string Revivable_Worker::Validate() const
{
    // The level counts every revival of a worker as one rescue: a temporary one would count again
    // each time the astronaut's bubble passes.
    if (m_IsTemporaryRevivable)
        return "m_IsTemporaryRevivable: a worker is rescued once and for good, it cannot be "
               "temporary-revivable";
    if (!m_House)
        return "m_House: the worker house it lives in and delivers to";
    if (!m_Grindable)
        return "m_Grindable: the resource node it harvests";
    // Written as a negated comparison, here and below, so that a NaN is refused too: every
    // comparison with NaN is false.
    if (!(m_Speed > 0.f))
        return "m_Speed: the walking speed must be above 0";
    if (!(m_CollectDuration >= 0.f))
        return "m_CollectDuration: the harvesting time must be at least 0";
    if (!(m_BubbleRadius > 0.f))
        return "m_BubbleRadius: the passive bubble needs a radius above 0";
    if (!(m_HelpFrequencyRange.x >= 0.f && m_HelpFrequencyRange.x <= m_HelpFrequencyRange.y))
        return "m_HelpFrequencyRange: the shortest delay (x) must be at least 0 and at most the longest (y)";
    return {};
}

void Revivable_Worker::Awake()
{
    Revivable::Awake();
    m_MainCamera = MainCamera::Instance();
    m_ToolManager = ToolManager::Instance();
    GameObject* self = GetGameObject();
    // Starts from the authored facing, so Turn does not swing the worker toward the default +Z.
    m_TargetDir = self->GetRotation() * glm::vec3(0.f, 0.f, 1.f);
    ShowProps(false);

    // Read once: the suit, the tool and the harvested piece all follow this copy. Without it
    // Collect never produces a piece.
    if (const GrindCurrency* node = m_Grindable.Get())
        m_CurrencyData = node->m_CurrencyData;
    WorkerSuit::Wear(m_Renderers, m_CurrencyData);

    // The harvest follows the production factor of the timed bonus, like the machines.
    m_RCollectDuration = m_CollectDuration * ProductionSpeed::CurrentFactor();
    // Each change is computed from the authored duration, so factors do not pile up: 4 s at a
    // factor of 0.5 gives 2 s, and back at 1 gives 4 s. Collect reads the result every frame, so a
    // change also affects a harvest under way.
    if (ProductionSpeed* speed = ProductionSpeed::Instance())
        m_SpeedSubscription = speed->onFactorChanged.Subscribe(
            [this](float _Factor) { m_RCollectDuration = m_CollectDuration * _Factor; });

    // Laid where it was stranded, beside it rather than on it: it does not follow.
    GameObject* bubble = GetScene().CreateObject("PassiveBubble", self->GetParent());
    bubble->SetPosition(self->GetPosition());
    Circle* circle = bubble->AddComponent<Circle>();
    circle->m_Radius = m_BubbleRadius;
    circle->Init(false, true);
    circle->SetRadius(m_BubbleRadius);
    m_PassiveBubble = circle;

    // Goes through ChangeState, although m_State already has this value, to draw the first delay
    // and start its timer.
    ChangeState(State::NEED_HELP);
}

void Revivable_Worker::OnDestroy()
{
    // The callback captures this, so it must not outlive the worker.
    m_SpeedSubscription.Reset();
}

// --- States ----------------------------------------------------------------------------------------

void Revivable_Worker::ChangeState(State _State)
{
    // m_State still holds the state being left, as it is assigned last. Every way out of COLLECT
    // therefore removes the tool, whoever asks for the change.
    if (m_State == State::COLLECT && _State != State::COLLECT)
        StopTool();
    switch (_State)
    {
    case State::NEED_HELP:
        SetTrigger("Idle");
        m_HelpFrequency = Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
        m_Time = Time::Now();
        break;
    case State::WAITING_REPAIRED:
        SetTrigger("Idle");
        break;
    case State::WAITING_FULL:
        // The pose depends on m_Currency, so Deliver has to release a delivered piece before it
        // changes state.
        SetTrigger(m_Currency ? "Carry&Idle" : "Idle");
        break;
    case State::COLLECT:
        StartTool();
        m_Time = Time::Now();
        break;
    case State::RETURN_TO_WORKER_HOUSE:
        SetTrigger("Carry&Walk");
        // Only asks for a path: GoToTarget computes it on a later call, when it is given the
        // target.
        m_NeedToComputePath = true;
        break;
    case State::GO_TO_HOUSE:
    case State::GO_TO_EXPLOITABLE:
        SetTrigger("Walk");
        m_NeedToComputePath = true;
        break;
    }
    m_State = _State;
}

void Revivable_Worker::SetTrigger(const char* _Name)
{
    if (Animator* animator = m_Animator.Get())
        animator->SetTrigger(_Name);
}

void Revivable_Worker::ShowProps(bool _Rescued)
{
    for (const Ref<GameObject>& prop : m_DeadProps)
        if (GameObject* object = prop.Get())
            object->SetActive(!_Rescued);
    for (const Ref<GameObject>& prop : m_ReviveProps)
        if (GameObject* object = prop.Get())
            object->SetActive(_Rescued);
}

void Revivable_Worker::ReplaceEmoji(const TemplateRef& _Emoji)
{
    if (GameObject* previous = m_EmojiInstance.Get())
        Destroy(previous);
    // Cleared before the test, so an unset template simply leaves the worker without an emoji.
    m_EmojiInstance = nullptr;
    if (_Emoji)
        m_EmojiInstance = Instantiate(_Emoji, GetGameObject()->GetPosition(), c_Identity);
}

void Revivable_Worker::Revive(bool _Immediate)
{
    // A second call would start another Rescue and send a working worker back to its house.
    if (m_IsRevived)
        return;
    Revivable::Revive(_Immediate);
    if (_Immediate)
    {
        // A worker restored as rescued is home already.
        if (const Revivable_WorkerHouse* house = m_House.Get())
            GetGameObject()->SetPosition(house->GetWorkerTarget());
        ChangeState(State::WAITING_REPAIRED);
    }
    else
        StartSequence(Rescue());
    ShowProps(true);
}

// The state stays NEED_HELP during the cheer, so the worker keeps facing the camera and
// IsGoalValidated stays false until the walk home begins.
Sequence Revivable_Worker::Rescue()
{
    SetTrigger("Happy");
    ReplaceEmoji(m_SavedEmoji);
    if (m_SavedFX)
        Instantiate(m_SavedFX, GetGameObject()->GetPosition(), c_Identity);
    co_await WaitSeconds(c_RescueDelay);
    ChangeState(State::GO_TO_HOUSE);
}

void Revivable_Worker::Update()
{
    // Without a house, the states that need one simply wait.
    const Revivable_WorkerHouse* house = m_House.Get();
    switch (m_State)
    {
    case State::NEED_HELP:
        // Rescued, it cheers instead.
        if (!m_IsRevived && Time::Now() - m_Time > double(m_HelpFrequency))
            CallForHelp();
        // Dropping the height keeps the turn on the ground plane, however high the camera is.
        if (const MainCamera* camera = m_MainCamera.Get())
        {
            glm::vec3 toCamera = camera->GetGameObject()->GetPosition() - GetGameObject()->GetPosition();
            toCamera.y = 0.f;
            m_TargetDir = toCamera;
        }
        break;
    case State::GO_TO_HOUSE:
        if (house && GoToTarget(house->GetWorkerTarget()))
            ChangeState(State::WAITING_REPAIRED);
        break;
    case State::WAITING_REPAIRED:
        // A full zone holds the worker here too, so it does not leave for a piece it could not
        // deliver.
        if (m_IsRevived && house && house->IsRepaired() && house->CanAddCurrency())
            ChangeState(State::GO_TO_EXPLOITABLE);
        break;
    case State::WAITING_FULL:
        if (house && house->CanAddCurrency())
        {
            // The worker can be here empty-handed, when its last piece filled the zone; it then
            // goes straight back to the node.
            if (m_Currency)
                Deliver();
            else
                ChangeState(State::GO_TO_EXPLOITABLE);
        }
        break;
    case State::GO_TO_EXPLOITABLE:
        if (const GrindCurrency* node = m_Grindable.Get(); node && GoToTarget(node->GetGrindPosition()))
            ChangeState(State::COLLECT);
        break;
    case State::COLLECT:
        Collect();
        break;
    case State::RETURN_TO_WORKER_HOUSE:
        // Delivery aims at the house object itself, while the walk home and the first wait use
        // GetWorkerTarget.
        if (house && GoToTarget(house->GetGameObject()->GetPosition()))
            Deliver();
        break;
    }
    // Runs after the state's step, so a direction set this frame is already used.
    Turn();
}

void Revivable_Worker::CallForHelp()
{
    // Restarts the timer and draws a new delay, so calls are unevenly spaced: with a range of 2 to
    // 4, one may come after 2.3 s and the next after 3.7 s.
    m_Time = Time::Now();
    m_HelpFrequency = Random::Range(m_HelpFrequencyRange.x, m_HelpFrequencyRange.y);
    SetTrigger(Random::Range(0, 2) == 0 ? "Help1" : "Help2");
    ReplaceEmoji(m_HelpEmoji);
}

// --- Harvest and delivery ------------------------------------------------------------------------

void Revivable_Worker::StartTool()
{
    const GrindCurrency* node = m_Grindable.Get();
    // A node that cannot be ground gets the working animation without a tool; Collect still counts
    // the time and yields a piece.
    if (!node || !node->CanBeGrinded())
    {
        SetTrigger("Working");
        return;
    }
    const ToolManager* tools = m_ToolManager.Get();
    const ToolData* tool = tools ? tools->GetTool(m_CurrencyData) : nullptr;
    if (!tool || !tool->m_ToolPrefab)
        return;
    GameObject* instance = Instantiate(tool->m_ToolPrefab, glm::vec3(0.f), c_Identity, m_RightHandTr.Get());
    // Sets the pose relative to the hand, whatever world pose the tool was created with.
    instance->SetLocalPosition(glm::vec3(0.f));
    instance->SetLocalRotation(c_Identity);
    m_CurrentTool = instance->GetComponent<Tool>();
    // Hands itself over as the IGrinder: the tool drives the animation through PlayAnimState and
    // the hits through GrindHit.
    if (Tool* held = m_CurrentTool.Get())
        held->Play(this);
}

void Revivable_Worker::StopTool()
{
    if (Tool* tool = m_CurrentTool.Get())
        Destroy(tool->GetGameObject());
    // Cleared at once, as Collect tests this reference to know whether a tool is still held.
    m_CurrentTool = nullptr;
}

// Compares the time since entering COLLECT with the current duration: started at 10 s with a
// duration of 4, the piece comes just after 14 s. A duration of 0 also works: the division gives
// infinity once time has moved, and the NaN of a first frame with no time elapsed fails the test
// and waits.
void Revivable_Worker::Collect()
{
    const GrindCurrency* node = m_Grindable.Get();
    // Happens once per harvest, since StopTool clears the reference tested here. If the node
    // becomes grindable again meanwhile, the tool returns only with the next harvest.
    if (m_CurrentTool && !(node && node->CanBeGrinded()))
    {
        SetTrigger("Working");
        StopTool();
    }
    // A piece comes whatever the node's own state: the worker's harvest is its own.
    if (!((Time::Now() - m_Time) / double(m_RCollectDuration) > 1.0) || !m_CurrencyData)
        return;
    // If no piece is created, the worker still walks back, and Deliver copes with empty hands.
    if (Currency* piece = Currency::Create(m_CurrencyData, glm::vec3(0.f), m_CurrencySpot.Get()))
    {
        piece->GetGameObject()->SetLocalPosition(glm::vec3(0.f));
        piece->GetGameObject()->SetLocalRotation(c_Identity);
        piece->EnableBase(false);
        piece->SetInteractable(false);
        m_Currency = piece;
    }
    ChangeState(State::RETURN_TO_WORKER_HOUSE);
}

void Revivable_Worker::Deliver()
{
    Revivable_WorkerHouse* house = m_House.Get();
    // A full zone would leave the piece hanging where it is, unsaved: keep it and wait for room.
    if (Currency* piece = m_Currency.Get(); piece && house && house->AddCurrency(piece))
        m_Currency = nullptr;
    // Three outcomes: delivered with room left, it goes harvesting; delivered into the last slot,
    // it waits empty-handed; refused, it waits with its piece. The room is asked again here
    // because the delivery may have just used it up.
    ChangeState(!m_Currency && house && house->CanAddCurrency() ? State::GO_TO_EXPLOITABLE
                                                                : State::WAITING_FULL);
}

Currency* Revivable_Worker::GetCarriedCurrency() const
{
    return m_Currency.Get();
}

// --- Walking ---------------------------------------------------------------------------------------

bool Revivable_Worker::ComputePath(const glm::vec3& _Target)
{
    const glm::vec3 position = GetGameObject()->GetPosition();
    // A start off the mesh falls back to the worker's own position, whereas an end off the mesh
    // gives no path at all.
    const glm::vec3 start = Navigation::FindNearestPoint(position, c_NavSnapDistance).ValueOr(position);
    NavResult<glm::vec3> end = Navigation::FindNearestPoint(_Target, c_NavSnapDistance);
    if (!end)
        return true; // asked again next frame; meanwhile the old path goes on
    NavResult<NavPath> path = Navigation::FindPath(start, *end);
    if (!path)
        return true;
    // False makes GoToTarget stand still this frame. The request stays set, so the search, and
    // this log line, repeat each frame until a path is found.
    if (path->status == NavPathStatus::Invalid)
    {
        Log::Error("Invalid path found, recompute next frame");
        return false;
    }
    // Any status but Invalid is accepted, so a path may stop short of the target; GoToTarget then
    // reports arrival at its last corner.
    m_Path = *path;
    // Cleared only here, with a new path in hand: every failure above leaves the request standing.
    m_NeedToComputePath = false;
    m_PathIndex = 0;
    return true;
}

// Walks the corners of m_Path in order, at most one reached per frame. Arrival means the last
// corner of a path computed for this request, not a measured distance to the target.
bool Revivable_Worker::GoToTarget(const glm::vec3& _Target)
{
    if (m_NeedToComputePath && !ComputePath(_Target))
        return false;
    GameObject* self = GetGameObject();
    if (m_PathIndex >= m_Path.corners.size())
        return false; // no path yet: stays where it is
    const glm::vec3 position = self->GetPosition();
    const glm::vec3 corner = m_Path.corners[m_PathIndex];
    const float step = m_Speed * Time::Delta();
    const float distance = glm::length(corner - position);
    // At a speed of 2.5 and a frame of 0.02 s the step is 0.05: a corner 1 away is approached, one
    // 0.03 away is snapped to and the remaining 0.02 is dropped. A distance of 0 never enters this
    // branch, so the division below cannot be by zero.
    if (distance - step > 0.f)
    {
        m_TargetDir = (corner - position) / distance;
        self->SetPosition(position + m_TargetDir * step);
        return false;
    }
    self->SetPosition(corner);
    if (++m_PathIndex < m_Path.corners.size())
        return false;
    // The end of an old path is not the end of the new one still asked for.
    if (m_NeedToComputePath)
        return false;
    // On arrival it faces the target itself, which can lie off the mesh beyond the last corner.
    m_TargetDir = _Target - corner;
    return true;
}

void Revivable_Worker::Turn()
{
    GameObject* self = GetGameObject();
    glm::vec3 direction = m_TargetDir;
    direction.y = 0.f;
    // The share grows with the frame time: a frame of 0.02 s asks for 0.2 of the turn.
    glm::quat turned = WorkerSuit::TurnToward(self->GetRotation(), direction, Time::Delta() * c_TurnSpeed);
    // Upright: no tilt about the sideways axis.
    turned.x = 0.f;
    // Removing a component shortens the quaternion, so it must be brought back to unit length to
    // be a rotation.
    self->SetRotation(glm::normalize(turned));
}

// --- IGrinder and IGoalMarker -----------------------------------------------------------------------

void Revivable_Worker::GrindHit()
{
    // Hits act on the node only; the piece the worker carries comes from Collect's timer.
    if (GrindCurrency* node = m_Grindable.Get())
        node->GrindHitPassive(GetGameObject()->GetPosition());
}

void Revivable_Worker::PlayAnimState(const std::string& _StateName, float _Percent)
{
    if (Animator* animator = m_Animator.Get())
        animator->Play(_StateName, 0, _Percent);
}

glm::vec3 Revivable_Worker::GetGoalPosition() const
{
    // Read live, so the goal moves with the worker as it walks.
    return GetGameObject()->GetPosition();
}

void Revivable_Worker::WriteState(nlohmann::json& _Entry) const
{
    Revivable::WriteState(_Entry);
    // During the cheer the two entries differ: "state" is still NEED_HELP while "saved" is already
    // true.
    _Entry["state"] = ToString(m_State);
    _Entry["saved"] = m_IsRevived;
}
