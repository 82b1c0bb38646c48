// ICircleRevivable: what the circle registry revives — a world object with a dead look that comes
// back to life when an oxygen circle reaches it. The revival layer implements it (Revivable) and
// registers each object with CircleManager::RegisterRevivable; the registry never includes it.
#pragma once

#include <glm/glm.hpp>

class ICircleRevivable
{
public:
    virtual ~ICircleRevivable() = default;
    // Where a circle must reach.
    virtual glm::vec3 GetRevivePosition() const = 0;
    virtual bool IsRevived() const = 0;
    // Revived while the astronaut's own bubble covers it, dead again when the bubble leaves.
    virtual bool IsTemporaryRevivable() const = 0;
    virtual bool IsTemporaryRevived() const = 0;
    // The registry's first-frame verdict: revived at once (a restored game) or dead.
    virtual void Init(bool _IsRevived) = 0;
    virtual void Revive(bool _Immediate) = 0;
    virtual void ReviveTemporary(bool _Revive, bool _Immediate) = 0;
};
