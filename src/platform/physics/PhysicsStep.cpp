// The fixed step: integration, push-out, contact search and the begin/end report.
#include "platform/physics/Collide.h"
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <iterator>

namespace Engine
{
namespace
{
// The smaller slot goes into the high half, so the order of the two does not matter: (7, 3) and
// (3, 7) both give 3 above 7. Contacts can then be compared between steps as plain numbers.
uint64_t PairKey(uint32_t _SlotA, uint32_t _SlotB)
{
    return _SlotA < _SlotB ? (uint64_t(_SlotA) << 32) | _SlotB : (uint64_t(_SlotB) << 32) | _SlotA;
}
} // namespace

std::span<const TriggerEvent> PhysicsWorld::Step(float _Seconds)
{
    // Ends of contacts whose collider was destroyed since the last step come first.
    m_Events.clear();
    // The swap takes over the pending ends and leaves an empty list behind, so they are reported
    // once. The returned span views m_Events and is good only until the next Step.
    m_Events.swap(m_PendingEvents);
    if (!std::isfinite(_Seconds) || _Seconds < 0.f)
    {
        Log::Error(
            "[Physics] Step: the duration must be a finite number of seconds, not negative; nothing moves");
        // With zero seconds the rest still runs, so contacts changed by moved transforms or
        // disabled colliders are still reported.
        _Seconds = 0.f;
    }

    for (Body& body : m_Bodies.Items())
        if (body.desc.enabled && !body.desc.kinematic && body.desc.velocity != glm::vec3(0.f))
        {
            // Colliders are placed at once because FillGrid reads their bounds.
            body.desc.position += body.desc.velocity * _Seconds;
            PlaceCollidersOf(body);
        }

    FillGrid();
    bool pushed = false;
    // One grid serves all bodies here: a push moves only colliders on a body, while PushOut tests
    // only against colliders without one. The contact search also needs the moved ones, hence the
    // second fill.
    for (Body& body : m_Bodies.Items())
        if (body.desc.enabled && !body.desc.kinematic)
            pushed |= PushOut(body);
    if (pushed)
        FillGrid();

    FindContacts();
    ReportChanges();
    return m_Events;
}

void PhysicsWorld::FillGrid()
{
    const auto colliders = m_Colliders.Items();
    m_Packed.resize(colliders.size());
    m_Grid.Clear(m_Settings.cellSize, colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        const Collider& collider = colliders[i];
        const bool onBody = m_Bodies.Contains(collider.desc.body);
        // The collider slot is stored 0-based, as IdOfSlot expects; the body slot stays 1-based so
        // that 0 can mean no body. A stale body handle also counts as none.
        m_Packed[i] = {
            collider.bounds,    m_Colliders.IdAt(i).slot - 1, onBody ? collider.desc.body.slot : 0u,
            IsActive(collider), collider.desc.isTrigger,      uint8_t(collider.desc.layer)};
        // Inactive colliders keep their place in m_Packed, so grid item numbers match the packed
        // collider indices.
        if (m_Packed[i].active)
            m_Grid.Insert(uint32_t(i), collider.bounds);
    }
    m_Grid.Finish();
}

// Moves the body out of every solid collider without a body that its own solid colliders overlap, and
// takes away the part of its velocity that points into them. True when it moved.
bool PhysicsWorld::PushOut(Body& _Body)
{
    const auto colliders = m_Colliders.Items();
    bool moved = false;
    // Leaving one solid can push the body into another, so passes repeat until one finds no
    // overlap or the iteration limit is reached.
    for (int pass = 0; pass < m_Settings.pushOutIterations; ++pass)
    {
        bool separated = true;
        for (ColliderId id = _Body.firstCollider; id;)
        {
            const size_t index = m_Colliders.IndexOf(id);
            Collider& mine = colliders[index];
            // Step on before the checks below, or a skipped collider would be looked at forever.
            id = mine.nextInBody;
            if (!m_Packed[index].active || mine.desc.isTrigger)
                continue;
            m_Grid.Query(mine.bounds,
                         [&](uint32_t _Other)
                         {
                             const Packed& solid = m_Packed[_Other];
                             if (solid.bodySlot != 0 || solid.trigger ||
                                 !LayersInteract(mine.desc.layer, solid.layer) ||
                                 !Overlaps(mine.bounds, solid.bounds))
                                 return;
                             const auto hit = Collide(mine.world, colliders[_Other].world);
                             // Mere touching has depth 0 and needs no push; otherwise a body
                             // resting on a floor would use up every pass.
                             if (!hit || hit->depth <= 0.f)
                                 return;
                             _Body.desc.position += hit->normal * hit->depth;
                             // Only the inward part is removed, so the body slides: velocity (3,
                             // -4, 0) against normal (0, 1, 0) gives -4 and leaves (3, 0, 0).
                             const float into = glm::dot(_Body.desc.velocity, hit->normal);
                             if (into < 0.f)
                                 _Body.desc.velocity -= hit->normal * into;
                             PlaceCollidersOf(_Body);
                             separated = false;
                         });
        }
        if (separated)
            break;
        moved = true;
    }
    return moved;
}

void PhysicsWorld::FindContacts()
{
    m_NewContacts.clear();
    const auto colliders = m_Colliders.Items();
    m_Grid.ForEachPair(
        [&](uint32_t _A, uint32_t _B)
        {
            const Packed& a = m_Packed[_A];
            const Packed& b = m_Packed[_B];
            const bool onOneBody = a.bodySlot != 0 && a.bodySlot == b.bodySlot;
            // A contact needs a body on at least one side, not the same body on both, and at least
            // one trigger. The exact test comes last as the costly one, and touching is enough to
            // pass it.
            if ((a.bodySlot == 0 && b.bodySlot == 0) || onOneBody || (!a.trigger && !b.trigger) ||
                !((m_Interacts[a.layer] >> b.layer) & 1u) || !Overlaps(a.bounds, b.bounds) ||
                !Collide(colliders[_A].world, colliders[_B].world))
                return;
            m_NewContacts.push_back(PairKey(a.slot, b.slot));
        });
    // set_difference needs sorted input. ForEachPair visits a pair once, so there are no
    // duplicates.
    std::sort(m_NewContacts.begin(), m_NewContacts.end());
}

// Both lists are sorted: pairs only the old one has ended, pairs only the new one has began.
void PhysicsWorld::ReportChanges()
{
    auto report =
        [this](const std::vector<uint64_t>& _From, const std::vector<uint64_t>& _Without, TriggerPhase _Phase)
    {
        m_Changed.clear();
        std::set_difference(_From.begin(), _From.end(), _Without.begin(), _Without.end(),
                            std::back_inserter(m_Changed));
        for (uint64_t pair : m_Changed)
            m_Events.push_back({_Phase, SideOf(uint32_t(pair >> 32)), SideOf(uint32_t(pair))});
    };
    // With old pairs 1, 2 and new pairs 2, 3, this reports the end of 1, then the beginning of 3;
    // 2 stays silent. The lists are swapped only after both reports have read them.
    report(m_Contacts, m_NewContacts, TriggerPhase::End);
    report(m_NewContacts, m_Contacts, TriggerPhase::Begin);
    m_Contacts.swap(m_NewContacts);
}

TriggerSide PhysicsWorld::SideOf(uint32_t _Slot) const
{
    // IdOfSlot asserts a live slot, so pairs of a removed collider must have left m_Contacts
    // before this runs.
    const ColliderId id = m_Colliders.IdOfSlot(_Slot);
    const Collider& collider = *m_Colliders.Find(id);
    return {id, collider.desc.userData, collider.desc.layer, false};
}

} // namespace Engine
