// Tool: the tool held in a grinder's hand; it drives the rhythm of the hits.
#pragma once

#include "economy/IGrinder.h"
#include "platform/core/Component.h"

class Tool : public Engine::Component
{
public:
    virtual void Play(IGrinder* _Grinder);
    virtual void Stop();
    void SetGolden(bool _Golden) { m_IsGolden = _Golden; }

    bool IsPlaying() const { return m_IsPlaying; }
    bool IsGolden() const { return m_IsGolden; }
    IGrinder* GetGrinder() const { return m_Grinder.Get(); }

    void OnDestroy() override;

private:
    Engine::Ref<IGrinder> m_Grinder;
    bool m_IsPlaying = false;
    bool m_IsGolden = false;
};
