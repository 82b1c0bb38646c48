// Transformation: one visual change of a world object (objects on or off, a model or materials
// swapped, a scale, colours, a shader parameter, a blend shape or an animation). Looks are lists of
// them on a container object: the owner stops the ones of the look it leaves and plays the ones of
// the look it enters. Play(true) shows the end state at once (a restored game); Play(false) animates
// where the kind has an animation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class Transformation : public Engine::Component
{
public:
    bool m_AlwaysImmediate = false; // authored: Play never animates

    virtual void Play(bool _Immediate) = 0;
    // Leaves this look: a running animation stops where it is, the values stay.
    virtual void Stop() { StopAllSequences(); }

    void Reflect(Engine::Reflector& _R) override;

    // Every transformation on _Container, in component order (none for an absent container).
    static std::vector<Engine::Ref<Transformation>> Gather(Engine::GameObject* _Container);
    static void StopAll(const std::vector<Engine::Ref<Transformation>>& _Transfos);
    static void PlayAll(const std::vector<Engine::Ref<Transformation>>& _Transfos, bool _Immediate);

protected:
    // Also when this component cannot run a sequence (inactive container): the end state at once
    // rather than no change at all.
    bool IsImmediate(bool _Immediate) const
    {
        return _Immediate || m_AlwaysImmediate || !IsActiveAndEnabled();
    }
    // "[Transformation_SwapMat] Level/Rock/Revived: " — the start of every line a kind logs.
    std::string Where() const;
};
