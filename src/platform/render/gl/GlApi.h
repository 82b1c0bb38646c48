// The GL ES 3.0 functions the renderer uses, loaded at run time through the window's loader
// (SDL_GL_GetProcAddress on desktop): nothing links to libGL. This header only declares our own
// table; GL headers are included by the .cpp files of this folder for their constants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{

// Same layouts as the Khronos types, named in our namespace so no GL header is needed here.
namespace Gl
{
using Enum = unsigned int;
using Uint = unsigned int;
using Int = int;
using Sizei = int;
using Float = float;
using Boolean = unsigned char;
using Bitfield = unsigned int;
using Char = char;
using Ubyte = unsigned char;
using Sizeiptr = std::ptrdiff_t;
using Intptr = std::intptr_t;
using Uint64 = std::uint64_t;
using Sync = void*; // GLsync: an opaque pointer
} // namespace Gl

#ifdef __EMSCRIPTEN__
// Emscripten (3.1.6) hands out glClientWaitSync with its 64-bit timeout split in 32-bit halves,
// low first; calling it with one 64-bit value stops the page with a signature mismatch.
#define AIRLANDS_GL_CLIENT_WAIT_SYNC_PARAMS (Gl::Sync, Gl::Bitfield, Gl::Uint, Gl::Uint)
#else
// Here the timeout is a single 64-bit count of nanoseconds, as GL ES 3.0 defines it. The list has
// a macro of its own because an #ifdef cannot stand inside the definition of
// AIRLANDS_GL_FUNCTIONS. A call has to match the build: 5,000,000,000 ns is passed as it is here,
// but as 705,032,704 and then 1 under Emscripten. Code that waits on a fence in both builds
// therefore needs the same #ifdef around its call. The member's type is made from this list, so a
// call with the wrong number of arguments does not compile.
#define AIRLANDS_GL_CLIENT_WAIT_SYNC_PARAMS (Gl::Sync, Gl::Bitfield, Gl::Uint64)
#endif

// Returns the address of a GL function by name, or null.
using GlProcLoader = void* (*)(const char* _Name);

// X(name, return type, parameter list): one entry per GL function, called as gl.Name(...).
#define AIRLANDS_GL_FUNCTIONS(X)                                                                             \
    X(GetError, Gl::Enum, ())                                                                                \
    X(Finish, void, ())                                                                                      \
    X(GetString, const Gl::Ubyte*, (Gl::Enum))                                                               \
    X(GetIntegerv, void, (Gl::Enum, Gl::Int*))                                                               \
    X(Enable, void, (Gl::Enum))                                                                              \
    X(Disable, void, (Gl::Enum))                                                                             \
    X(Clear, void, (Gl::Bitfield))                                                                           \
    X(ClearColor, void, (Gl::Float, Gl::Float, Gl::Float, Gl::Float))                                        \
    X(ClearDepthf, void, (Gl::Float))                                                                        \
    X(Viewport, void, (Gl::Int, Gl::Int, Gl::Sizei, Gl::Sizei))                                              \
    X(Scissor, void, (Gl::Int, Gl::Int, Gl::Sizei, Gl::Sizei))                                               \
    X(BlendFunc, void, (Gl::Enum, Gl::Enum))                                                                 \
    X(DepthMask, void, (Gl::Boolean))                                                                        \
    X(DepthFunc, void, (Gl::Enum))                                                                           \
    X(CullFace, void, (Gl::Enum))                                                                            \
    X(FrontFace, void, (Gl::Enum))                                                                           \
    X(PixelStorei, void, (Gl::Enum, Gl::Int))                                                                \
    X(ReadPixels, void, (Gl::Int, Gl::Int, Gl::Sizei, Gl::Sizei, Gl::Enum, Gl::Enum, void*))                 \
    X(GenBuffers, void, (Gl::Sizei, Gl::Uint*))                                                              \
    X(DeleteBuffers, void, (Gl::Sizei, const Gl::Uint*))                                                     \
    X(BindBuffer, void, (Gl::Enum, Gl::Uint))                                                                \
    X(BufferData, void, (Gl::Enum, Gl::Sizeiptr, const void*, Gl::Enum))                                     \
    X(GenVertexArrays, void, (Gl::Sizei, Gl::Uint*))                                                         \
    X(DeleteVertexArrays, void, (Gl::Sizei, const Gl::Uint*))                                                \
    X(BindVertexArray, void, (Gl::Uint))                                                                     \
    X(EnableVertexAttribArray, void, (Gl::Uint))                                                             \
    X(VertexAttribPointer, void, (Gl::Uint, Gl::Int, Gl::Enum, Gl::Boolean, Gl::Sizei, const void*))         \
    X(DrawElements, void, (Gl::Enum, Gl::Sizei, Gl::Enum, const void*))                                      \
    X(CreateShader, Gl::Uint, (Gl::Enum))                                                                    \
    X(DeleteShader, void, (Gl::Uint))                                                                        \
    X(ShaderSource, void, (Gl::Uint, Gl::Sizei, const Gl::Char* const*, const Gl::Int*))                     \
    X(CompileShader, void, (Gl::Uint))                                                                       \
    X(GetShaderiv, void, (Gl::Uint, Gl::Enum, Gl::Int*))                                                     \
    X(GetShaderInfoLog, void, (Gl::Uint, Gl::Sizei, Gl::Sizei*, Gl::Char*))                                  \
    X(CreateProgram, Gl::Uint, ())                                                                           \
    X(DeleteProgram, void, (Gl::Uint))                                                                       \
    X(AttachShader, void, (Gl::Uint, Gl::Uint))                                                              \
    X(LinkProgram, void, (Gl::Uint))                                                                         \
    X(GetProgramiv, void, (Gl::Uint, Gl::Enum, Gl::Int*))                                                    \
    X(GetProgramInfoLog, void, (Gl::Uint, Gl::Sizei, Gl::Sizei*, Gl::Char*))                                 \
    X(UseProgram, void, (Gl::Uint))                                                                          \
    X(GetUniformLocation, Gl::Int, (Gl::Uint, const Gl::Char*))                                              \
    X(GetActiveUniform, void, (Gl::Uint, Gl::Uint, Gl::Sizei, Gl::Sizei*, Gl::Int*, Gl::Enum*, Gl::Char*))   \
    X(Uniform1i, void, (Gl::Int, Gl::Int))                                                                   \
    X(Uniform1f, void, (Gl::Int, Gl::Float))                                                                 \
    X(Uniform1fv, void, (Gl::Int, Gl::Sizei, const Gl::Float*))                                              \
    X(Uniform2fv, void, (Gl::Int, Gl::Sizei, const Gl::Float*))                                              \
    X(Uniform3fv, void, (Gl::Int, Gl::Sizei, const Gl::Float*))                                              \
    X(Uniform4fv, void, (Gl::Int, Gl::Sizei, const Gl::Float*))                                              \
    X(UniformMatrix3fv, void, (Gl::Int, Gl::Sizei, Gl::Boolean, const Gl::Float*))                           \
    X(UniformMatrix4fv, void, (Gl::Int, Gl::Sizei, Gl::Boolean, const Gl::Float*))                           \
    X(GenTextures, void, (Gl::Sizei, Gl::Uint*))                                                             \
    X(DeleteTextures, void, (Gl::Sizei, const Gl::Uint*))                                                    \
    X(BindTexture, void, (Gl::Enum, Gl::Uint))                                                               \
    X(ActiveTexture, void, (Gl::Enum))                                                                       \
    X(TexImage2D, void,                                                                                      \
      (Gl::Enum, Gl::Int, Gl::Int, Gl::Sizei, Gl::Sizei, Gl::Int, Gl::Enum, Gl::Enum, const void*))          \
    X(TexParameteri, void, (Gl::Enum, Gl::Enum, Gl::Int))                                                    \
    X(GenerateMipmap, void, (Gl::Enum))                                                                      \
    X(GenFramebuffers, void, (Gl::Sizei, Gl::Uint*))                                                         \
    X(DeleteFramebuffers, void, (Gl::Sizei, const Gl::Uint*))                                                \
    X(BindFramebuffer, void, (Gl::Enum, Gl::Uint))                                                           \
    X(FramebufferTexture2D, void, (Gl::Enum, Gl::Enum, Gl::Enum, Gl::Uint, Gl::Int))                         \
    X(FramebufferRenderbuffer, void, (Gl::Enum, Gl::Enum, Gl::Enum, Gl::Uint))                               \
    X(CheckFramebufferStatus, Gl::Enum, (Gl::Enum))                                                          \
    X(GenRenderbuffers, void, (Gl::Sizei, Gl::Uint*))                                                        \
    X(DeleteRenderbuffers, void, (Gl::Sizei, const Gl::Uint*))                                               \
    X(BindRenderbuffer, void, (Gl::Enum, Gl::Uint))                                                          \
    X(RenderbufferStorage, void, (Gl::Enum, Gl::Enum, Gl::Sizei, Gl::Sizei))                                 \
    X(FenceSync, Gl::Sync, (Gl::Enum, Gl::Bitfield))                                                         \
    X(ClientWaitSync, Gl::Enum, AIRLANDS_GL_CLIENT_WAIT_SYNC_PARAMS)                                         \
    X(DeleteSync, void, (Gl::Sync))

// A table of plain function pointers, one member for each entry of the list above. They are null
// until Load fills them, and calling a null one is undefined, so use the table after Load has
// returned true. When Load returns false, the entries before the missing one may be set already,
// so a single non-null member proves nothing about the rest. The table owns no GL object and needs
// no clean-up; a copy holds the same addresses. Calls still need a current GL context on the
// calling thread. A const reference is enough to draw with, because a call reads the pointer and
// does not change it.
struct GlApi
{
// Turns an entry into a member that starts as null: X(DepthMask, void, (Gl::Boolean)) becomes
// void(*DepthMask)(Gl::Boolean) = nullptr. The parameter list carries its own brackets for two
// reasons: its commas then do not split it into several macro arguments, and it can be placed
// behind the pointer's name unchanged. A function without parameters therefore still needs its
// empty pair. The member's name has no "gl" in front; Load adds that when it asks for the address,
// so an entry written with the prefix would be looked up as "glgl...". The macro is undefined
// right after use to keep it out of the files that include this header.
#define AIRLANDS_GL_DECLARE(name, ret, params) ret(*name) params = nullptr;
    // Load expands the same list, so a function added there is both declared and loaded, with no
    // second place to edit. It also becomes required: if the loader returns null for it, the whole
    // load fails, so something optional, such as an extension, does not belong in the list. Check
    // the return type and parameters of a new entry against the GL definition by hand, because
    // Load casts a void* to that type and the compiler cannot notice a mismatch. The order of the
    // list is the order of loading, so when several functions are absent, the one nearest the top
    // is reported.
    AIRLANDS_GL_FUNCTIONS(AIRLANDS_GL_DECLARE)
#undef AIRLANDS_GL_DECLARE

    // Fills every entry; false (with the missing name in _Missing) when one is absent.
    bool Load(GlProcLoader _Loader, const char** _Missing);
};

} // namespace Engine
