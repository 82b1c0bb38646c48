/*
 * Start saves the fog and clear colours before overwriting them, and OnDestroy writes them back
 * through the refs kept by Start, so it restores the camera it changed even if another is the main
 * one by then.
 */
#include "oxygen/LevelSky.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/RenderSettings.h"

REGISTER_COMPONENT(LevelSky);

using namespace Engine;

void LevelSky::Reflect(Reflector& _R)
{
    _R.Field("m_Colour", m_Colour);
}

void LevelSky::Start()
{
    if (RenderSettings* settings = RenderSettings::Get())
    {
        m_Settings = settings;
        m_OldFog = settings->m_FogColour;
        settings->m_FogColour = m_Colour;
    }
    if (Camera* camera = Camera::GetMain())
    {
        m_Camera = camera;
        m_OldClear = camera->m_ClearColour;
        camera->m_ClearColour = m_Colour;
    }
}

void LevelSky::OnDestroy()
{
    // If Start found no settings, m_OldFog holds no saved colour and nothing is written.
    if (RenderSettings* settings = m_Settings.Get())
        settings->m_FogColour = m_OldFog;
    if (Camera* camera = m_Camera.Get())
        camera->m_ClearColour = m_OldClear;
}
