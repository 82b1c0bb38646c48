// DeskManager: the upgrade desk — opens and closes the desk screen, applies purchases and tells the
// astronaut the upgrade values. The desk screen is found in the scene on creation; without one the
// desk cannot be opened, since nothing could close it again.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

class UpgradeData;

// The desk screen above the desk: shown from the HUD's desk button (_FromUI) or at the desk itself.
// Its close buttons go back through the astronaut (Player::EnableDesk(false, ...)).
class IDeskView
{
public:
    virtual ~IDeskView() = default;
    virtual void Show(bool _FromUI) = 0;
    virtual void Hide() = 0;
};

class DeskManager : public SingletonMB<DeskManager>
{
public:
    // (_UpgradeData, _Level, _Value, _IsInit): _IsInit for the saved values applied when play starts.
    Engine::Event<const UpgradeData*, int, float, bool> onUpgrade;

    void ShowView(bool _FromUI);
    void HideView();
    bool HasView() const { return bool(m_DeskView); }

    void Awake() override;

private:
    Engine::Ref<IDeskView> m_DeskView;
};
