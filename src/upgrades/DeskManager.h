// DeskManager: the upgrade desk — applies purchases and tells the astronaut the upgrade values.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

class UpgradeData;

class DeskManager : public SingletonMB<DeskManager>
{
public:
    // (_UpgradeData, _Level, _Value, _IsInit): _IsInit for the saved values applied when play starts.
    Engine::Event<const UpgradeData*, int, float, bool> onUpgrade;

    void ShowView(bool _FromUI);
    void HideView();
    bool IsViewShown() const { return m_IsViewShown; }

private:
    bool m_IsViewShown = false;
};
