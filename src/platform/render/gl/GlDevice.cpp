// Runs sorted draw lists on OpenGL ES 3 and keeps the GPU copies of programs, meshes and textures
// that they need. A frame is BeginFrame, a Draw for each view, then EndFrame. Draw looks up the
// program, mesh and textures of an item, which builds or uploads what is new or has moved to
// another version, then sets state and uniforms and issues the call. The caches share a frame
// counter, which drives eviction, and a draw stamp, which avoids setting view uniforms twice. GL
// is called through a loaded function table, so the GL header is included without prototypes.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include "platform/render/gl/GlDevice.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlObjects.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Engine
{
namespace
{
// GPU copies not drawn for this many frames are freed.
constexpr uint64_t c_UnusedFrames = 300;
// Uploads bind textures on a unit no program samples, so they never unbind a texture in use.
constexpr Gl::Enum c_UploadUnit = GL_TEXTURE0 + 15;
// How long the end of a frame waits for the frame before it. WebGL allows no wait at all (only
// asking); there the browser's animation frames pace the drawing instead.
#ifdef __EMSCRIPTEN__
constexpr Gl::Uint64 c_FrameWaitNs = 0;
#else
constexpr Gl::Uint64 c_FrameWaitNs = 1'000'000'000;
#endif

// One interleaved vertex as it lies in the GPU buffer. Upload describes this layout to GL with
// offsetof and sizeof, so a new field needs an attribute there and a matching shader input.
struct Vertex
{
    float m_Position[3];
    float m_Normal[3];
    float m_Uv[2];
    uint8_t m_Colour[4];
};
// 12 + 12 + 8 + 4 bytes. Padding would not break the offsets, but it would grow every vertex
// unnoticed.
static_assert(sizeof(Vertex) == 36);

// The GPU copy of one mesh. m_Version is the mesh version last uploaded, and m_LastFrame is the
// frame that last asked for it, which Evict compares with the current one.
struct MeshEntry
{
    GlVertexArray m_Vao;
    GlBuffer m_Vertices;
    GlBuffer m_Indices;
    uint64_t m_Version = 0;
    uint64_t m_LastFrame = 0;
};

// The GPU copy of one texture, or a render target with its own framebuffer and depth buffer.
struct TextureEntry
{
    GlTexture m_Texture;
    GlFramebuffer m_Framebuffer; // render targets only
    GlRenderbuffer m_Depth;
    uint64_t m_Version = 0;
    uint64_t m_LastFrame = 0;
    // Result of the last upload. It is false for an empty image or an incomplete framebuffer, and
    // stays so until the texture's version changes, so a bad texture is not tried again on each
    // draw.
    bool m_Valid = false;
};

// One material parameter of a linked program, found by asking GL for its active uniforms.
// m_ParamId is the key that material parameters and shader defaults are matched by.
struct ParamUniform
{
    int m_ParamId;
    Gl::Int m_Location;
    Gl::Enum m_Type;
    Gl::Int m_Size;    // array length
    int m_TextureUnit; // samplers only
};

// A linked program with its uniform locations and a record of what its uniforms hold now. GL keeps
// uniform values per program, so that record stays true while other programs are in use.
struct ProgramEntry
{
    GlProgram m_Program;
    uint64_t m_LibraryVersion = 0;
    bool m_Failed = false;
    // A location of -1 means the shader does not use that uniform. GL ignores uniform calls on -1,
    // so the setters need no checks.
    Gl::Int m_Model = -1, m_ViewProj = -1, m_NormalMatrix = -1, m_CameraPos = -1, m_CameraRight = -1,
            m_CameraUp = -1, m_Time = -1, m_FogColour = -1, m_FogRange = -1, m_FogClearings = -1,
            m_FogClearingCount = -1, m_LightDir = -1, m_LightColour = -1, m_Ambient = -1;
    std::vector<ParamUniform> m_Params;
    uint64_t m_ViewStamp = 0;  // the Draw call whose view uniforms are set
    uint64_t m_MaterialId = 0; // the material whose parameters are set
    uint64_t m_MaterialVersion = 0;
};

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. Values outside the range
// are clamped first, so 1.7 gives 255 instead of wrapping.
uint8_t ToByte(float _V)
{
    return uint8_t(std::clamp(_V, 0.f, 1.f) * 255.f + 0.5f);
}
} // namespace

// All state of the device. It lives on the heap and must keep its address, because GL objects and
// fences hold a pointer to the function table inside it.
struct GlDevice::Impl
{
    // Declared first and so destroyed last: the members below release their GL objects through it.
    GlApi gl;
    std::unordered_map<std::string, ProgramEntry> programs;
    std::unordered_map<uint64_t, MeshEntry> meshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    GlTexture white;
    GlFence previousFrame;
    bool reportedWait = false;
    // Starts at 1 and is advanced at the end of EndFrame.
    uint64_t frame = 1;
    // Draw raises this before using it, so the first stamp is 1 and never equals the 0 of a
    // freshly built program.
    uint64_t drawStamp = 0;
    glm::ivec2 drawable{0};
    int reportedErrors = 0;
    // The scratch vectors keep their capacity between uploads, so meshes that change often do not
    // allocate each time. Their contents mean nothing outside Upload.
    std::vector<Vertex> vertexScratch;
    std::vector<glm::vec3> positionScratch, normalScratch;
    std::vector<float> zeros;

    // --- Programs -------------------------------------------------------------------------------
    void Build(ProgramEntry& _Entry, const ShaderDesc& _Shader)
    {
        _Entry = ProgramEntry{};
        _Entry.m_LibraryVersion = ShaderLibrary::GetVersion();
        // Set before the build so that the early return leaves a failed entry. With the library
        // version already stored, GetProgram does not compile it again, or log the error again,
        // until the library changes.
        _Entry.m_Failed = true;
        GlProgram program = BuildProgram(gl, std::string(ShaderLibrary::VertexPrelude()) + _Shader.m_Vertex,
                                         std::string(ShaderLibrary::FragmentPrelude()) + _Shader.m_Fragment,
                                         "[Renderer] shader '" + _Shader.m_Name + "'");
        if (!program)
            return;
        const Gl::Uint id = program.Get();
        auto at = [&](const char* _Name) { return gl.GetUniformLocation(id, _Name); };
        _Entry.m_Model = at("u_Model");
        _Entry.m_ViewProj = at("u_ViewProj");
        _Entry.m_NormalMatrix = at("u_NormalMatrix");
        _Entry.m_CameraPos = at("u_CameraPos");
        _Entry.m_CameraRight = at("u_CameraRight");
        _Entry.m_CameraUp = at("u_CameraUp");
        _Entry.m_Time = at("u_Time");
        _Entry.m_FogColour = at("u_FogColour");
        _Entry.m_FogRange = at("u_FogRange");
        _Entry.m_FogClearings = at("u_FogClearings");
        _Entry.m_FogClearingCount = at("u_FogClearingCount");
        _Entry.m_LightDir = at("u_LightDir");
        _Entry.m_LightColour = at("u_LightColour");
        _Entry.m_Ambient = at("u_Ambient");

        // Material parameters are the uniforms whose names start with '_'.
        gl.UseProgram(id);
        Gl::Int count = 0;
        gl.GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        int units = 0;
        for (Gl::Int i = 0; i < count; ++i)
        {
            char name[256] = {};
            Gl::Sizei length = 0;
            Gl::Int size = 0;
            Gl::Enum type = 0;
            gl.GetActiveUniform(id, Gl::Uint(i), sizeof(name) - 1, &length, &size, &type, name);
            if (name[0] != '_')
                continue;
            std::string base(name, size_t(length));
            // GL reports an array as its first element: "_Weights[0]" becomes "_Weights", which is
            // the name that materials are matched by and which also gives the location of the
            // array's start.
            if (size_t bracket = base.find('['); bracket != std::string::npos)
                base.resize(bracket);
            ParamUniform u{ShaderParamId(base), gl.GetUniformLocation(id, base.c_str()), type, size, -1};
            if (type == GL_SAMPLER_2D)
            {
                // Samplers get units 0, 1, 2 and so on in the order GL lists them. Unit 15 is kept
                // for uploads, so 15 samplers fit and the 16th is reported and left out of
                // m_Params.
                if (GL_TEXTURE0 + Gl::Enum(units) == c_UploadUnit)
                {
                    Log::Error("[Renderer] shader '" + _Shader.m_Name + "' samples too many textures; '" +
                               base + "' stays unset");
                    continue;
                }
                u.m_TextureUnit = units++;
                // The unit is fixed for the life of the program; drawing later only changes which
                // texture is bound there.
                gl.Uniform1i(u.m_Location, u.m_TextureUnit);
            }
            _Entry.m_Params.push_back(u);
        }
        gl.UseProgram(0);
        // The entry takes the program only once everything is looked up, and only then stops
        // counting as failed.
        _Entry.m_Program = std::move(program);
        _Entry.m_Failed = false;
    }

    // Returns the program for the shader's name, building it when the library version has moved,
    // or null when the build failed. The pointer stays valid as the map grows, since unordered_map
    // does not move its elements.
    ProgramEntry* GetProgram(const ShaderDesc& _Shader)
    {
        ProgramEntry& entry = programs[_Shader.m_Name];
        if (entry.m_LibraryVersion != ShaderLibrary::GetVersion())
            Build(entry, _Shader);
        return entry.m_Failed ? nullptr : &entry;
    }

    // --- Meshes ---------------------------------------------------------------------------------
    MeshEntry* GetMesh(const Mesh& _Mesh, RenderStats& _Stats)
    {
        MeshEntry& entry = meshes[_Mesh.GetId()];
        entry.m_LastFrame = frame;
        if (entry.m_Version == _Mesh.GetVersion())
            return &entry;
        // The renderer only hands over valid meshes.
        entry.m_Version = _Mesh.GetVersion();
        Upload(entry, _Mesh);
        ++_Stats.m_Uploads;
        return &entry;
    }

    // Interleaves the mesh's separate arrays and sends them with the indices. Missing normals
    // become straight up, missing UVs zero and missing colours white; arrays that are present must
    // have one entry for each position.
    void Upload(MeshEntry& _Entry, const Mesh& _Mesh)
    {
        _Mesh.ComputeBlended(positionScratch, normalScratch);
        const auto& uvs = _Mesh.GetUvs();
        const auto& colours = _Mesh.GetColours();
        vertexScratch.resize(positionScratch.size());
        for (size_t i = 0; i < positionScratch.size(); ++i)
        {
            Vertex& v = vertexScratch[i];
            std::memcpy(v.m_Position, &positionScratch[i].x, sizeof(v.m_Position));
            glm::vec3 n = normalScratch.empty() ? glm::vec3(0, 1, 0) : normalScratch[i];
            std::memcpy(v.m_Normal, &n.x, sizeof(v.m_Normal));
            glm::vec2 uv = uvs.empty() ? glm::vec2(0.f) : uvs[i];
            std::memcpy(v.m_Uv, &uv.x, sizeof(v.m_Uv));
            glm::vec4 c = colours.empty() ? glm::vec4(1.f) : colours[i];
            v.m_Colour[0] = ToByte(c.r);
            v.m_Colour[1] = ToByte(c.g);
            v.m_Colour[2] = ToByte(c.b);
            v.m_Colour[3] = ToByte(c.a);
        }
        const bool first = !_Entry.m_Vao;
        if (first)
        {
            _Entry.m_Vao = GlVertexArray::Generate(gl);
            _Entry.m_Vertices = GlBuffer::Generate(gl);
            _Entry.m_Indices = GlBuffer::Generate(gl);
        }
        // The vertex array must be bound before the index buffer, because it records that binding.
        // DrawElements later finds the indices through it alone.
        gl.BindVertexArray(_Entry.m_Vao.Get());
        gl.BindBuffer(GL_ARRAY_BUFFER, _Entry.m_Vertices.Get());
        // Meshes that change after their first upload are generated ones: hint that they move.
        const Gl::Enum usage = first ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
        // Gives the same buffer object new storage, so a mesh may change its vertex count between
        // versions.
        gl.BufferData(GL_ARRAY_BUFFER, Gl::Sizeiptr(vertexScratch.size() * sizeof(Vertex)),
                      vertexScratch.data(), usage);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _Entry.m_Indices.Get());
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, Gl::Sizeiptr(_Mesh.GetIndices().size() * sizeof(uint32_t)),
                      _Mesh.GetIndices().data(), usage);
        // The attribute setup refers to the buffer object and not to its storage, so it is made
        // once and still holds after later uploads.
        if (first)
        {
            const Gl::Sizei stride = sizeof(Vertex);
            gl.EnableVertexAttribArray(0);
            gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                   (const void*)offsetof(Vertex, m_Position));
            gl.EnableVertexAttribArray(1);
            gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, m_Normal));
            gl.EnableVertexAttribArray(2);
            gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, m_Uv));
            gl.EnableVertexAttribArray(3);
            // Normalised bytes: the shader reads 255 as 1.0 and 0 as 0.0, the reverse of ToByte.
            gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   (const void*)offsetof(Vertex, m_Colour));
        }
        // Unbound so that a later index buffer binding cannot change this mesh.
        gl.BindVertexArray(0);
    }

    // --- Textures -------------------------------------------------------------------------------
    void SetSampling(TextureFilter _Filter, TextureWrap _Wrap, bool _Mipmaps)
    {
        Gl::Int wrap = _Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        Gl::Int mag = _Filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        Gl::Int min =
            _Filter == TextureFilter::Nearest ? GL_NEAREST : (_Mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    }

    // Returns the GPU copy, uploading it when the version differs, or null when it cannot be used.
    // An upload leaves the upload unit active, so callers must choose their own unit after this
    // call and not before.
    TextureEntry* GetTexture(const Texture& _Texture, RenderStats& _Stats)
    {
        TextureEntry& entry = textures[_Texture.GetId()];
        entry.m_LastFrame = frame;
        if (entry.m_Version == _Texture.GetVersion())
            return entry.m_Valid ? &entry : nullptr;
        entry.m_Version = _Texture.GetVersion();
        if (!entry.m_Texture)
            entry.m_Texture = GlTexture::Generate(gl);
        gl.ActiveTexture(c_UploadUnit);
        gl.BindTexture(GL_TEXTURE_2D, entry.m_Texture.Get());
        ++_Stats.m_Uploads;
        if (_Texture.IsRenderTarget())
        {
            // Null pixels only reserve storage; the contents are undefined until a view clears or
            // draws into it.
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _Texture.GetWidth(), _Texture.GetHeight(), 0, GL_RGBA,
                          GL_UNSIGNED_BYTE, nullptr);
            // A render target has only its base level, so it is sampled without mipmaps.
            SetSampling(TextureFilter::Linear, TextureWrap::Clamp, false);
            if (!entry.m_Framebuffer)
            {
                entry.m_Framebuffer = GlFramebuffer::Generate(gl);
                entry.m_Depth = GlRenderbuffer::Generate(gl);
            }
            // The depth buffer is sized again together with the colour texture, so both
            // attachments keep the same size when the target is resized.
            gl.BindRenderbuffer(GL_RENDERBUFFER, entry.m_Depth.Get());
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _Texture.GetWidth(),
                                   _Texture.GetHeight());
            // This can run in the middle of a Draw, when a material samples a target not yet
            // uploaded. The scope puts back the framebuffer being drawn into; without it, the
            // remaining items would land in this texture.
            ScopedFramebuffer bind(gl, entry.m_Framebuffer.Get());
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    entry.m_Texture.Get(), 0);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       entry.m_Depth.Get());
            entry.m_Valid = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (!entry.m_Valid)
                Log::Error("[Renderer] a render target of " + std::to_string(_Texture.GetWidth()) + "x" +
                           std::to_string(_Texture.GetHeight()) + " cannot be drawn into");
        }
        else
        {
            const Image& image = _Texture.GetImage();
            // With an empty image nothing is sent and the entry counts as invalid, so the caller
            // falls back to white.
            entry.m_Valid = !image.IsEmpty();
            if (entry.m_Valid)
            {
                gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
                gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.m_Width, image.m_Height, 0, GL_RGBA,
                              GL_UNSIGNED_BYTE, image.m_Pixels.data());
                const bool mipmaps = _Texture.GetFilter() == TextureFilter::Linear;
                if (mipmaps)
                    gl.GenerateMipmap(GL_TEXTURE_2D);
                SetSampling(_Texture.GetFilter(), _Texture.GetWrap(), mipmaps);
            }
        }
        gl.BindTexture(GL_TEXTURE_2D, 0);
        return entry.m_Valid ? &entry : nullptr;
    }

    // Makes the 1x1 white texture bound wherever a sampler has no usable texture. White leaves a
    // colour unchanged when the shader multiplies by the sample.
    void MakeWhite()
    {
        white = GlTexture::Generate(gl);
        const uint8_t pixel[4] = {255, 255, 255, 255};
        gl.ActiveTexture(c_UploadUnit);
        gl.BindTexture(GL_TEXTURE_2D, white.Get());
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        SetSampling(TextureFilter::Nearest, TextureWrap::Repeat, false);
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }

    // --- Uniforms -------------------------------------------------------------------------------
    void SetViewUniforms(ProgramEntry& _P, const glm::mat4& _ViewProj, const CameraView& _Camera,
                         const RenderEnvironment& _Env)
    {
        // Each Draw has its own stamp, so a second view in the same frame sets its camera again,
        // while further items of the same view return here.
        if (_P.m_ViewStamp == drawStamp)
            return;
        _P.m_ViewStamp = drawStamp;
        const FogSettings& fog = _Env.m_Fog;
        // A direction of almost zero length cannot be normalised without dividing by zero, so
        // straight down is used.
        const LightSettings& light = _Env.m_Light;
        glm::vec3 lightDir =
            glm::length(light.m_Direction) > 1e-6f ? glm::normalize(light.m_Direction) : glm::vec3(0, -1, 0);
        glm::vec3 right = _Camera.GetRight(), up = _Camera.GetUp();
        gl.UniformMatrix4fv(_P.m_ViewProj, 1, GL_FALSE, glm::value_ptr(_ViewProj));
        gl.Uniform3fv(_P.m_CameraPos, 1, &_Camera.m_Position.x);
        gl.Uniform3fv(_P.m_CameraRight, 1, &right.x);
        gl.Uniform3fv(_P.m_CameraUp, 1, &up.x);
        gl.Uniform1f(_P.m_Time, _Env.m_Time);
        // The alpha carries the fog switch: 1 for on, 0 for off. The alpha of the fog colour
        // setting itself is dropped.
        glm::vec4 fogColour(glm::vec3(fog.m_Colour), fog.m_Enabled ? 1.f : 0.f);
        glm::vec2 fogRange(fog.m_Start, fog.m_End);
        gl.Uniform4fv(_P.m_FogColour, 1, &fogColour.x);
        gl.Uniform2fv(_P.m_FogRange, 1, &fogRange.x);
        // Keeps the count within the fixed array, so the upload below cannot read past its end.
        const int clearings = std::clamp(fog.m_ClearingCount, 0, FogSettings::c_MaxClearings);
        gl.Uniform1i(_P.m_FogClearingCount, clearings);
        if (clearings > 0)
            gl.Uniform4fv(_P.m_FogClearings, clearings, &fog.m_Clearings[0].x);
        gl.Uniform3fv(_P.m_LightDir, 1, &lightDir.x);
        gl.Uniform3fv(_P.m_LightColour, 1, &light.m_Colour.x);
        gl.Uniform3fv(_P.m_Ambient, 1, &light.m_Ambient.x);
    }

    // Gives each parameter the material's value, else the shader's default, else zero or the white
    // texture. Plain values are skipped when this program already holds this version of this
    // material; textures are not.
    void SetMaterialUniforms(ProgramEntry& _P, const Material& _Material, const ShaderDesc& _Shader,
                             const Texture* _Target, RenderStats& _Stats)
    {
        const bool same =
            _P.m_MaterialId == _Material.GetId() && _P.m_MaterialVersion == _Material.GetVersion();
        _P.m_MaterialId = _Material.GetId();
        _P.m_MaterialVersion = _Material.GetVersion();
        for (const ParamUniform& u : _P.m_Params)
        {
            const MaterialParam* p = _Material.FindParam(u.m_ParamId);
            // The loop runs to the end, so if two defaults share an id, the last one counts.
            if (!p)
                for (const MaterialParam& d : _Shader.m_Defaults)
                    if (d.m_Id == u.m_ParamId)
                        p = &d;
            if (u.m_Type == GL_SAMPLER_2D)
            {
                // Textures are bound for every draw: units are shared by all programs.
                Gl::Uint id = white.Get();
                // A texture that is also the target of this view is replaced by white, because
                // sampling what is being drawn into is undefined in GL.
                if (p && p->m_Texture && p->m_Texture.get() != _Target)
                    if (TextureEntry* t = GetTexture(*p->m_Texture, _Stats))
                        id = t->m_Texture.Get();
                // Must follow GetTexture, which may have switched to the upload unit. In the other
                // order the texture would be bound there and the sampler would see an old one.
                gl.ActiveTexture(GL_TEXTURE0 + Gl::Enum(u.m_TextureUnit));
                gl.BindTexture(GL_TEXTURE_2D, id);
                continue;
            }
            if (!same)
                Upload(u, p);
        }
        gl.ActiveTexture(GL_TEXTURE0);
    }

    // Sends one parameter by the type the shader declares, not the type the material gives: a vec2
    // uniform takes x and y of the stored vec4. A null _P sends zeros.
    void Upload(const ParamUniform& _U, const MaterialParam* _P)
    {
        static const glm::vec4 zero(0.f);
        const bool isArray =
            _P && (_P->m_Type == ParamType::FloatArray || _P->m_Type == ParamType::VectorArray);
        const glm::vec4& v = _P ? _P->m_Value : zero;
        switch (_U.m_Type)
        {
        case GL_FLOAT:
            // An array parameter goes the array way even when the uniform has one element, so that
            // its first entry is used and not m_Value.
            if (_U.m_Size > 1 || isArray)
                UploadArray(_U, _P, 1);
            else
                gl.Uniform1f(_U.m_Location, v.x);
            break;
        case GL_FLOAT_VEC2:
            gl.Uniform2fv(_U.m_Location, 1, &v.x);
            break;
        case GL_FLOAT_VEC3:
            gl.Uniform3fv(_U.m_Location, 1, &v.x);
            break;
        case GL_FLOAT_VEC4:
            if (_U.m_Size > 1 || isArray)
                UploadArray(_U, _P, 4);
            else
                gl.Uniform4fv(_U.m_Location, 1, &v.x);
            break;
        case GL_INT:
        case GL_BOOL:
            // Drops the fraction: 2.7 becomes 2, and for a bool 0.5 becomes false.
            gl.Uniform1i(_U.m_Location, int(v.x));
            break;
        default:
            break; // matrices and other types are not material parameters
        }
    }

    // Entries the material does not give are zero.
    void UploadArray(const ParamUniform& _U, const MaterialParam* _P, int _Width)
    {
        const size_t want = size_t(_U.m_Size) * size_t(_Width);
        // Only grows and is never written to otherwise, so it can serve every array that has no
        // data.
        if (zeros.size() < want)
            zeros.resize(want, 0.f);
        const float* data = zeros.data();
        std::vector<float> padded;
        if (_P && !_P->m_Array.empty())
        {
            if (_P->m_Array.size() >= want)
                data = _P->m_Array.data();
            else
            {
                padded.assign(want, 0.f);
                std::copy(_P->m_Array.begin(), _P->m_Array.end(), padded.begin());
                data = padded.data();
            }
        }
        if (_Width == 1)
            gl.Uniform1fv(_U.m_Location, _U.m_Size, data);
        else
            gl.Uniform4fv(_U.m_Location, _U.m_Size, data);
    }

    // --- Frame ----------------------------------------------------------------------------------
    void Evict()
    {
        std::erase_if(meshes, [&](const auto& _E) { return _E.second.m_LastFrame + c_UnusedFrames < frame; });
        std::erase_if(textures,
                      [&](const auto& _E) { return _E.second.m_LastFrame + c_UnusedFrames < frame; });
    }
};

// Needs a current GL context, since it loads the functions and creates the white texture at once.
// Draw relies on that texture, so it is made before the device is handed out.
std::unique_ptr<GlDevice> GlDevice::Create(GlProcLoader _Loader)
{
    auto impl = std::make_unique<Impl>();
    const char* missing = nullptr;
    if (!impl->gl.Load(_Loader, &missing))
    {
        Log::Error(std::string("[Renderer] GL is not usable: ") + missing + " is missing; drawing nothing");
        return nullptr;
    }
    auto text = [&](Gl::Enum _Name)
    {
        const Gl::Ubyte* s = impl->gl.GetString(_Name);
        // GetString returns null on an error, which must not reach std::string.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    Log::Info("[Renderer] " + text(GL_VERSION) + " on " + text(GL_RENDERER));
    impl->MakeWhite();
    return std::unique_ptr<GlDevice>(new GlDevice(std::move(impl)));
}

GlDevice::GlDevice(std::unique_ptr<Impl> _Impl) : m_Impl(std::move(_Impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
GlDevice::~GlDevice() = default;

// The size is used by views without a render target; set it before their Draw calls.
void GlDevice::BeginFrame(const glm::ivec2& _DrawableSize)
{
    m_Impl->drawable = _DrawableSize;
}

// Draws one view: picks the target, clears its viewport, then draws the items in the given order.
// An item whose shader did not build is skipped and the rest go on. A view whose target cannot be
// drawn into is dropped whole.
void GlDevice::Draw(const RenderView& _View, std::span<const DrawItem> _Items,
                    std::span<const uint32_t> _Order, std::span<const ShaderDesc* const> _Shaders,
                    const RenderEnvironment& _Environment, RenderStats& _Stats)
{
    Impl& d = *m_Impl;
    const GlApi& gl = d.gl;
    ++d.drawStamp;

    // Target: the window or a render target.
    Gl::Uint framebuffer = 0;
    glm::ivec2 size = d.drawable;
    const Texture* target = _View.m_Target.get();
    if (target)
    {
        // Fetched before the target is bound, as this may create or resize its framebuffer.
        TextureEntry* entry = d.GetTexture(*target, _Stats);
        if (!entry)
            return;
        framebuffer = entry->m_Framebuffer.Get();
        size = {target->GetWidth(), target->GetHeight()};
    }
    // Both scopes undo their changes on every way out, including the early return for an empty
    // viewport.
    ScopedFramebuffer bindTarget(gl, framebuffer);
    ScopedRenderState state(gl);

    const glm::vec4& vp = _View.m_Viewport;
    // The viewport is given in fractions of the target: (0.5, 0, 0.5, 1) on 1280x720 gives x 640,
    // y 0, width 640, height 720. Fractions of a pixel are cut off.
    const glm::ivec4 pixels(int(vp.x * float(size.x)), int(vp.y * float(size.y)), int(vp.z * float(size.x)),
                            int(vp.w * float(size.y)));
    if (pixels.z <= 0 || pixels.w <= 0)
        return;
    gl.Viewport(pixels.x, pixels.y, pixels.z, pixels.w);
    if (_View.m_Clear != ClearMode::None)
    {
        // glClear ignores the viewport but obeys the scissor box. Without the box, clearing one
        // part of a split screen would wipe the others.
        const bool partial = pixels != glm::ivec4(0, 0, size.x, size.y);
        if (partial)
        {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(pixels.x, pixels.y, pixels.z, pixels.w);
        }
        const glm::vec4& c = _View.m_ClearColour;
        gl.ClearColor(c.r, c.g, c.b, c.a);
        gl.ClearDepthf(1.f);
        gl.Clear(_View.m_Clear == ClearMode::ColourAndDepth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                                            : GL_DEPTH_BUFFER_BIT);
        if (partial)
            gl.Disable(GL_SCISSOR_TEST);
    }

    CameraView camera = _View.m_Camera;
    // Works on a copy, so that the projection is built for this view's pixels and the caller's
    // camera stays unchanged.
    camera.m_ScreenSize = glm::vec2(pixels.z, pixels.w);
    const glm::mat4 viewProj = camera.GetViewProjection();
    // 0 is no program's id, so the first item drawn binds its program.
    Gl::Uint bound = 0;
    for (size_t i = 0; i < _Order.size(); ++i)
    {
        const DrawItem& item = _Items[_Order[i]];
        const ShaderDesc& shader = *_Shaders[i];
        ProgramEntry* program = d.GetProgram(shader);
        // A mesh is not uploaded for a shader that failed. GetMesh may unbind the vertex array,
        // which is why the array is bound only just before the draw call.
        MeshEntry* mesh = program ? d.GetMesh(*item.m_Mesh, _Stats) : nullptr;
        if (!mesh)
            continue;
        const SubMesh& sub = item.m_Mesh->GetSubMeshes()[size_t(item.m_SubMesh)];
        // Blend codes as ScopedRenderState reads them: 0 off, 1 alpha, 2 additive.
        state.Apply({shader.m_Blend == BlendMode::Opaque ? 0 : (shader.m_Blend == BlendMode::Alpha ? 1 : 2),
                     shader.m_Cull == CullMode::Back, shader.m_DepthTest, shader.m_DepthWrite});
        if (bound != program->m_Program.Get())
        {
            bound = program->m_Program.Get();
            gl.UseProgram(bound);
        }
        d.SetViewUniforms(*program, viewProj, camera, _Environment);
        d.SetMaterialUniforms(*program, *item.m_Material, shader, target, _Stats);
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // scale of (2, 1, 1) gives (0.5, 1, 1) here. The result is not of unit length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.m_World)));
        gl.UniformMatrix4fv(program->m_Model, 1, GL_FALSE, glm::value_ptr(item.m_World));
        gl.UniformMatrix3fv(program->m_NormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl.BindVertexArray(mesh->m_Vao.Get());
        // GL takes the start as a byte offset into the index buffer: a submesh starting at index 6
        // gives 6 * 4 = 24.
        gl.DrawElements(GL_TRIANGLES, Gl::Sizei(sub.m_Count), GL_UNSIGNED_INT,
                        (const void*)(uintptr_t(sub.m_First) * sizeof(uint32_t)));
    }
    gl.BindVertexArray(0);
    gl.UseProgram(0);
}

// Closes the frame: limits how far the CPU runs ahead, reports GL errors and, in some frames,
// frees unused copies.
void GlDevice::EndFrame()
{
    Impl& d = *m_Impl;
    // One frame in flight at most: where the swap does not wait for the display (offscreen, no
    // vsync) the driver would queue unfinished frames without end, and memory and input lag grow.
    GlFence fence = GlFence::Insert(d.gl);
    const Gl::Enum waited = d.previousFrame.Wait(c_FrameWaitNs);
    // With a wait time of zero a timeout is the normal answer, so it is a problem only where
    // waiting is allowed. Reported once per device, so a slow machine does not fill the log.
    if ((waited == GL_WAIT_FAILED || (waited == GL_TIMEOUT_EXPIRED && c_FrameWaitNs > 0)) && !d.reportedWait)
    {
        d.reportedWait = true;
        Log::Warning(std::string("[Renderer] ") +
                     (waited == GL_WAIT_FAILED ? "waiting for the previous frame failed"
                                               : "the previous frame took over a second") +
                     "; frames go on without waiting");
    }
    d.previousFrame = std::move(fence);
    // GetError comes first in the condition, so the error is read and cleared in each frame, even
    // after five have been logged.
    if (Gl::Enum error = d.gl.GetError(); error != GL_NO_ERROR && d.reportedErrors < 5)
    {
        ++d.reportedErrors;
        char code[16];
        std::snprintf(code, sizeof(code), "0x%04x", error);
        Log::Error(std::string("[Renderer] GL reported error ") + code + " during the frame");
    }
    if (d.frame % 60 == 0)
        d.Evict();
    ++d.frame;
}

// Blocks until the GPU has completed all commands given so far.
void GlDevice::Finish()
{
    m_Impl->gl.Finish();
}

} // namespace Engine
