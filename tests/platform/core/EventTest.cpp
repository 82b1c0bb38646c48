/*
 * Checks that an event calls its handlers only while their subscriptions live, also when the list
 * changes during a raise or the event dies first.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Engine;

TEST(EventTest, SubscriptionEndsWithItsScope)
{
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int _V) { sum += _V; });
        e.Invoke(2);
        EXPECT_TRUE(e.HasSubscribers());
    }
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, HandlersMayChangeTheListWhileRaised)
{
    Event<> e;
    std::vector<int> calls;
    // Optionals let a handler end a subscription by resetting it. They are declared ahead of the
    // lambdas that capture them by reference.
    std::optional<Subscription> a, b, c, late;
    a = e.Subscribe(
        [&]
        {
            calls.push_back(1);
            a.reset(); // itself
            b.reset(); // one that has not run yet
            late = e.Subscribe([&] { calls.push_back(4); });
        });
    b = e.Subscribe([&] { calls.push_back(2); });
    c = e.Subscribe([&] { calls.push_back(3); });
    // The first handler removes itself and the second, and adds a fourth. The third still runs,
    // but the new one waits for the next raise, giving 1, 3 and then 3, 4.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
}

TEST(EventTest, SubscriptionOutlivingTheEventIsHarmless)
{
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    // The event is already gone, so the reset must not reach into it.
    s.Reset();
    EXPECT_FALSE(s.IsActive());
}
