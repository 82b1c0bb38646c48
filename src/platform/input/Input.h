// Input: one pointer (the mouse or one finger) and a few keys, as the frame sees them.
// The backend feeds it before each frame; game code reads it. Positions are in pixels of the
// drawable surface from the bottom-left corner, y up (the space the camera converts to and from).
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace Engine::Input
{

bool GetPointerDown(); // pressed this frame
bool GetPointer();     // held (includes the frame it was pressed)
bool GetPointerUp();   // released this frame
glm::vec2 GetPointerPosition();
glm::vec2 GetScreenSize();

// Keys by name: "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Escape", "Space", "F1"...
bool GetKey(std::string_view _Name);
bool GetKeyDown(std::string_view _Name);

// Only one finger is ever tracked; the flag is kept for the game's set-up call.
void SetMultiTouchEnabled(bool _Enabled);
bool IsMultiTouchEnabled();

// --- For backends ------------------------------------------------------------------------------
// Starts a new frame: "down" and "up" flags of the previous frame are cleared.
void BeginFrame();
void SetScreenSize(glm::vec2 _Size);
void PointerPressed(glm::vec2 _Position);
void PointerMoved(glm::vec2 _Position);
void PointerReleased(glm::vec2 _Position);
void KeyChanged(std::string_view _Name, bool _Down);
// Lets go of everything (focus lost).
void ReleaseAll();

} // namespace Engine::Input
