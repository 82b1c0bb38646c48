/*
 * Owns the game objects and running sequences and drives them frame by frame. A new component is
 * registered, woken, enabled and queued for Start, and then takes part in the update passes of
 * RunFrame. Destruction has two steps: Destroy marks the target and queues it at once, while
 * FlushDestroyed later runs the final callbacks and frees the memory. Callbacks may create,
 * destroy or disable things while a loop is calling them, so much of the code works on copies,
 * swapped-out queues or indices and checks the state again before each call.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/SequenceTask.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace Engine
{
namespace
{
Scene* s_Current = nullptr;
} // namespace

// Scenes nest: each one remembers which was current before it and restores that at its end, so
// they must be destroyed in reverse order of creation.
Scene::Scene() : m_Previous(s_Current)
{
    s_Current = this;
}

Scene::~Scene()
{
    // Objects go first, survivors of reloads included, while this scene is still current and its
    // tasks and systems still exist for the OnDisable and OnDestroy callbacks.
    DestroyAllForReload(true);
    m_Tasks.clear();
    m_Systems.clear();
    s_Current = m_Previous;
}

Scene& Scene::Current()
{
    assert(s_Current && "no scene is running");
    return *s_Current;
}

bool Scene::HasCurrent()
{
    return s_Current != nullptr;
}

// --- Objects -----------------------------------------------------------------------------------

GameObject* Scene::CreateObject(std::string _Name, GameObject* _Parent)
{
    m_Objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(_Name))));
    GameObject* object = m_Objects.back().get();
    if (_Parent)
    {
        object->m_Parent = _Parent;
        _Parent->m_Children.push_back(object);
        object->RefreshActiveInHierarchy();
    }
    else
        m_Roots.push_back(object);
    return object;
}

// Outside a batch, Awake and OnEnable run before this returns and Start waits in the queue. Inside
// a batch all of it waits for the outermost EndBatch, and on an inactive object for ActivateTree.
void Scene::RegisterComponent(Component* _Component)
{
    m_Components.push_back(_Component);
    if (m_BatchDepth > 0)
    {
        m_BatchComponents.push_back(_Component);
        return;
    }
    if (!_Component->GetGameObject()->IsActiveInHierarchy())
        return;
    // Set before the call, so that code reached from Awake which activates the object does not
    // wake the component twice.
    _Component->m_Awoken = true;
    _Component->Awake();
    // Tested after Awake, which may have disabled or destroyed the component or already caused it
    // to be enabled.
    if (_Component->IsActiveAndEnabled() && !_Component->m_InEnabledState)
        EnableComponent(_Component);
}

void Scene::BeginBatch()
{
    ++m_BatchDepth;
}

void Scene::EndBatch()
{
    assert(m_BatchDepth > 0 && "EndBatch without BeginBatch");
    if (--m_BatchDepth > 0)
        return;
    // Swapped out because Awake may open a batch of its own, which then collects into an empty
    // list and completes by itself.
    std::vector<Component*> batch;
    batch.swap(m_BatchComponents);
    for (Component* c : batch)
    {
        // Components on inactive objects are left asleep here; ActivateTree wakes them later.
        if (!c->IsAlive() || !c->GetGameObject()->IsActiveInHierarchy())
            continue;
        if (!c->m_Awoken)
        {
            c->m_Awoken = true;
            c->Awake();
        }
        if (c->IsActiveAndEnabled() && !c->m_InEnabledState)
            EnableComponent(c);
    }
}

// Destroys the objects created since the batch began, then closes it. EndBatch skips their
// components as no longer alive, but still wakes those that were added to older objects.
void Scene::AbandonBatch(size_t _FirstObject)
{
    for (size_t i = _FirstObject; i < m_Objects.size(); ++i)
        Destroy(m_Objects[i].get());
    EndBatch();
}

// Remembers how many exceptions were in flight at the start. A batch opened during unwinding may
// begin at 1 and still end normally at 1; only a higher count means that the batch itself was
// interrupted.
SceneBatch::SceneBatch(Scene& _Scene)
    : m_Scene(_Scene), m_FirstObject(_Scene.m_Objects.size()), m_Exceptions(std::uncaught_exceptions())
{
    m_Scene.BeginBatch();
}

// EndBatch runs Awake and OnEnable, which may throw. Destructors are noexcept by default, so
// without noexcept(false) such an exception would terminate the program.
SceneBatch::~SceneBatch() noexcept(false)
{
    if (std::uncaught_exceptions() > m_Exceptions)
        m_Scene.AbandonBatch(m_FirstObject);
    else
        m_Scene.EndBatch();
}

void Scene::EnableComponent(Component* _Component)
{
    _Component->m_InEnabledState = true;
    _Component->OnEnable();
    // A component disabled and enabled again before its Start is still in the queue and must not
    // be added twice.
    if (!_Component->m_Started && !_Component->m_StartQueued)
    {
        _Component->m_StartQueued = true;
        m_StartQueue.emplace_back(_Component);
    }
}

void Scene::DisableComponent(Component* _Component)
{
    // Keeps OnDisable paired with an earlier OnEnable, so callers may pass components that are
    // already disabled.
    if (!_Component->m_InEnabledState)
        return;
    _Component->m_InEnabledState = false;
    StopSequencesOf(_Component);
    _Component->OnDisable();
}

void Scene::ActivateTree(GameObject* _Object)
{
    if (!_Object->IsAlive() || !_Object->IsActiveInHierarchy())
        return;
    // Copies: callbacks may add components or children.
    std::vector<Component*> components;
    for (const auto& c : _Object->m_Components)
        components.push_back(c.get());
    for (Component* c : components)
    {
        // Checked again for each component, since the callbacks of the previous one may have
        // destroyed it or deactivated the object.
        if (!c->IsAlive() || !_Object->IsActiveInHierarchy() || m_BatchDepth > 0)
            continue;
        if (!c->m_Awoken)
        {
            c->m_Awoken = true;
            c->Awake();
        }
        if (c->IsActiveAndEnabled() && !c->m_InEnabledState)
            EnableComponent(c);
    }
    // Copied only after the component callbacks, so children they created are visited too.
    std::vector<GameObject*> children = _Object->m_Children;
    for (GameObject* child : children)
        ActivateTree(child);
}

void Scene::DeactivateTree(GameObject* _Object)
{
    std::vector<Component*> components;
    for (const auto& c : _Object->m_Components)
        components.push_back(c.get());
    for (Component* c : components)
        DisableComponent(c);
    std::vector<GameObject*> children = _Object->m_Children;
    for (GameObject* child : children)
        DeactivateTree(child);
}

// Makes handles to the object, its components and its subtree read as absent at once. Nothing is
// freed here, so raw pointers stay valid until the flush.
void Scene::MarkForDestruction(GameObject* _Object)
{
    _Object->MarkDestroyed();
    for (const auto& c : _Object->m_Components)
        if (c->IsAlive())
            c->MarkDestroyed();
    for (GameObject* child : _Object->m_Children)
        if (child->IsAlive())
            MarkForDestruction(child);
}

void Scene::Destroy(GameObject* _Object)
{
    if (!_Object || !_Object->IsAlive())
        return;
    MarkForDestruction(_Object);
    // Only the top object is queued; the flush finds its subtree through m_Children.
    m_PendingObjects.push_back(_Object);
    StopSequencesOfDestroyed();
}

void Scene::Destroy(Component* _Component)
{
    if (!_Component || !_Component->IsAlive())
        return;
    _Component->MarkDestroyed();
    m_PendingComponents.push_back(_Component);
    StopSequencesOfDestroyed();
}

// Repeats until the callbacks of a pass destroy nothing more. Each pass marks its victims, runs
// their callbacks, removes them from the scene's lists and only then frees them.
void Scene::FlushDestroyed()
{
    while (!m_PendingObjects.empty() || !m_PendingComponents.empty())
    {
        std::vector<GameObject*> objects;
        objects.swap(m_PendingObjects);
        std::vector<Component*> components;
        components.swap(m_PendingComponents);

        // This pass frees the pending objects with their subtrees, and the pending components.
        // What callbacks destroy now waits for the next pass.
        std::vector<GameObject*> victims;
        std::function<void(GameObject*)> collect = [&](GameObject* _O)
        {
            // An object can be reached twice, for example when a child was destroyed first and
            // then its parent, and must be listed once.
            if (_O->m_Flushing)
                return;
            _O->m_Flushing = true;
            victims.push_back(_O);
            for (GameObject* child : _O->m_Children)
                collect(child);
        };
        for (GameObject* o : objects)
            collect(o);
        for (Component* c : components)
            c->m_Flushing = true;

        // Callbacks first, while every pointer is still valid.
        auto finish = [this](Component* _C)
        {
            StopSequencesOf(_C);
            if (_C->m_InEnabledState)
            {
                _C->m_InEnabledState = false;
                _C->OnDisable();
            }
            // A component that never woke, such as one on an object that was never active, gets no
            // OnDestroy.
            if (_C->m_Awoken)
                _C->OnDestroy();
        };
        for (Component* c : components)
            finish(c);
        for (size_t i = 0; i < victims.size(); ++i)
            for (const auto& c : victims[i]->m_Components)
                finish(c.get());

        // Then unlink and free only this pass's victims.
        auto dies = [](const Component* _C) { return _C->m_Flushing || _C->m_GameObject->m_Flushing; };
        // A callback may have added a component to a dying object and destroyed it again. It is
        // freed with that object now, so it must not stay queued for the next pass.
        std::erase_if(m_PendingObjects, [](GameObject* _O) { return _O->m_Flushing; });
        std::erase_if(m_PendingComponents, dies);
        // These lists hold raw pointers and the test reads through them, so they are cleaned
        // before the owning pointers below are erased.
        std::erase_if(m_Components, dies);
        std::erase_if(m_BatchComponents, dies);
        std::erase_if(m_StartQueue, [](const Ref<Component>& _C) { return !_C; });
        // Frees single components whose object lives on; the others are freed along with their
        // object.
        for (Component* c : components)
            if (!c->m_GameObject->m_Flushing)
                std::erase_if(c->m_GameObject->m_Components,
                              [c](const std::unique_ptr<Component>& _Owned) { return _Owned.get() == c; });
        for (GameObject* o : objects)
        {
            if (o->m_Parent && o->m_Parent->m_Flushing)
                continue; // goes with its parent
            auto& siblings = o->m_Parent ? o->m_Parent->m_Children : m_Roots;
            std::erase(siblings, o);
            o->m_Parent = nullptr;
        }
        std::erase_if(m_Objects, [](const std::unique_ptr<GameObject>& _O) { return _O->m_Flushing; });
    }
    DropFinishedTasks();
}

// With _All false, roots marked m_SurvivesReload stay with everything below them. The flag is read
// on roots only, so a marked child still goes with its root.
void Scene::DestroyAllForReload(bool _All)
{
    std::vector<GameObject*> roots = m_Roots;
    for (GameObject* root : roots)
        if (_All || !root->m_SurvivesReload)
            Destroy(root);
    FlushDestroyed();
}

// --- Frame -------------------------------------------------------------------------------------

void Scene::RunStarts()
{
    // A Start may create or enable further components; the loop starts those in the same call.
    while (!m_StartQueue.empty())
    {
        std::vector<Ref<Component>> queue;
        queue.swap(m_StartQueue);
        for (const Ref<Component>& ref : queue)
        {
            Component* c = ref.Get();
            if (!c)
                continue;
            // Cleared even when Start is skipped, so that a component disabled in the meantime is
            // queued again when it is next enabled.
            c->m_StartQueued = false;
            if (c->m_Started || !c->m_InEnabledState)
                continue;
            c->m_Started = true;
            c->Start();
        }
    }
}

// Runs one frame in a fixed order: clock, Starts, physics steps, Update, waiting sequences,
// LateUpdate, flush, render, end-of-frame sequences, flush, and last a requested scene load.
void Scene::RunFrame(float _RealDelta)
{
    m_InFrame = true;
    Clock& clock = m_Clock;
    ++clock.frameCount;
    clock.realDelta = _RealDelta;
    clock.realTime += _RealDelta;
    // Pausing stops game time only; realTime keeps advancing, so real-time waits still end.
    clock.delta = clock.paused ? 0.f : _RealDelta * clock.scale;
    clock.time += clock.delta;

    RunStarts();

    // Fixed steps; at most a quarter of a second of physics per frame, the rest is dropped.
    constexpr int c_MaxSteps = int(0.25f / Time::c_FixedDelta);
    clock.fixedAccumulator += clock.delta;
    int steps = 0;
    // The small tolerance keeps rounding in the accumulator from delaying a step that is due. What
    // is left over carries into the next frame.
    while (clock.fixedAccumulator + 1e-9 >= Time::c_FixedDelta)
    {
        // Reached with c_MaxSteps steps done and another still due: the backlog is thrown away, so
        // one slow frame does not burden the following ones.
        if (steps++ == c_MaxSteps)
        {
            clock.fixedAccumulator = 0.0;
            break;
        }
        clock.fixedAccumulator -= Time::c_FixedDelta;
        // During a step the clock shows the fixed delta, so code that reads it gets the right
        // value from FixedUpdate too. The frame's own delta is put back for Update.
        float frameDelta = clock.delta;
        clock.delta = Time::c_FixedDelta;
        clock.inFixedStep = true;
        onPhysicsStep.Invoke(Time::c_FixedDelta);
        // By index, because a callback may add components and reallocate the list. New ones are
        // passed over until RunStarts has started them.
        for (size_t i = 0; i < m_Components.size(); ++i)
        {
            Component* c = m_Components[i];
            if (c->m_Started && c->m_InEnabledState && c->IsAlive())
                c->FixedUpdate();
        }
        clock.inFixedStep = false;
        clock.delta = frameDelta;
        // Components created in this step get their Start before the next step or Update.
        RunStarts();
    }

    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        Component* c = m_Components[i];
        if (c->m_Started && c->m_InEnabledState && c->IsAlive())
            c->Update();
    }

    ResumeSequences(0);

    for (size_t i = 0; i < m_Components.size(); ++i)
    {
        Component* c = m_Components[i];
        if (c->m_Started && c->m_InEnabledState && c->IsAlive())
            c->LateUpdate();
    }

    // Flushed before rendering, so objects destroyed during the updates are gone when onRender
    // runs.
    FlushDestroyed();
    onRender.Invoke();
    ResumeSequences(1);
    FlushDestroyed();

    if (!m_PendingLoad.empty())
    {
        // Emptied before loading: a LoadScene call made by the loader is then kept as a new
        // request and handled at the end of the next frame.
        std::string name;
        name.swap(m_PendingLoad);
        DestroyAllForReload(false);
        DoLoadScene(name);
    }
    m_InFrame = false;
}

// --- Scene loading -----------------------------------------------------------------------------

void Scene::LoadScene(const std::string& _Name)
{
    // During a frame the request is only noted, since component callbacks may still be running. A
    // second request in the same frame replaces the first.
    if (m_InFrame)
        m_PendingLoad = _Name;
    else
    {
        DestroyAllForReload(false);
        DoLoadScene(_Name);
    }
}

void Scene::DoLoadScene(const std::string& _Name)
{
    // Set before the loader runs. onSceneLoaded fires even when no loader is installed.
    m_SceneName = _Name;
    if (m_Loader)
        m_Loader(*this, _Name);
    else
        Log::Error("No scene loader is installed; the scene " + _Name + " stays empty");
    onSceneLoaded.Invoke();
}

// --- Application messages ----------------------------------------------------------------------

namespace
{
// Holds handles instead of pointers, because one call may destroy a later target, which then reads
// as absent and is skipped. Disabled components on active objects still get the message.
template <class F> void SendToAll(const std::vector<Component*>& _Components, F&& _Call)
{
    std::vector<Ref<Component>> targets(_Components.begin(), _Components.end());
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get())
            if (c->GetGameObject()->IsActiveInHierarchy())
                _Call(c);
}
} // namespace

void Scene::SendApplicationPause(bool _Paused)
{
    SendToAll(m_Components, [&](Component* _C) { _C->OnApplicationPause(_Paused); });
}

void Scene::SendApplicationFocus(bool _Focused)
{
    SendToAll(m_Components, [&](Component* _C) { _C->OnApplicationFocus(_Focused); });
}

void Scene::SendApplicationQuit()
{
    SendToAll(m_Components, [&](Component* _C) { _C->OnApplicationQuit(); });
}

// --- Sequences ---------------------------------------------------------------------------------

SequenceHandle Scene::StartSequence(Component* _Owner, Sequence _Sequence)
{
    // The sequence runs up to its first suspension before this returns. If it ends or is stopped
    // by then, the caller gets a null handle.
    if (!_Owner->IsActiveAndEnabled())
    {
        Log::Warning("A sequence cannot start on an inactive or disabled component of " +
                     _Owner->GetGameObject()->GetPath());
        return {};
    }
    auto task = std::make_unique<SequenceTask>();
    task->id = m_NextTaskId++;
    task->owner = _Owner;
    task->root = _Sequence.Release();
    if (!task->root)
        return {};
    // The promise keeps the task's address. Tasks are held by unique_ptr, so growth of m_Tasks
    // does not move them, and ref below stays valid after the move.
    task->root.promise().task = task.get();
    task->current = task->root;
    SequenceTask& ref = *task;
    m_Tasks.push_back(std::move(task));
    ResumeTask(ref);
    return ref.done || ref.stopped ? SequenceHandle{} : SequenceHandle{ref.id};
}

void Scene::ResumeTask(SequenceTask& _Task)
{
    _Task.running = true;
    // Cleared before resuming; ResumeSequences never treats a task as due unless a new wait has
    // been set.
    _Task.wait = SequenceTask::Wait::None;
    _Task.current.resume();
    _Task.running = false;
    if (_Task.root && _Task.root.done())
        _Task.done = true;
    // A sequence may be stopped from within its own body. Its frames can be destroyed only here,
    // once resume has returned.
    if (_Task.done || _Task.stopped)
        _Task.DestroyFrames();
}

template <class F> void Scene::StopTasksIf(F&& _Matches)
{
    // By index: destroying a sequence's locals may start other sequences.
    for (size_t i = 0; i < m_Tasks.size(); ++i)
    {
        // The reference survives growth of m_Tasks, as the task itself stays in place.
        SequenceTask& task = *m_Tasks[i];
        if (task.done || task.stopped || !_Matches(task))
            continue;
        // Set before the frames go, so a stop request made by a destructor of the sequence's
        // locals passes over this task.
        task.stopped = true;
        if (!task.running)
            task.DestroyFrames();
    }
}

void Scene::StopSequence(SequenceHandle _Handle)
{
    StopTasksIf([_Handle](const SequenceTask& _Task) { return _Task.id == _Handle.id; });
}

void Scene::StopSequencesOf(const Component* _Owner)
{
    // Compares ids and not targets: during a flush the owner already reads as absent, and Get
    // would return null for every destroyed owner.
    StopTasksIf([_Owner](const SequenceTask& _Task) { return _Task.owner.GetId() == _Owner->GetId(); });
}

void Scene::StopSequencesOfDestroyed()
{
    // At the call to Destroy, not at the flush: a sequence never resumes on an absent owner.
    StopTasksIf([](const SequenceTask& _Task) { return !_Task.owner; });
}

bool Scene::IsSequenceRunning(SequenceHandle _Handle) const
{
    if (_Handle.IsNull())
        return false;
    // Finished tasks are dropped from the list, so an old handle simply is not found.
    for (const auto& task : m_Tasks)
        if (task->id == _Handle.id)
            return !task->done && !task->stopped;
    return false;
}

// Phase 0 runs between Update and LateUpdate, phase 1 after rendering. Only end-of-frame waits
// belong to phase 1.
void Scene::ResumeSequences(int _Phase)
{
    using Wait = SequenceTask::Wait;
    // By index, because a resumed sequence may start others, which are appended to the list.
    for (size_t i = 0; i < m_Tasks.size(); ++i)
    {
        SequenceTask& task = *m_Tasks[i];
        if (task.done || task.stopped || task.running || m_Clock.frameCount < task.frame)
            continue;
        bool due = false;
        switch (task.wait)
        {
        case Wait::Frame:
            due = _Phase == 0;
            break;
        case Wait::GameTime:
            // The tolerance absorbs rounding in the summed time: a wait until 1.0 ends at
            // 0.9999995 and not a frame later.
            due = _Phase == 0 && m_Clock.time + 1e-6 >= task.until;
            break;
        case Wait::RealTime:
            due = _Phase == 0 && m_Clock.realTime + 1e-6 >= task.until;
            break;
        case Wait::EndOfFrame:
            due = _Phase == 1;
            break;
        case Wait::Until:
            // The condition is evaluated in phase 0 only, so it is not asked again after
            // rendering.
            due = _Phase == 0 && task.condition();
            break;
        case Wait::None:
            break;
        }
        if (due)
            ResumeTask(task);
    }
    DropFinishedTasks();
}

void Scene::DropFinishedTasks()
{
    // Move them out first: destroying a task may run code that starts new sequences.
    std::vector<std::unique_ptr<SequenceTask>> finished;
    for (auto& task : m_Tasks)
        if (task->done || (task->stopped && !task->running))
            finished.push_back(std::move(task));
    // Moving left null pointers behind. They are removed before finished goes out of scope and
    // destroys the tasks, so code run by that destruction finds a consistent list.
    std::erase(m_Tasks, nullptr);
}

} // namespace Engine
