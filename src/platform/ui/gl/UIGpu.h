// Internal to the UI: its GL side — the shader, one vertex and one index buffer refilled every frame,
// and the atlas texture, uploaded again when the atlas changed. Owned by UI::GpuScope.
#pragma once

#include "platform/ui/UIMesh.h"

#include <glm/glm.hpp>

namespace Engine::UI::detail
{

bool HasGpu();

// Draws the mesh over the current frame: its first _WorldIndices indices through _WorldViewProj,
// depth-tested, the rest through _ScreenProjection. Returns the number of draw calls.
int DrawMesh(const UIMesh& _Mesh, size_t _WorldIndices, const glm::mat4& _WorldViewProj,
             const glm::mat4& _ScreenProjection, const glm::ivec2& _DrawableSize);

} // namespace Engine::UI::detail
