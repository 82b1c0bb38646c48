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
    // Whether the second stage, saved as the object state _Key = 1 at this object's position, is
    // complete. A need whose saved payments already meet every amount completes it too (and the
    // state is written): the last instalment can reach storage without the state written after it.
    bool IsPaidFor(const char* _Key);
    void SetSavedState(const char* _Key, int _State);

private:
    Engine::Subscription m_Validated;
};
