// MaterialAsset: a material authored as a data asset ("type": "MaterialAsset"): its shader, main
// colour and named parameters. Renderers that name the asset share its one Material.
//
//   {"type": "MaterialAsset", "m_Shader": "Lit", "m_Colour": "#7fc86a",
//    "m_Floats": [{"m_Name": "_ColorCutoff", "m_Value": 0}],
//    "m_Colours": [{"m_Name": "_EmissionColor", "m_Value": "#000000"}],
//    "m_Textures": [{"m_Name": "_MainTex", "m_Path": "textures/planet.png"}]}
#pragma once

#include "platform/content/Content.h"
#include "platform/render/Material.h"

namespace Engine
{

class MaterialAsset : public DataAsset
{
public:
    struct FloatParam
    {
        std::string m_Name;
        float m_Value = 0.f;
        void Reflect(Reflector& _R);
    };
    struct VectorParam
    {
        std::string m_Name;
        glm::vec4 m_Value{0.f};
        void Reflect(Reflector& _R);
    };
    struct TextureParam
    {
        std::string m_Name;
        std::string m_Path; // image file under the content folder
        bool m_Nearest = false;
        bool m_Clamp = false;
        void Reflect(Reflector& _R);
    };

    void Reflect(Reflector& _R) override;

    // The shared material; never null once loaded.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }

private:
    std::string m_Shader = "Lit";
    glm::vec4 m_Colour{1.f};
    std::vector<FloatParam> m_Floats;
    std::vector<VectorParam> m_Colours;
    std::vector<VectorParam> m_Vectors;
    std::vector<TextureParam> m_Textures;
    std::shared_ptr<Material> m_Material = std::make_shared<Material>();
};

} // namespace Engine
