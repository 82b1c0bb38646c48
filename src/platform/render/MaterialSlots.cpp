/*
 * Pairs each material pointer with a flag that says whether this renderer made the copy itself.
 * GetOwn copies on the first request and sets the flag; SetShared clears it when a different
 * material comes in. The list functions build on the same slots, so they follow the same rule.
 */
#include "platform/render/MaterialSlots.h"

namespace Engine
{

MaterialSlots::MaterialSlots(std::vector<std::shared_ptr<Material>> _Materials)
{
    SetSharedList(std::move(_Materials));
}

const std::shared_ptr<Material>& MaterialSlots::GetShared(int _Slot) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return _Slot >= 0 && _Slot < GetCount() ? m_Slots[size_t(_Slot)].m_Material : none;
}

std::vector<std::shared_ptr<Material>> MaterialSlots::GetSharedList() const
{
    std::vector<std::shared_ptr<Material>> list;
    list.reserve(m_Slots.size());
    for (const Slot& slot : m_Slots)
        list.push_back(slot.m_Material);
    return list;
}

void MaterialSlots::SetShared(int _Slot, std::shared_ptr<Material> _Material)
{
    if (_Slot < 0)
        return;
    // Setting slot 4 when there are 2 makes 5 slots, with 2 and 3 left empty.
    if (_Slot >= GetCount())
        m_Slots.resize(size_t(_Slot) + 1);
    Slot& slot = m_Slots[size_t(_Slot)];
    // Compared before the move below empties _Material. Putting back the list from GetSharedList
    // therefore keeps the own copies.
    if (slot.m_Material != _Material)
        slot.m_Own = false;
    slot.m_Material = std::move(_Material);
}

void MaterialSlots::SetSharedList(std::vector<std::shared_ptr<Material>> _Materials)
{
    m_Slots.resize(_Materials.size());
    for (size_t i = 0; i < _Materials.size(); ++i)
        SetShared(int(i), std::move(_Materials[i]));
}

Material* MaterialSlots::GetOwn(int _Slot)
{
    if (_Slot < 0 || _Slot >= GetCount())
        return nullptr;
    Slot& slot = m_Slots[size_t(_Slot)];
    if (!slot.m_Material)
        return nullptr;
    if (!slot.m_Own)
    {
        // Other holders keep the original; from here on this slot points at the copy.
        slot.m_Material = std::make_shared<Material>(*slot.m_Material);
        slot.m_Own = true;
    }
    return slot.m_Material.get();
}

bool MaterialSlots::HasOwn(int _Slot) const
{
    return _Slot >= 0 && _Slot < GetCount() && m_Slots[size_t(_Slot)].m_Own;
}

} // namespace Engine
