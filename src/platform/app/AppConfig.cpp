/*
 * Keeps one process-wide configuration, created on the first call.
 */
#include "platform/app/AppConfig.h"

namespace Engine
{

AppConfig& GetAppConfig()
{
    static AppConfig config;
    return config;
}

} // namespace Engine
