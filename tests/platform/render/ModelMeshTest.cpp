/*
 * Checks that BuildModel hands out one shared mesh for identical input and a separate one for
 * input that differs at all, in parts, shape names or shape parts. A built mesh lives as long as
 * someone holds it, unless a ModelCacheHold is alive to keep it for later builds.
 */
#include "platform/render/scene/ModelMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine
{
namespace
{
std::vector<MeshPart> Box(float _X)
{
    MeshPart part;
    part.m_Mesh = "box";
    part.m_Position = {_X, 0.f, 0.f};
    return {part};
}

std::shared_ptr<const Mesh> Build(const std::vector<MeshPart>& _Parts,
                                  const std::vector<MeshShape>& _Shapes = {})
{
    std::string error;
    std::shared_ptr<const Mesh> mesh = BuildModel(_Parts, _Shapes, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Meshes are told apart by id: a copy or a rebuild is a new mesh.
uint64_t BuiltId(const std::vector<MeshPart>& _Parts)
{
    // The only reference here ends on return, so a second call gets the same id only if something
    // else kept the mesh. Ids are compared because a new mesh could land at a freed address.
    std::shared_ptr<const Mesh> mesh = Build(_Parts);
    return mesh ? mesh->GetId() : 0;
}

// The second model lies one float step above 0.25, so a cache that compared rounded or nearly
// equal positions would wrongly merge it with the first.
TEST(ModelMesh, IdenticalModelsShareOneMeshAndOnlyThem)
{
    // All kept alive at once, so a shared mesh would show as the same pointer.
    std::vector<std::shared_ptr<const Mesh>> models = {
        Build(Box(0.25f)),
        Build(Box(std::nextafter(0.25f, 1.f))),
        Build(Box(0.25f), {{"Open", Box(0.25f)}}),
        Build(Box(0.25f), {{"Shut", Box(0.25f)}}),
        Build(Box(0.25f), {{"Open", Box(0.5f)}}),
    };
    EXPECT_EQ(Build(Box(0.25f)), models[0]);
    EXPECT_EQ(Build(Box(0.25f), {{"Open", Box(0.25f)}}), models[2]);
    for (size_t i = 0; i < models.size(); ++i)
        for (size_t j = i + 1; j < models.size(); ++j)
            EXPECT_NE(models[i], models[j]) << i << " and " << j << " are different models";
}

TEST(ModelMesh, AHoldKeepsModelsNoOneUsesUntilItEnds)
{
    const uint64_t released = BuiltId(Box(0.5f));
    EXPECT_NE(BuiltId(Box(0.5f)), released) << "a model no one uses is freed";
    uint64_t held = 0;
    {
        ModelCacheHold hold;
        held = BuiltId(Box(0.5f));
        EXPECT_EQ(BuiltId(Box(0.5f)), held);
    }
    // The hold has ended, so the mesh it kept is gone and the same parts build a new one.
    EXPECT_NE(BuiltId(Box(0.5f)), held);
}
} // namespace
} // namespace Engine
