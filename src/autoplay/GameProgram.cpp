/*
 * Fills in the engine's configuration, then parses the arguments against it. The extra options
 * must be set before parsing, and Usage lists them only once Configure has run.
 */
#include "autoplay/GameProgram.h"

#include "autoplay/Autoplay.h"
#include "game/GameManager.h"
#include "platform/app/AppConfig.h"

namespace GameProgram
{

std::optional<Engine::CommandLine> Configure(const std::vector<std::string>& _Args, std::string& _Error)
{
    Engine::AppConfig& config = Engine::GetAppConfig();
    config.windowTitle = "Airlands";
    config.firstScene = "Game";
    config.extraOptions = {GameManager::LevelOption(), Autoplay::Option()};
    // Clears a player factory left by an earlier call in the same process.
    config.makeInputDriver = nullptr;
    std::optional<Engine::CommandLine> options = Engine::ParseCommandLine(_Args, _Error, config.extraOptions);
    if (!options || !Autoplay::Install(*options, _Error))
        return std::nullopt;
    return options;
}

std::string Usage()
{
    return Engine::Usage(Engine::GetAppConfig().extraOptions);
}

} // namespace GameProgram
