// The stuck rule: a minute of game time without getting on or getting nearer.
#include "autoplay/StuckWatch.h"

#include <gtest/gtest.h>

using Autoplay::StuckWatch;

// Each case feeds one watch a timed series of looks and checks the answer after every one, so both
// the moment it turns stuck and the quiet before it are pinned.
TEST(StuckWatchTest, AMinuteWithoutProgressIsStuck)
{
    struct Look
    {
        double time;
        const char* progress;
        glm::vec3 target;
        float distance;
        bool stuck;
    };
    struct Case
    {
        const char* what;
        std::vector<Look> looks;
    };
    const glm::vec3 a(10.f, 0.f, 0.f), b(-10.f, 0.f, 0.f);
    // In the second case the distance last falls at 100 s, so 150 s is fine and 160 s is stuck. A
    // whole unit nearer restarts the minute, while 5 to 4.7 does not. A new target sets a new
    // distance to beat but leaves the clock alone: 19 after 20 counts at 70 s, although the
    // earlier target was 5 away.
    const Case cases[] = {
        {"standing still a minute", {{0, "p", a, 5, false}, {59.9, "p", a, 5, false}, {60, "p", a, 5, true}}},
        {"getting nearer keeps it going",
         {{0, "p", a, 9, false},
          {50, "p", a, 8, false},
          {100, "p", a, 7, false},
          {150, "p", a, 7, false},
          {160, "p", a, 7, true}}},
        {"steps back and forth do not count",
         {{0, "p", a, 5, false},
          {30, "p", a, 4.8f, false},
          {45, "p", a, 5.2f, false},
          {60, "p", a, 4.7f, true}}},
        {"something achieved starts the minute again",
         {{0, "p", a, 5, false}, {50, "q", a, 5, false}, {109, "q", a, 5, false}, {110, "q", a, 5, true}}},
        {"switching targets is no progress",
         {{0, "p", a, 5, false}, {20, "p", b, 5, false}, {40, "p", a, 5, false}, {60, "p", b, 5, true}}},
        {"a new target is measured afresh: nearer to it counts",
         {{0, "p", a, 5, false},
          {50, "p", b, 20, false},
          {70, "p", b, 19, false},
          {129, "p", b, 19, false},
          {130, "p", b, 19, true}}},
    };
    for (const Case& c : cases)
    {
        // A fresh watch per case keeps one case's clock and best distance out of the next.
        StuckWatch watch;
        for (const Look& look : c.looks)
            EXPECT_EQ(watch.Look(look.time, look.progress, look.target, look.distance), look.stuck)
                << c.what << " at " << look.time;
    }
}

TEST(StuckWatchTest, RestingIsNotBeingStuck)
{
    StuckWatch watch;
    EXPECT_FALSE(watch.Look(0, "p", glm::vec3(0.f), 0));
    // The minute runs from the rest at 100 s, so 150 s is fine and 160 s is stuck.
    watch.Rest(100);
    EXPECT_FALSE(watch.Look(150, "p", glm::vec3(0.f), 0));
    EXPECT_TRUE(watch.Look(160, "p", glm::vec3(0.f), 0));
}
