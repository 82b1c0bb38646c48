// airlands-outline: reads a circle layout as JSON on standard input and prints the outline groups.
//
//   in:  {"circles":[{"x":0,"z":0,"r":5,"active":true,"passive":false},...],
//         "player":{"x":..,"z":..,"r":..}, "perimeterOffset":2, "safeAngle":0.1}
//        (active defaults to true; passive is accepted and plays no part in the outline;
//         player, perimeterOffset and safeAngle are optional)
//   out: {"groups":[{"arcs":[{"circle":I,"from":DEG,"to":DEG},...],"hull":[[x,z],...]},...]}
//        I is the index in "circles", -1 the player's circle.
// Bad input prints one line on standard error and exits with status 2.
#include "oxygen/CircleOutline.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::json;

// Thrown for every refusal of the input; the message names the place, such as circles[2].r. main
// turns it into the error line and status 2, and catches no other type.
struct BadInput : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The default covers a missing key only. A key that is present with the wrong type, null included,
// is refused even when a default exists.
float ReadNumber(const Json& _Object, const char* _Key, const std::string& _Where,
                 std::optional<float> _Default = {})
{
    auto it = _Object.find(_Key);
    if (it == _Object.end())
    {
        if (_Default)
            return *_Default;
        throw BadInput(_Where + ": missing \"" + _Key + "\"");
    }
    if (!it->is_number())
        throw BadInput(_Where + "." + _Key + ": not a number");
    float value = it->get<float>();
    // Checked after the conversion, because a number such as 1e39 is valid JSON but lies beyond
    // the range of a float.
    if (!std::isfinite(value))
        throw BadInput(_Where + "." + _Key + ": not a finite float");
    return value;
}

// Numbers are not taken as flags: 1 in place of true is refused.
bool ReadBool(const Json& _Object, const char* _Key, const std::string& _Where, bool _Default)
{
    auto it = _Object.find(_Key);
    if (it == _Object.end())
        return _Default;
    if (!it->is_boolean())
        throw BadInput(_Where + "." + _Key + ": not true or false");
    return it->get<bool>();
}

OutlineCircle ReadCircle(const Json& _Object, const std::string& _Where)
{
    if (!_Object.is_object())
        throw BadInput(_Where + ": not an object");
    OutlineCircle circle;
    circle.m_Center.x = ReadNumber(_Object, "x", _Where);
    circle.m_Center.z = ReadNumber(_Object, "z", _Where);
    circle.m_Radius = ReadNumber(_Object, "r", _Where);
    circle.m_IsActive = ReadBool(_Object, "active", _Where, true);
    // The value is dropped, but the call still refuses a "passive" that is not true or false.
    ReadBool(_Object, "passive", _Where, false);
    // A radius of 0 is allowed.
    if (circle.m_Radius < 0.f)
        throw BadInput(_Where + ".r: negative radius");
    float limit = CircleOutline::c_MaxCoordinate;
    // The limit itself is still accepted, and it holds for the radius as well as for both
    // coordinates.
    if (std::abs(circle.m_Center.x) > limit || std::abs(circle.m_Center.z) > limit || circle.m_Radius > limit)
        throw BadInput(_Where + ": beyond " + std::to_string(int(limit)) + " world units");
    return circle;
}

void WriteFloat(std::string& _Out, float _Value)
{
    char buffer[32];
    // Writes the shortest text that reads back as the same float, whatever the locale. It adds no
    // terminating zero, so the append stops at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), _Value);
    _Out.append(buffer, result.ptr);
}

// Builds the JSON by hand, with a comma before each element except the first. No groups at all
// gives {"groups":[]}.
std::string WriteGroups(std::span<const CircleOutline::ArcGroup> _Groups)
{
    std::string out = "{\"groups\":[";
    for (size_t g = 0; g < _Groups.size(); ++g)
    {
        out += g ? ",{\"arcs\":[" : "{\"arcs\":[";
        const CircleOutline::ArcGroup& group = _Groups[g];
        for (size_t a = 0; a < group.m_Arcs.size(); ++a)
        {
            const CircleOutline::Arc& arc = group.m_Arcs[a];
            out += a ? ",{\"circle\":" : "{\"circle\":";
            out += std::to_string(arc.m_Circle);
            out += ",\"from\":";
            WriteFloat(out, arc.m_FromAngle);
            out += ",\"to\":";
            WriteFloat(out, arc.m_ToAngle);
            out += "}";
        }
        out += "],\"hull\":[";
        for (size_t p = 0; p < group.m_Hull.m_HullXZ.size(); ++p)
        {
            out += p ? ",[" : "[";
            WriteFloat(out, group.m_Hull.m_HullXZ[p].x);
            out += ",";
            // The hull points are two-dimensional: their y holds the world z.
            WriteFloat(out, group.m_Hull.m_HullXZ[p].y);
            out += "]";
        }
        out += "]}";
    }
    return out + "]}";
}
} // namespace

int main()
{
    try
    {
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        // With the last argument false, malformed text yields a discarded value instead of an
        // exception, so it ends in the same BadInput path as other errors.
        Json input = Json::parse(text, nullptr, false);
        if (input.is_discarded())
            throw BadInput("input: not JSON");
        if (!input.is_object())
            throw BadInput("input: not a JSON object");
        auto circlesIt = input.find("circles");
        if (circlesIt == input.end() || !circlesIt->is_array())
            throw BadInput("input: missing \"circles\" list");

        std::vector<OutlineCircle> circles;
        for (size_t i = 0; i < circlesIt->size(); ++i)
            circles.push_back(ReadCircle((*circlesIt)[i], "circles[" + std::to_string(i) + "]"));
        std::optional<OutlineCircle> player;
        // The player goes through the same reader as the circles, so the same limits and optional
        // flags apply.
        if (auto it = input.find("player"); it != input.end())
            player = ReadCircle(*it, "player");

        // Starts with its built-in values, which are passed on as defaults for keys that are left
        // out.
        OutlineSettings settings;
        settings.m_PerimeterOffset =
            ReadNumber(input, "perimeterOffset", "input", settings.m_PerimeterOffset);
        settings.m_SafeAngle = ReadNumber(input, "safeAngle", "input", settings.m_SafeAngle);
        if (!(settings.m_PerimeterOffset > 0.f))
            throw BadInput("input.perimeterOffset: not positive");
        if (settings.m_SafeAngle < 0.f || settings.m_SafeAngle >= 360.f)
            throw BadInput("input.safeAngle: outside [0, 360)");

        CircleOutline outline;
        // A missing player is passed as a null pointer. Nothing is printed before this point, so
        // refused input leaves standard output empty.
        outline.Refresh(circles, player ? &*player : nullptr, settings);
        std::cout << WriteGroups(outline.GetArcGroups()) << "\n";
        return 0;
    }
    catch (const BadInput& _Error)
    {
        std::cerr << "airlands-outline: " << _Error.what() << "\n";
        return 2;
    }
}
