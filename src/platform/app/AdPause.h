// AdPause: a phone's advert service takes the whole screen and the app is paused behind it. While
// the advert SDK shows a full-screen card, the scene gets what a phone would send — the focus lost,
// then the pause — and game time stands still; the card runs on real time and closes as usual.
// When the card goes, the scene is resumed and then gets its focus back.
#pragma once

namespace Engine
{
class Scene;

class AdPause
{
public:
    // Once a frame, after the SDK's tick and the UI's input, before the scene's frame.
    void Follow(Scene& _Scene);

private:
    bool m_Covered = false;
};

} // namespace Engine
