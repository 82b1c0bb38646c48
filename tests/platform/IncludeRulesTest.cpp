// Who may include the platform libraries, read from the sources themselves: only the app backends
// (platform/app/Window*, platform/app/Web*) and the GL folders (platform/render/gl, platform/ui/gl).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The sources are read as text, so an include is caught on any host, even if the build skips it
// behind an #if.
TEST(IncludeRules, OnlyBackendsAndGlFoldersIncludeSdlEmscriptenOrGl)
{
    const std::filesystem::path src = std::filesystem::path(AIRLANDS_SOURCE_DIR) / "src";
    // Matches angle-bracket includes by prefix, so <SDL.h> and <SDL3/SDL.h> both count, while a
    // quoted include is not matched.
    const std::regex library(R"(^\s*#\s*include\s*<(SDL|emscripten|GLES|GL/|EGL))");
    // regex_match needs the whole path to fit, and [^/]* admits no further slash, so a subfolder
    // of render/gl is not exempt.
    const std::regex allowed(R"(platform/(app/(Window|Web)[^/]*|render/gl/[^/]*|ui/gl/[^/]*))");
    std::vector<std::string> offenders;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++files;
        // generic_string gives forward slashes on Windows too, as the pattern expects.
        const std::string relative = entry.path().lexically_relative(src).generic_string();
        if (std::regex_match(relative, allowed))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, library))
                offenders.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
    // With few or no files read, the offender list would be empty and the test would pass without
    // checking anything.
    EXPECT_GT(files, 100) << "the sources were not found in " << src;
    for (const std::string& offender : offenders)
        ADD_FAILURE() << offender;
}
