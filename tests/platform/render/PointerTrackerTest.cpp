/*
 * Checks how mouse and touch input are merged into one pointer. Down, Move, Up and Cancel update
 * the shared state and return an event only when the pointer being followed is concerned.
 * BeginFrame starts a new frame by clearing the pressed flag, while held lasts until the pointer
 * is lifted.
 */
#include "platform/app/WindowEvents.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{
using Source = PointerTracker::Source;

TEST(PointerTracker, MouseDownHeldUp)
{
    PointerTracker pointer;
    pointer.BeginFrame();
    std::optional<WindowEvent> down = pointer.Down(Source::Mouse, 0, {10, 20});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->m_Type, WindowEventType::PointerDown);
    EXPECT_TRUE(pointer.GetState().m_Pressed);
    EXPECT_TRUE(pointer.GetState().m_Held);

    pointer.BeginFrame();
    EXPECT_FALSE(pointer.GetState().m_Pressed);
    std::optional<WindowEvent> move = pointer.Move(Source::Mouse, 0, {15, 25});
    ASSERT_TRUE(move);
    EXPECT_EQ(move->m_Type, WindowEventType::PointerMove);
    EXPECT_EQ(pointer.GetState().m_Position, glm::vec2(15, 25));

    pointer.BeginFrame();
    ASSERT_TRUE(pointer.Up(Source::Mouse, 0, {16, 26}));
    EXPECT_TRUE(pointer.GetState().m_Released);
    EXPECT_FALSE(pointer.GetState().m_Held);
    // A hovering mouse moves the position without an event.
    EXPECT_FALSE(pointer.Move(Source::Mouse, 0, {30, 40}));
    // The position still follows the hovering mouse, so code that polls the state sees it although
    // no event was sent.
    EXPECT_EQ(pointer.GetState().m_Position, glm::vec2(30, 40));
}

TEST(PointerTracker, OnlyTheFirstFingerCounts)
{
    PointerTracker pointer;
    // Finger 7 now owns the pointer. Until it lifts, other fingers and the mouse neither return
    // events nor move the position, which stays at (1, 1).
    ASSERT_TRUE(pointer.Down(Source::Touch, 7, {1, 1}));
    EXPECT_FALSE(pointer.Down(Source::Touch, 8, {2, 2}));
    EXPECT_FALSE(pointer.Move(Source::Touch, 8, {3, 3}));
    EXPECT_FALSE(pointer.Down(Source::Mouse, 0, {4, 4}));
    EXPECT_FALSE(pointer.Up(Source::Touch, 8, {3, 3}));
    EXPECT_FALSE(pointer.Move(Source::Mouse, 0, {5, 5}));
    EXPECT_EQ(pointer.GetState().m_Position, glm::vec2(1, 1));
    ASSERT_TRUE(pointer.Up(Source::Touch, 7, {6, 6}));
    // Once lifted, the next finger is the pointer.
    EXPECT_TRUE(pointer.Down(Source::Touch, 8, {2, 2}));
}

TEST(PointerTracker, TapWithinOneFrameIsBothPressedAndReleased)
{
    PointerTracker pointer;
    pointer.BeginFrame();
    pointer.Down(Source::Mouse, 0, {1, 1});
    pointer.Up(Source::Mouse, 0, {1, 1});
    // Both flags last until the next BeginFrame, so a tap shorter than a frame isn't lost to code
    // that looks at the state once per frame.
    EXPECT_TRUE(pointer.GetState().m_Pressed);
    EXPECT_TRUE(pointer.GetState().m_Released);
    EXPECT_FALSE(pointer.GetState().m_Held);
}

TEST(PointerTracker, CancelLiftsAHeldPointer)
{
    PointerTracker pointer;
    // With nothing held there is nothing to lift, so no stray PointerUp is sent.
    EXPECT_FALSE(pointer.Cancel());
    pointer.Down(Source::Touch, 1, {5, 5});
    // Cancel is given no position, so the event carries the last one known, here (5, 5).
    std::optional<WindowEvent> up = pointer.Cancel();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->m_Type, WindowEventType::PointerUp);
    EXPECT_EQ(up->m_Position, glm::vec2(5, 5));
    EXPECT_FALSE(pointer.GetState().m_Held);
}

} // namespace
} // namespace Engine
