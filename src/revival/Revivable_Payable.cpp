/*
 * Connects a revivable to its need zone: Awake subscribes to the full payment, while Init and
 * Revive let the derived class reread its state through RefreshState.
 */
#include "revival/Revivable_Payable.h"

#include "economy/NeedCurrency.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"

using namespace Engine;

void Revivable_Payable::Reflect(Reflector& _R)
{
    Revivable::Reflect(_R);
    _R.Field("m_NeedCurrency", m_NeedCurrency);
}

void Revivable_Payable::Awake()
{
    Revivable::Awake();
    if (NeedCurrency* need = m_NeedCurrency.Get())
        m_Validated = need->onValidated.Subscribe([this] { OnNeedValidated(); });
}

void Revivable_Payable::Init(bool _IsRevived)
{
    if (_IsRevived)
        Revive(true);
    // Needed when Revive was not called. After a revival it is a second refresh, so overrides must
    // tolerate being run twice.
    RefreshState();
}

void Revivable_Payable::Revive(bool _Immediate)
{
    Revivable::Revive(_Immediate);
    RefreshState();
}

bool Revivable_Payable::IsPaidFor(const char* _Key)
{
    const SaveManager* save = m_SaveManager.Get();
    if (save && save->GetObjectState(_Key, GetGameObject()->GetPosition()) == 1)
        return true;
    const NeedCurrency* need = m_NeedCurrency.Get();
    if (!need || !need->IsValidated())
        return false;
    // Records the stage found through the payments, so that later calls succeed on the saved state
    // alone.
    SetSavedState(_Key, 1);
    return true;
}

void Revivable_Payable::SetSavedState(const char* _Key, int _State)
{
    if (SaveManager* save = m_SaveManager.Get())
        save->SetObjectState(_Key, GetGameObject()->GetPosition(), _State);
}
