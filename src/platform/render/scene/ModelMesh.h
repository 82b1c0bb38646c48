// Models as content describes them: a list of primitive parts (kind, placement, size, colour), each
// drawn with the material slot of its sub-mesh, merged into one flat-shaded mesh; blend shapes are
// the same parts with other placements or sizes. Identical models share one mesh.
#pragma once

#include "platform/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class Reflector;

struct MeshPart
{
    std::string m_Mesh; // primitive kind: "box", "cylinder", ... (see Primitives.h)
    glm::vec3 m_Position{0.f};
    glm::quat m_Rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_Size{1.f};
    int m_Segments = 16;
    int m_Rings = 8;
    float m_Inner = 0.5f;
    glm::vec4 m_Colour{1.f};
    std::vector<glm::vec2> m_Outline;
    int m_SubMesh = 0; // the material slot that draws this part

    void Reflect(Reflector& _R);
};

// A blend shape: the model's parts, one for one, as they look at weight 1.
struct MeshShape
{
    std::string m_Name;
    std::vector<MeshPart> m_Parts;

    void Reflect(Reflector& _R);
};

// While one lives, the models built stay when their last user lets go. Loading a scene builds each
// template more than once (checked when it loads, then for every instance) and would build its models
// again each time; outside a hold, a model no one uses is freed.
class ModelCacheHold
{
public:
    ModelCacheHold();
    ~ModelCacheHold();
    ModelCacheHold(const ModelCacheHold&) = delete;
    ModelCacheHold& operator=(const ModelCacheHold&) = delete;
};

// Null with the reason in _Error when a part is not a valid primitive or a shape does not match.
std::shared_ptr<const Mesh> BuildModel(const std::vector<MeshPart>& _Parts,
                                       const std::vector<MeshShape>& _Shapes, std::string* _Error);

} // namespace Engine
