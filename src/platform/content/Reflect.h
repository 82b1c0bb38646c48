// Reflector: reads authored fields from content. A component (or asset, or nested struct) lists its
// fields once:
//
//   void Reflect(Reflector& _R) override { _R.Field("m_Speed", m_Speed); _R.Field("m_Bag", m_Bag); }
//
// Absent fields keep their code default. Supported field types: bool, integers, float, double,
// std::string, enums (integer or the ToString name), glm vec2/vec3/vec4 (arrays; vec3/vec4 also
// "#rrggbb[aa]" colours), glm::quat (Euler degrees), AnimationCurve, std::vector of these, Ref<T>
// (object path), const T* for data assets (asset path), TemplateRef (template path), and structs
// with their own Reflect. Unknown fields, wrong types and numbers the field cannot hold (an int past
// its range, an enum number without a name) throw ContentError.
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{

struct LoadContext;

namespace detail
{
template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};
template <class T> struct IsRef : std::false_type
{
};
template <class T> struct IsRef<Ref<T>> : std::true_type
{
    using Target = T;
};
template <class T>
concept Reflectable = requires(T& _T, Reflector& _R)
{
    _T.Reflect(_R);
};
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T _V)
{
    {
        ToString(_V)
        } -> std::convertible_to<const char*>;
};

// Enum values are looked for among the first c_MaxEnumValues.
constexpr int c_MaxEnumValues = 256;
// The value named _Name; none when no value has that name, or several do (the "?" of values
// without a name).
template <NamedEnum T> std::optional<T> FindNamed(std::string_view _Name)
{
    std::optional<T> found;
    for (int i = 0; i < c_MaxEnumValues; ++i)
        if (_Name == ToString(T(i)))
        {
            if (found)
                return std::nullopt;
            found = T(i);
        }
    return found;
}
} // namespace detail

class Reflector
{
public:
    // _Where names the owner for messages ("Player/Gun: Gun").
    Reflector(const nlohmann::json& _Object, LoadContext& _Context, std::string _Where);

    template <class T> void Field(const char* _Name, T& _Value)
    {
        m_Known.push_back(_Name);
        auto it = m_Object.find(_Name);
        if (it == m_Object.end())
            return;
        m_Field = _Name;
        Read(*it, _Value);
    }

    // Throws for keys of the object that no Field call named (besides _Ignored ones).
    void CheckUnknown(std::initializer_list<const char*> _Ignored = {}) const;

    [[noreturn]] void Fail(const std::string& _What) const;
    LoadContext& GetContext() const { return m_Context; }

private:
    void ReadLeaf(const nlohmann::json& _J, bool& _V);
    void ReadLeaf(const nlohmann::json& _J, double& _V);
    void ReadLeaf(const nlohmann::json& _J, int64_t& _V);
    void ReadLeaf(const nlohmann::json& _J, std::string& _V);
    void ReadLeaf(const nlohmann::json& _J, glm::vec2& _V);
    void ReadLeaf(const nlohmann::json& _J, glm::vec3& _V);
    void ReadLeaf(const nlohmann::json& _J, glm::vec4& _V);
    void ReadLeaf(const nlohmann::json& _J, glm::quat& _V);
    void ReadLeaf(const nlohmann::json& _J, AnimationCurve& _V);
    void ReadLeaf(const nlohmann::json& _J, TemplateRef& _V);
    const DataAsset* ReadAsset(const nlohmann::json& _J);
    // Records a reference to resolve once every object of the instance exists.
    void ReadReference(const nlohmann::json& _J, std::function<bool(GameObject*)> _Assign, const char* _Kind);

    template <class T> void Read(const nlohmann::json& _J, T& _Value)
    {
        if constexpr (std::is_same_v<T, bool>)
            ReadLeaf(_J, _Value);
        else if constexpr (std::is_enum_v<T>)
        {
            static_assert(detail::NamedEnum<T>, "an authored enum needs a ToString naming its values");
            if (_J.is_string())
            {
                std::optional<T> named = detail::FindNamed<T>(_J.get<std::string>());
                if (!named)
                    Fail("unknown value \"" + CutText(_J.get<std::string>()) + "\"");
                _Value = *named;
                return;
            }
            int64_t v = 0;
            ReadLeaf(_J, v);
            if (v < 0 || v >= detail::c_MaxEnumValues || detail::FindNamed<T>(ToString(T(v))) != T(v))
                Fail("the number " + std::to_string(v) + " names no value");
            _Value = T(v);
        }
        else if constexpr (std::is_integral_v<T>)
        {
            int64_t v = 0;
            ReadLeaf(_J, v);
            if (!std::in_range<T>(v))
                Fail("the number " + std::to_string(v) + " is out of range (" +
                     std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()) + ")");
            _Value = T(v);
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            double v = 0;
            ReadLeaf(_J, v);
            if (std::fabs(v) > double(std::numeric_limits<T>::max()))
                Fail("the number " + _J.dump() + " is out of range");
            _Value = T(v);
        }
        else if constexpr (detail::IsVector<T>::value)
        {
            if (!_J.is_array())
                Fail("expected an array");
            _Value.clear();
            _Value.resize(_J.size());
            std::string field = m_Field;
            for (size_t i = 0; i < _J.size(); ++i)
            {
                m_Field = field + "[" + std::to_string(i) + "]";
                Read(_J[i], _Value[i]);
            }
            m_Field = field;
        }
        else if constexpr (detail::IsRef<T>::value)
        {
            using Target = typename detail::IsRef<T>::Target;
            ReadReference(
                _J,
                [&_Value](GameObject* _Object)
                {
                    if constexpr (std::is_same_v<Target, GameObject>)
                        _Value = Ref<GameObject>(_Object);
                    else
                        _Value = Ref<Target>(_Object->GetComponent<Target>());
                    return bool(_Value.GetId().index);
                },
                typeid(Target).name());
        }
        else if constexpr (std::is_pointer_v<T>)
        {
            using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
            static_assert(std::is_base_of_v<DataAsset, Target>, "pointer fields must point to data assets");
            const DataAsset* asset = ReadAsset(_J);
            if (asset && !dynamic_cast<const Target*>(asset))
                Fail("the asset " + asset->GetPath() + " has the wrong type");
            _Value = static_cast<T>(dynamic_cast<const Target*>(asset));
        }
        else if constexpr (detail::Reflectable<T>)
        {
            if (!_J.is_object())
                Fail("expected an object");
            Reflector nested(_J, m_Context, m_Where + "." + m_Field);
            _Value.Reflect(nested);
            nested.CheckUnknown();
        }
        else
            ReadLeaf(_J, _Value);
    }

    const nlohmann::json& m_Object;
    LoadContext& m_Context;
    std::string m_Where;
    std::string m_Field;
    std::vector<const char*> m_Known;
};

} // namespace Engine
