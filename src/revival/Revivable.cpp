#include "revival/Revivable.h"

#include "oxygen/CircleManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(Revivable);

void Revivable::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_IsTemporaryRevivable", m_IsTemporaryRevivable);
}

void Revivable::Awake()
{
    if (CircleManager* circles = CircleManager::Instance())
        circles->RegisterRevivable(this);
}

glm::vec3 Revivable::GetRevivePosition() const
{
    return GetGameObject()->GetPosition();
}

void Revivable::Init(bool _IsRevived)
{
    if (_IsRevived)
        Revive(true);
}

void Revivable::Revive(bool _Immediate)
{
    if (m_IsRevived)
        return;
    m_IsRevived = true;
    onRevived.Invoke(true, _Immediate);
}

void Revivable::ReviveTemporary(bool _Revive, bool _Immediate)
{
    m_IsTemporaryRevived = _Revive;
    onRevived.Invoke(_Revive, _Immediate);
}
