// Scene: the live world. It owns every GameObject, runs the frame (life cycle, fixed steps,
// sequences, deferred destruction), holds the clock, and loads the scene "Game" through the loader
// the content layer installs. There is one current scene; Engine functions below use it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine
{

struct SequenceTask;

// A per-scene service (physics, navigation): created on first use, destroyed after the scene's objects.
class SceneSystem
{
public:
    virtual ~SceneSystem() = default;
};

struct Clock
{
    double time = 0.0;
    float delta = 0.f;
    double realTime = 0.0;
    float realDelta = 0.f;
    float scale = 1.f;
    bool paused = false; // game time stands still (the app is behind an advert); real time runs on
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

class Scene
{
public:
    Scene();
    ~Scene(); // destroys every object (OnDisable/OnDestroy run)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();
    static bool HasCurrent();

    // --- Objects ----------------------------------------------------------------------------
    GameObject* CreateObject(std::string _Name, GameObject* _Parent = nullptr);
    // Deferred: the object (its children and components) reads as absent at once and is freed at
    // the frame's destruction flush, after OnDisable and OnDestroy. Their sequences end at once.
    void Destroy(GameObject* _Object);
    void Destroy(Component* _Component);
    const std::vector<GameObject*>& GetRootObjects() const { return m_Roots; }

    // Live components of type T on active objects, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType() const;
    template <class T> T* FindObjectOfType() const;
    // Every live component (active or not), in creation order; for systems that walk them all.
    const std::vector<Component*>& GetAllComponents() const { return m_Components; }

    // While held, new components wait for EndBatch to be awoken (templates set their fields first).
    // SceneBatch holds one for a scope.
    void BeginBatch();
    void EndBatch();

    // --- Frame ------------------------------------------------------------------------------
    // Runs one frame of _RealDelta seconds (input was gathered before). Render happens between
    // the destruction flush and the end-of-frame sequences through onRender.
    void RunFrame(float _RealDelta);

    // Raised in every fixed step before FixedUpdate; physics steps and delivers triggers here.
    Event<float> onPhysicsStep;
    // Raised at the render point of each frame.
    Event<> onRender;
    // Raised after the scene content was loaded again (systems rebuild what they cache).
    Event<> onSceneLoaded;

    // --- Scene loading ----------------------------------------------------------------------
    using SceneLoader = std::function<void(Scene&, const std::string&)>;
    void SetSceneLoader(SceneLoader _Loader) { m_Loader = std::move(_Loader); }
    // Loads a scene now (at start-up), or at the end of the current frame when running.
    void LoadScene(const std::string& _Name);
    const std::string& GetSceneName() const { return m_SceneName; }

    // --- Application messages ---------------------------------------------------------------
    void SendApplicationPause(bool _Paused);
    void SendApplicationFocus(bool _Focused);
    void SendApplicationQuit();
    // Asked by the game or a signal; the backend stops after the current frame.
    void RequestQuit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }

    // The scene's service of type T (constructed from the scene on first use).
    template <class T> T& GetSystem()
    {
        std::unique_ptr<SceneSystem>& slot = m_Systems[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T> T* FindSystem() const
    {
        auto it = m_Systems.find(std::type_index(typeid(T)));
        return it == m_Systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }

    // --- Sequences (used by Component) ------------------------------------------------------
    SequenceHandle StartSequence(Component* _Owner, Sequence _Sequence);
    void StopSequence(SequenceHandle _Handle);
    void StopSequencesOf(const Component* _Owner);
    bool IsSequenceRunning(SequenceHandle _Handle) const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneBatch;

    void RegisterComponent(Component* _Component);
    void ActivateTree(GameObject* _Object);
    void DeactivateTree(GameObject* _Object);
    void EnableComponent(Component* _Component);
    void DisableComponent(Component* _Component);
    void RunStarts();
    void MarkForDestruction(GameObject* _Object);
    void FlushDestroyed();
    void StopSequencesOfDestroyed();
    template <class F> void StopTasksIf(F&& _Matches);
    void ResumeSequences(int _Phase);
    void ResumeTask(SequenceTask& _Task);
    void DropFinishedTasks();
    void DoLoadScene(const std::string& _Name);
    void DestroyAllForReload(bool _All);
    // Ends a batch that failed: the objects made since _FirstObject are destroyed, never awoken.
    void AbandonBatch(size_t _FirstObject);

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    std::vector<Component*> m_Components;
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<GameObject*> m_PendingObjects;   // marked for destruction
    std::vector<Component*> m_PendingComponents; // marked alone for destruction
    std::vector<Component*> m_BatchComponents;
    int m_BatchDepth = 0;

    std::vector<std::unique_ptr<SequenceTask>> m_Tasks;
    uint64_t m_NextTaskId = 1;

    Clock m_Clock;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> m_Systems;
    SceneLoader m_Loader;
    std::string m_SceneName;
    std::string m_PendingLoad;
    bool m_InFrame = false;
    bool m_QuitRequested = false;
    Scene* m_Previous = nullptr;
};

// Holds the scene's batch for a scope. Left by an exception, it destroys what was made inside it
// instead of waking it: a half-built instance never runs.
class SceneBatch
{
public:
    explicit SceneBatch(Scene& _Scene);
    ~SceneBatch() noexcept(false); // an Awake may throw broken content
    SceneBatch(const SceneBatch&) = delete;
    SceneBatch& operator=(const SceneBatch&) = delete;

private:
    Scene& m_Scene;
    size_t m_FirstObject;
    int m_Exceptions;
};

// --- Shortcuts on the current scene ------------------------------------------------------------

inline void Destroy(GameObject* _Object)
{
    Scene::Current().Destroy(_Object);
}
inline void Destroy(Component* _Component)
{
    Scene::Current().Destroy(_Component);
}
template <class T> std::vector<T*> FindObjectsOfType()
{
    return Scene::Current().FindObjectsOfType<T>();
}
template <class T> T* FindObjectOfType()
{
    return Scene::Current().FindObjectOfType<T>();
}

template <class T> std::vector<T*> Scene::FindObjectsOfType() const
{
    std::vector<T*> out;
    for (Component* c : m_Components)
        if (c->IsAlive() && c->GetGameObject()->IsActiveInHierarchy())
            if (T* t = dynamic_cast<T*>(c))
                out.push_back(t);
    return out;
}

template <class T> T* Scene::FindObjectOfType() const
{
    for (Component* c : m_Components)
        if (c->IsAlive() && c->GetGameObject()->IsActiveInHierarchy())
            if (T* t = dynamic_cast<T*>(c))
                return t;
    return nullptr;
}

} // namespace Engine
