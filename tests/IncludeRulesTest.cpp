// The include rules of src/, checked on every #include: a game folder includes only the folders
// below it in the layer order, the engine (platform/) includes no game folder, and only the
// backends and the GL folders include SDL, emscripten or GL headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Bottom to top: each folder may include the ones before it. Keep in step with README's layout table.
constexpr std::array<std::string_view, 17> c_GameLayers = {
    "frame", "services", "camera",  "economy", "oxygen", "revival", "upgrades", "production", "combat",
    "bonus", "player",   "workers", "goals",   "meta",   "ui",      "game",     "autoplay"};

// The position in the list is the folder's rank: frame is 0, economy 3, goals 12. The answer -1
// covers platform, the empty name and unknown folders alike, so callers must tell those apart
// themselves.
int LayerOf(std::string_view _Folder)
{
    auto it = std::find(c_GameLayers.begin(), c_GameLayers.end(), _Folder);
    return it == c_GameLayers.end() ? -1 : int(it - c_GameLayers.begin());
}

// "economy/Spot.cpp" gives "economy", and a path without a slash, such as "main.cpp", gives an
// empty string. Only '/' separates folders here, so paths must come in that form.
std::string TopFolder(const std::string& _Path)
{
    const size_t slash = _Path.find('/');
    return slash == std::string::npos ? std::string() : _Path.substr(0, slash);
}

bool IsSystemApiHeader(const std::string& _Header)
{
    // Static, so the pattern is compiled once and not for every include line. The whole header
    // name must match: "SDL.h" and "GLES3/gl3.h" do, "platform/core/Log.h" does not.
    static const std::regex api(
        R"(^(SDL[^/]*\.h|SDL2/.*|emscripten(\.h|/.*)|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*)$)");
    return std::regex_match(_Header, api);
}

// The desktop and browser backends, and the GL devices of the renderer and the UI.
bool MayUseSystemApi(const std::string& _Path)
{
    // In platform/app/ the file name must begin with Window or Web. A GL file must lie directly in
    // a gl folder that is itself inside a subfolder of platform/, as in
    // platform/render/gl/GlDevice.cpp.
    static const std::regex allowed(R"(^platform/(app/(Window|Web)[^/]*|.*/gl/[^/]*)$)");
    return std::regex_match(_Path, allowed);
}

// One line per broken rule in _Text, the file at _Path (relative to src/): "path:line: what".
std::vector<std::string> CheckIncludes(const std::string& _Path, std::istream& _Text)
{
    // The first group holds the opening quote or bracket and the second the path. Spaces around
    // the # are accepted, while a line beginning with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> broken;
    const std::string from = TopFolder(_Path);
    const bool isEngine = from == "platform";
    const int fromLayer = LayerOf(from);
    auto report = [&](int _Line, const std::string& _What)
    { broken.push_back(_Path + ":" + std::to_string(_Line) + ": " + _What); };
    if (!from.empty() && !isEngine && fromLayer < 0)
        report(1, "the folder " + from + " has no place in the layer order");

    std::string line;
    // Counting in the loop header keeps the line number right through every continue below.
    for (int number = 1; std::getline(_Text, line); ++number)
    {
        std::smatch m;
        if (!std::regex_search(line, m, include))
            continue;
        const std::string header = m[2];
        // Tested before the quote check, so both forms of include are covered. The continue then
        // keeps such a line out of the layer rules, whether it was allowed or not.
        if (IsSystemApiHeader(header))
        {
            if (!MayUseSystemApi(_Path))
                report(number, "includes <" + header + ">: only the backends and gl/ folders may");
            continue;
        }
        // Other headers in angle brackets are taken as libraries, which have no layer.
        if (m[1] != "\"")
            continue;
        const std::string to = TopFolder(header);
        const int toLayer = LayerOf(to);
        if (toLayer < 0)
            continue; // the engine, or a file of the same folder
        // The target is now known to be a game folder. For the engine that is already a break; for
        // a game folder only a higher rank is. So economy (3) may include economy but not goals
        // (12).
        if (isEngine)
            report(number, "the engine includes the game folder " + to + " (" + header + ")");
        else if (fromLayer >= 0 && toLayer > fromLayer)
            report(number, from + " includes " + header + " from the higher layer " + to);
    }
    return broken;
}

// Feeds a text from memory through the same code as the real files, so the cases need no files on
// disk.
std::vector<std::string> Check(const std::string& _Path, const std::string& _Text)
{
    std::istringstream text(_Text);
    return CheckIncludes(_Path, text);
}
} // namespace

// Shows that the checker does report breaks; without it, an empty report over the real tree would
// prove little.
TEST(IncludeRules, CatchWhatBreaksTheLayers)
{
    struct Case
    {
        const char* m_Path;
        const char* m_Text;
        const char* m_Broken; // expected report, "" for none
    };
    const Case cases[] = {
        {"economy/Spot.cpp", "#include \"frame/SaveManager.h\"\n", ""},
        {"economy/Spot.cpp", "#include \"economy/Spot.h\"\n", ""},
        {"economy/Spot.cpp", "\n  #  include \"goals/Level.h\" // upward\n",
         "economy/Spot.cpp:2: economy includes goals/Level.h from the higher layer goals"},
        {"game/GameManager.cpp", "#include \"ui/View.h\"\n#include \"frame/FSMManager.h\"\n", ""},
        {"main.cpp", "#include \"game/GameManager.h\"\n", ""},
        {"platform/core/Scene.cpp", "#include \"platform/core/Log.h\"\n#include <vector>\n", ""},
        {"platform/core/Scene.cpp", "#include \"frame/SingletonMB.h\"\n",
         "platform/core/Scene.cpp:1: the engine includes the game folder frame (frame/SingletonMB.h)"},
        {"platform/ui/Text.cpp", "#include <GLES3/gl3.h>\n",
         "platform/ui/Text.cpp:1: includes <GLES3/gl3.h>: only the backends and gl/ folders may"},
        {"oxygen/CircleManager.cpp", "#include <SDL.h>\n",
         "oxygen/CircleManager.cpp:1: includes <SDL.h>: only the backends and gl/ folders may"},
        {"ui/View.cpp", "#include <emscripten/html5.h>\n",
         "ui/View.cpp:1: includes <emscripten/html5.h>: only the backends and gl/ folders may"},
        {"platform/render/gl/GlDevice.cpp", "#include <GLES3/gl3.h>\n", ""},
        {"platform/app/Window.cpp", "#include <SDL.h>\n", ""},
        {"platform/app/WebWindow.cpp", "#include <emscripten/html5.h>\n", ""},
        {"extras/Thing.cpp", "", "extras/Thing.cpp:1: the folder extras has no place in the layer order"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> broken = Check(c.m_Path, c.m_Text);
        std::vector<std::string> expected;
        // Looks at the first character: an empty string leaves the expected list empty.
        if (*c.m_Broken)
            expected.push_back(c.m_Broken);
        // Whole lists are compared, so a surplus report fails a case just as a missing one does.
        EXPECT_EQ(broken, expected) << c.m_Path << " with " << c.m_Text;
    }
}

// Gathers the breaks of the whole tree before failing, so that one run lists them all.
TEST(IncludeRules, HoldForEverySourceFile)
{
    const std::filesystem::path src = std::filesystem::path(AIRLANDS_SOURCE_DIR) / "src";
    std::vector<std::string> broken;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        ++files;
        std::ifstream text(entry.path());
        // The path is made relative to src/ and given forward slashes on every platform, as
        // TopFolder and the patterns expect.
        for (std::string& line : CheckIncludes(entry.path().lexically_relative(src).generic_string(), text))
            broken.push_back(std::move(line));
    }
    // A walk that found next to nothing would also end without a broken rule; this keeps it from
    // passing.
    EXPECT_GT(files, 100u) << "read the source tree at " << src;
    std::string report;
    for (const std::string& line : broken)
        report += line + "\n";
    EXPECT_TRUE(broken.empty()) << report;
}
