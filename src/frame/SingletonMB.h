// SingletonMB<T>: base of every single-instance manager and screen. Instance finds the live
// component of type T in the scene (never creates one) and caches it; a destroyed instance counts as
// absent, which is how the managers of a reloaded scene are found.
#pragma once

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <mutex>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

template <class T> class SingletonMB : public Engine::Component
{
public:
    static T* Instance()
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (T* cached = _instance.Get())
            return cached;
        if (!Engine::Scene::HasCurrent())
            return nullptr;
        std::vector<T*> found = Engine::Scene::Current().FindObjectsOfType<T>();
        if (found.size() > 1)
            Engine::Log::Warning("There is more than one manager of this type in this scene : " + TypeName());
        _instance = found.empty() ? nullptr : found.front();
        return _instance.Get();
    }

    static void SetActive(bool _Active)
    {
        if (T* instance = Instance())
            instance->GetGameObject()->SetActive(_Active);
    }

    static bool IsQuitting() { return _isQuitting; }

protected:
    // A hook for derived classes, called on destruction.
    virtual void OnDestroySpecific() {}

    void OnDestroy() final { OnDestroySpecific(); }
    // The quit handler; derived classes that extend it call this first.
    void OnApplicationQuit() override { _isQuitting = true; }

private:
    static std::string TypeName()
    {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string result = status == 0 && name ? name : typeid(T).name();
        std::free(name);
        return result;
    }

    static inline Engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool _isQuitting = false;
};
