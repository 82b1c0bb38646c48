/*
 * Tests each registered object's revive position against the circles and passes the outcome to the
 * object, which itself reports whether it is revived. Init hands over a verdict either way,
 * Refresh can only revive, and RefreshTemporary switches in both directions.
 */
#include "oxygen/CircleRevival.h"

#include "oxygen/Circle.h"

#include <algorithm>

using namespace Engine;

void CircleRevival::Register(ICircleRevivable* _Revivable)
{
    m_Revivables.emplace_back(_Revivable);
}

void CircleRevival::Init(std::span<const Ref<Circle>> _Circles)
{
    // Erasing happens only here, before the loop; entries that empty later stay in the list and
    // are skipped by the null checks.
    std::erase_if(m_Revivables, [](const Ref<ICircleRevivable>& _R) { return !_R; });
    // Init on an object must not lead to Register, as a growing vector would invalidate this loop.
    for (const Ref<ICircleRevivable>& ref : m_Revivables)
    {
        ICircleRevivable* revivable = ref.Get();
        if (!revivable)
            continue; // destroyed by another's verdict
        const glm::vec3 at = revivable->GetRevivePosition();
        revivable->Init(std::any_of(_Circles.begin(), _Circles.end(),
                                    [&](const Ref<Circle>& _C)
                                    { return _C && !_C->m_IsPassive && _C->Covers(at); }));
    }
}

void CircleRevival::Refresh(std::span<const Ref<Circle>> _Circles)
{
    for (const Ref<ICircleRevivable>& ref : m_Revivables)
    {
        ICircleRevivable* revivable = ref.Get();
        if (!revivable || revivable->IsRevived())
            continue;
        const glm::vec3 at = revivable->GetRevivePosition();
        if (std::any_of(_Circles.begin(), _Circles.end(),
                        [&](const Ref<Circle>& _C)
                        { return _C && _C->m_IsActive && !_C->m_IsPassive && _C->Covers(at); }))
            revivable->Revive(false);
    }
}

void CircleRevival::RefreshTemporary(const Circle* _PlayerCircle)
{
    for (const Ref<ICircleRevivable>& ref : m_Revivables)
    {
        ICircleRevivable* revivable = ref.Get();
        if (!revivable || revivable->IsRevived() || !revivable->IsTemporaryRevivable())
            continue;
        // A null or inactive player circle counts as not covering, so it ends a temporary revival.
        const bool covered = _PlayerCircle && _PlayerCircle->m_IsActive &&
                             _PlayerCircle->Covers(revivable->GetRevivePosition());
        // Acts only on a change: covered and already temporarily revived gives no call.
        if (covered != revivable->IsTemporaryRevived())
            revivable->ReviveTemporary(covered, false);
    }
}
