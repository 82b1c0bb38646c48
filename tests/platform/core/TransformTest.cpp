/*
 * Feeds NaN and infinity to the transform setters of an object and checks that each call is
 * refused as a whole: an error naming the object's path and the bad value is logged, and the local
 * position, rotation and scale stay as they were. All cases run through one loop, which builds a
 * fresh parent and child for each.
 */
#include "SceneFixture.h"

#include "platform/core/Log.h"

#include <functional>
#include <limits>

using namespace Engine;

namespace
{
constexpr float c_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float c_Inf = std::numeric_limits<float>::infinity();
class TransformTest : public SceneTest
{
};
} // namespace

TEST_F(TransformTest, SettersRefuseValuesThatAreNotFinite)
{
    struct Case
    {
        // Joined into the expected message, so it has to match the logged wording exactly.
        const char* m_What; // as the log names it
        std::function<void(GameObject*)> m_Set;
    };
    const glm::quat turn = glm::angleAxis(1.f, glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"local position",
         [](GameObject* _O) {
             _O->SetLocalPosition({c_NaN, 0, 0});
         }},
        {"local rotation", [](GameObject* _O) { _O->SetLocalRotation(glm::quat(1, 0, c_Inf, 0)); }},
        {"local scale",
         [](GameObject* _O) {
             _O->SetLocalScale({1, -c_Inf, 1});
         }},
        {"position",
         [](GameObject* _O) {
             _O->SetPosition({0, 0, c_Inf});
         }},
        {"rotation", [](GameObject* _O) { _O->SetRotation(glm::quat(c_NaN, 0, 0, 0)); }},
        {"position",
         [&](GameObject* _O) {
             _O->SetPositionAndRotation({c_NaN, 0, 0}, turn);
         }},
        {"rotation",
         [](GameObject* _O) {
             // The position is finite here and only the rotation is bad. The position must not be
             // applied either, or the check for (1, 2, 3) below fails.
             _O->SetPositionAndRotation({5, 0, 0}, glm::quat(1, c_NaN, 0, 0));
         }},
        {"rotation",
         [](GameObject* _O) {
             // A target that is not finite gives no usable direction, so the error is about the
             // rotation.
             _O->LookAt({c_NaN, 0, 0});
         }},
        // Under a parent of zero scale a finite world position has no local one.
        {"local position",
         [](GameObject* _O)
         {
             _O->GetParent()->SetLocalScale(glm::vec3(0.f));
             _O->SetPosition({1, 2, 3});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        GameObject* parent = Create("Level");
        GameObject* o = Create("Bridge", parent);
        o->SetLocalPosition({1, 2, 3});
        o->SetLocalRotation(turn);
        o->SetLocalScale({2, 2, 2});

        Log::Capture log;
        c.m_Set(o);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("[Transform] Level/Bridge: the ") + c.m_What +
                                                      " is not finite"));
        // Compared exactly, without a tolerance, because a refused call must not write the values
        // back even slightly changed.
        EXPECT_EQ(o->GetLocalPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(o->GetLocalRotation(), turn);
        EXPECT_EQ(o->GetLocalScale(), glm::vec3(2, 2, 2));
        m_Scene.Destroy(parent);
        Step();
    }
}
