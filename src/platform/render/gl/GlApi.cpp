/*
 * Fills the function table by asking the loader for each listed name, stopping at the first it
 * cannot get.
 */
#include "platform/render/gl/GlApi.h"

namespace Engine
{

bool GlApi::Load(GlProcLoader _Loader, const char** _Missing)
{
    if (!_Loader)
    {
        *_Missing = "(no loader)";
        return false;
    }
// For Finish this looks up "glFinish" and stores it in the member Finish. The return leaves Load
// itself, so entries after a missing one are not filled and the table must not be used.
#define AIRLANDS_GL_LOAD(name, ret, params)                                                                  \
    name = reinterpret_cast<ret(*) params>(_Loader("gl" #name));                                             \
    if (!name)                                                                                               \
    {                                                                                                        \
        *_Missing = "gl" #name;                                                                              \
        return false;                                                                                        \
    }
    AIRLANDS_GL_FUNCTIONS(AIRLANDS_GL_LOAD)
#undef AIRLANDS_GL_LOAD
    return true;
}

} // namespace Engine
