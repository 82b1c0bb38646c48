// MaterialSlots: the materials of one renderer, one per sub-mesh. A slot holds a shared material
// until someone asks for the renderer's own copy (GetOwn): then the slot gets a private copy made
// from it, and every later change through GetOwn touches only this renderer. Putting a material in
// a slot (SetShared) drops the copy.
#pragma once

#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace Engine
{

class MaterialSlots
{
public:
    MaterialSlots() = default;
    explicit MaterialSlots(std::vector<std::shared_ptr<Material>> _Materials);

    int GetCount() const { return int(m_Slots.size()); }

    // What the slot draws (the own copy once made). Null for an empty or unknown slot.
    const std::shared_ptr<Material>& GetShared(int _Slot) const;
    std::vector<std::shared_ptr<Material>> GetSharedList() const;
    // Slots past the end are added (empty). An own copy in the slot is dropped unless it is the
    // very material given back.
    void SetShared(int _Slot, std::shared_ptr<Material> _Material);
    void SetSharedList(std::vector<std::shared_ptr<Material>> _Materials);

    // This renderer's own copy of the slot's material, made on first use. Null for an empty or
    // unknown slot.
    Material* GetOwn(int _Slot);
    bool HasOwn(int _Slot) const;

private:
    struct Slot
    {
        std::shared_ptr<Material> m_Material;
        bool m_Own = false;
    };
    std::vector<Slot> m_Slots;
};

} // namespace Engine
