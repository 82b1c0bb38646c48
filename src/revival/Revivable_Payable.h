// Revivable_Payable: the common ground of the revivables that ask for a payment once revived
// (repairables, exploitables): a need zone that the object switches on and off from its revival
// and its saved state, and the second stage the full payment completes. On load, and on revival,
// the state is read again from the save.
#pragma once

#include "revival/Revivable.h"

class NeedCurrency;

class Revivable_Payable : public Revivable
{
public:
    Engine::Ref<NeedCurrency> m_NeedCurrency; // authored

    void Init(bool _IsRevived) override;
    void Revive(bool _Immediate) override;
    // Shows the second stage as saved (at once), and switches the need zone accordingly.
    virtual void RefreshState() = 0;
    // The need zone is fully paid.
    virtual void OnNeedValidated() = 0;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

protected:
    // The object state _Key at this object's position in the level save (0 without a save).
    int GetSavedState(const char* _Key) const;
    void SetSavedState(const char* _Key, int _State);

private:
    Engine::Subscription m_Validated;
};
