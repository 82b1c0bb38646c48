/*
 * Reads JSON values into typed C++ fields and throws a ContentError for a value that does not fit.
 * Each ReadLeaf overload serves one type, with shared helpers for number arrays and colours.
 * Template and asset paths are loaded on the spot through Content, which can start the reading of
 * further files. Object paths cannot be followed yet, so ReadReference queues them in the load
 * context. CheckUnknown belongs after the reads, because it compares the object's keys with the
 * names asked for so far.
 */
#include "platform/content/Reflect.h"

#include "platform/content/LoadContext.h"
#include "platform/core/Math.h"

#include <cmath>
#include <cxxabi.h>
#include <limits>
#include <memory>

namespace Engine
{

Reflector::Reflector(const nlohmann::json& _Object, LoadContext& _Context, std::string _Where)
    : m_Object(_Object), m_Context(_Context), m_Where(std::move(_Where))
{
}

// Never returns, and the readers rely on that: they go on to use the value without a return after
// the call. With the field "m_Damage" the text becomes "file: where: m_Damage: what"; without a
// field that part is left out.
void Reflector::Fail(const std::string& _What) const
{
    std::string message = m_Context.file + ": " + m_Where;
    if (!m_Field.empty())
        message += ": " + m_Field;
    throw ContentError(message + ": " + _What);
}

void Reflector::CheckUnknown(std::initializer_list<const char*> _Ignored) const
{
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
    {
        bool known = false;
        for (const char* name : m_Known)
            known = known || it.key() == name;
        for (const char* name : _Ignored)
            known = known || it.key() == name;
        // Thrown directly instead of through Fail, which would put the name in m_Field before a
        // key that has nothing to do with it.
        if (!known)
            throw ContentError(m_Context.file + ": " + m_Where + ": unknown field \"" + CutText(it.key()) +
                               "\"");
    }
}

void Reflector::ReadLeaf(const nlohmann::json& _J, bool& _V)
{
    if (!_J.is_boolean())
        Fail("expected true or false");
    _V = _J.get<bool>();
}

void Reflector::ReadLeaf(const nlohmann::json& _J, double& _V)
{
    if (!_J.is_number())
        Fail("expected a number");
    _V = _J.get<double>();
    if (!std::isfinite(_V))
        Fail("expected a finite number");
}

// Accepts 5 and 1e3 but not 1.5, so a fraction is reported instead of being cut off.
void Reflector::ReadLeaf(const nlohmann::json& _J, int64_t& _V)
{
    // Whole doubles count too (1e3), below 2^63 in size: past it the cast is undefined.
    constexpr double c_Limit = 9223372036854775808.0;
    // Must come before the integer branch, because the library counts unsigned numbers as integers
    // too. There 18446744073709551615 would turn into -1.
    if (_J.is_number_unsigned() && _J.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        Fail("the number " + _J.dump() + " is out of range");
    if (_J.is_number_integer())
        _V = _J.get<int64_t>();
    else if (_J.is_number_float() && std::floor(_J.get<double>()) == _J.get<double>())
    {
        // The bound itself is refused because 2^63 is exact as a double but one more than the
        // largest int64_t.
        if (std::fabs(_J.get<double>()) >= c_Limit)
            Fail("the number " + _J.dump() + " is out of range");
        _V = int64_t(_J.get<double>());
    }
    else
        Fail("expected a whole number");
}

void Reflector::ReadLeaf(const nlohmann::json& _J, std::string& _V)
{
    if (!_J.is_string())
        Fail("expected a text");
    _V = _J.get<std::string>();
}

namespace
{
// Takes '#' with six or eight hex digits, 7 or 9 characters in all. "#ff8000" gives 255/255,
// 128/255 and 0/255, so about (1, 0.502, 0), with alpha 1 as there is no fourth pair. On failure
// _Out is left untouched.
bool ParseColour(const std::string& _Text, glm::vec4& _Out)
{
    if ((_Text.size() != 7 && _Text.size() != 9) || _Text[0] != '#')
        return false;
    // Checked digit by digit because stoi is more lenient: it would take a sign or a leading
    // space, stop at a bad second digit, or throw an exception of its own. The cast is needed
    // since isxdigit is undefined for negative values.
    for (size_t i = 1; i < _Text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(_Text[i])))
            return false;
    auto channel = [&](size_t _At) { return float(std::stoi(_Text.substr(_At, 2), nullptr, 16)) / 255.f; };
    _Out = glm::vec4(channel(1), channel(3), channel(5), _Text.size() == 9 ? channel(7) : 1.f);
    return true;
}

// A number that a float holds (a finite double may not).
bool IsFloat(const nlohmann::json& _J)
{
    // 1e39 is a valid double but above the float maximum of about 3.4e38, so it is refused. The
    // type test comes first because get<double> throws on a text.
    return _J.is_number() && std::fabs(_J.get<double>()) <= double(std::numeric_limits<float>::max());
}
} // namespace

// Takes from _Min to N numbers and writes only those given, so a caller that allows fewer must
// fill the rest itself. _Out must have room for N floats.
template <int N> static void ReadNumbers(Reflector& _R, const nlohmann::json& _J, float* _Out, int _Min = N)
{
    if (!_J.is_array() || int(_J.size()) < _Min || int(_J.size()) > N)
        _R.Fail("expected an array of " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < _J.size(); ++i)
    {
        if (!IsFloat(_J[i]))
            _R.Fail("expected an array of " + std::to_string(N) + " finite numbers");
        _Out[i] = _J[i].get<float>();
    }
}

void Reflector::ReadLeaf(const nlohmann::json& _J, glm::vec2& _V)
{
    ReadNumbers<2>(*this, _J, &_V.x);
}

void Reflector::ReadLeaf(const nlohmann::json& _J, glm::vec3& _V)
{
    glm::vec4 colour;
    // A colour with alpha is accepted, but the alpha is dropped. A text that is no colour falls
    // through to ReadNumbers, which refuses it because it is not an array.
    if (_J.is_string() && ParseColour(_J.get<std::string>(), colour))
        _V = glm::vec3(colour);
    else
        ReadNumbers<3>(*this, _J, &_V.x);
}

void Reflector::ReadLeaf(const nlohmann::json& _J, glm::vec4& _V)
{
    if (_J.is_string())
    {
        if (!ParseColour(_J.get<std::string>(), _V))
            Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    ReadNumbers<4>(*this, _J, &_V.x, 3);
    // With three numbers ReadNumbers leaves w alone, so it would keep its earlier value. [1, 0.5,
    // 0] thus becomes (1, 0.5, 0, 1).
    if (_J.size() == 3)
        _V.w = 1.f;
}

void Reflector::ReadLeaf(const nlohmann::json& _J, glm::quat& _V)
{
    glm::vec3 degrees(0.f);
    ReadNumbers<3>(*this, _J, &degrees.x);
    _V = EulerDegrees(degrees);
}

// Takes three forms: a number for a constant curve, one of two names for a curve from (0, 0) to
// (1, 1), or an array of keys.
void Reflector::ReadLeaf(const nlohmann::json& _J, AnimationCurve& _V)
{
    if (_J.is_number())
    {
        if (!IsFloat(_J))
            Fail("expected a finite number");
        _V = AnimationCurve::Constant(_J.get<float>());
        return;
    }
    if (_J.is_string())
    {
        std::string name = _J.get<std::string>();
        if (name == "linear")
            _V = AnimationCurve::Linear(0, 0, 1, 1);
        else if (name == "easeInOut")
            _V = AnimationCurve::EaseInOut(0, 0, 1, 1);
        else
            Fail("unknown curve \"" + CutText(name) + "\" (linear, easeInOut, a number or keys)");
        return;
    }
    if (!_J.is_array())
        Fail("expected a curve: an array of keys [time, value, inTangent, outTangent]");
    std::vector<Keyframe> keys;
    for (const auto& k : _J)
    {
        // Declared inside the loop so that tangents do not carry over from the key before. Time
        // and value are required: [0.5, 1] becomes the key {0.5, 1, 0, 0}.
        float v[4] = {0, 0, 0, 0};
        ReadNumbers<4>(*this, k, v, 2);
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    _V.SetKeys(std::move(keys));
}

void Reflector::ReadLeaf(const nlohmann::json& _J, TemplateRef& _V)
{
    if (_J.is_null())
    {
        _V = {};
        return;
    }
    if (!_J.is_string())
        Fail("expected a template path");
    try
    {
        // The loading flag is not checked here, so a component may refer to the template that
        // contains it. Only nesting would recurse; a reference merely keeps the pointer.
        _V.m_Template = Content::LoadTemplate(_J.get<std::string>());
    }
    catch (const ContentError& _E)
    {
        std::string what = _E.what();
        // This text is part of the message thrown by ReadJson in Content.cpp, so the wording must
        // stay the same in both places. ReadAsset depends on it as well.
        if (what.find("no such file") != std::string::npos)
            Fail("no template \"" + CutText(_J.get<std::string>()) + "\"");
        throw;
    }
}

const DataAsset* Reflector::ReadAsset(const nlohmann::json& _J)
{
    if (_J.is_null())
        return nullptr;
    if (!_J.is_string())
        Fail("expected an asset path");
    try
    {
        return Content::LoadAsset(_J.get<std::string>());
    }
    catch (const ContentError& _E)
    {
        std::string what = _E.what();
        if (what.find("no such file") != std::string::npos)
            Fail("no asset \"" + CutText(_J.get<std::string>()) + "\"");
        throw;
    }
}

void Reflector::ReadReference(const nlohmann::json& _J, std::function<bool(GameObject*)> _Assign,
                              const char* _Kind)
{
    if (_J.is_null())
        return;
    if (!_J.is_string())
        Fail("expected an object path");
    if (!m_Context.fixups)
        Fail("object references are not allowed here");
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw name is used, as it only serves the error message.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(_Kind, nullptr, nullptr, &status),
                                                     std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : _Kind;
    // Drops the namespace, so that "Engine::Gun" is reported as "Gun".
    if (size_t colons = kind.rfind("::"); colons != std::string::npos)
        kind = kind.substr(colons + 2);
    // The message is put together now because the Reflector and its current field are gone by the
    // time ResolveFixups runs. The base is copied for the same reason: nested instances share the
    // list but have contexts of their own.
    m_Context.fixups->push_back({m_Context.base, _J.get<std::string>(), std::move(_Assign),
                                 m_Context.file + ": " + m_Where + ": " + m_Field, kind});
}

} // namespace Engine
