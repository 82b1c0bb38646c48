// LineStack: lines made at run time inside a container, stacked top down in the order they were
// made; inactive or destroyed lines leave no gap.
#pragma once

namespace Engine::UI
{
class UIRect;
}

// Hangs every live, active child of _Container from its top edge, _Spacing canvas units apart.
void StackLines(Engine::UI::UIRect* _Container, float _Spacing);
