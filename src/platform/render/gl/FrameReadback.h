// Reading back the frame drawn so far from the default framebuffer, for screenshots; shared by
// the desktop and the browser windows.
#pragma once

#include "platform/render/Image.h"
#include "platform/render/gl/GlApi.h"

#include <glm/glm.hpp>

namespace Engine
{

// The _Size pixels drawn so far (call before the swap), top row first, opaque.
Image ReadFrame(const GlApi& _Gl, glm::ivec2 _Size);

} // namespace Engine
