// Event<Args...>: a multicast event. Subscribe returns an RAII Subscription that removes the
// handler when it goes away. Handlers may subscribe or unsubscribe (themselves or others) while
// the event is raised: removed handlers are not called any more, added ones wait for the next raise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

namespace detail
{
struct EventStateBase
{
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t _Id) = 0;
};
} // namespace detail

class Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> _State, uint64_t _Id)
        : m_State(std::move(_State)), m_Id(_Id)
    {
    }
    ~Subscription() { Reset(); }
    Subscription(Subscription&& _Other) noexcept
        : m_State(std::move(_Other.m_State)), m_Id(std::exchange(_Other.m_Id, 0))
    {
    }
    Subscription& operator=(Subscription&& _Other) noexcept
    {
        if (this != &_Other)
        {
            Reset();
            m_State = std::move(_Other.m_State);
            m_Id = std::exchange(_Other.m_Id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset()
    {
        if (auto state = m_State.lock())
            state->Remove(m_Id);
        m_State.reset();
        m_Id = 0;
    }
    bool IsActive() const { return !m_State.expired() && m_Id != 0; }

private:
    std::weak_ptr<detail::EventStateBase> m_State;
    uint64_t m_Id = 0;
};

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler _Handler)
    {
        uint64_t id = ++m_State->nextId;
        m_State->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(_Handler)}));
        return Subscription(m_State, id);
    }

    void Invoke(Args... _Args) const
    {
        // Keep the state and a snapshot alive: a handler may destroy the owner of this event.
        std::shared_ptr<State> state = m_State;
        std::vector<std::shared_ptr<Entry>> snapshot = state->entries;
        for (const auto& entry : snapshot)
            if (entry->id != 0)
                entry->handler(_Args...);
    }

    bool HasSubscribers() const { return !m_State->entries.empty(); }
    size_t SubscriberCount() const { return m_State->entries.size(); }

private:
    struct Entry
    {
        uint64_t id; // 0 once removed
        Handler handler;
    };
    struct State : detail::EventStateBase
    {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t nextId = 0;

        void Remove(uint64_t _Id) override
        {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if ((*it)->id == _Id)
                {
                    (*it)->id = 0;
                    entries.erase(it);
                    return;
                }
        }
    };

    std::shared_ptr<State> m_State = std::make_shared<State>();
};

// A bag of subscriptions released together (a component's "unsubscribe on destruction").
class Subscriptions
{
public:
    void Add(Subscription _Subscription) { m_List.push_back(std::move(_Subscription)); }
    Subscriptions& operator+=(Subscription _Subscription)
    {
        Add(std::move(_Subscription));
        return *this;
    }
    void Clear() { m_List.clear(); }

private:
    std::vector<Subscription> m_List;
};

} // namespace Engine
