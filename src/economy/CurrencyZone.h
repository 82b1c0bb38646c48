// CurrencyZone: a fixed set of slots on the ground where pieces rest — the input tray of a
// converter, the output tray of a converter or a worker house. A piece added takes the first free
// active slot and flies into it in one second. The number of pieces held is kept in the level save
// (through m_SaveKey at the zone's position, changed only by increments and decrements), and as many
// pieces are made again when the level loads. An owner may impose how many slots are active, which
// also picks the zone's look among its drop models.
//
//   {"type": "CurrencyZone_Pickable", "m_SpotTrs": ["Slots/0", "Slots/1"], "m_DefaultModel": "Tray",
//    "m_SaveKey": "HouseOutput", "m_CurrencyType": "Currencies/Wood"}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Currency;
class CurrencyData;
class SaveManager;

class CurrencyZone : public Engine::Component, public IStateObject
{
public:
    struct DropSpot
    {
        bool m_IsFree = true;
        bool m_IsMoving = false; // a piece is flying into the slot
        Engine::Ref<Engine::GameObject> m_Target;
        Engine::Ref<Currency> m_Currency;
    };

    // A look of the zone while the imposed spot count lies in m_Range (both ends included).
    struct DropModel
    {
        Engine::Ref<Engine::GameObject> m_Model;
        glm::ivec2 m_Range{0};

        void Reflect(Engine::Reflector& _R);
    };

    static constexpr float c_PlacingDuration = 1.f; // whatever the distance

    // Authored.
    std::vector<Engine::Ref<Engine::GameObject>> m_SpotTrs; // the slots, in filling order
    Engine::Ref<Engine::GameObject> m_DefaultModel;         // the look while no spot count is imposed
    std::vector<DropModel> m_DropModels;
    std::string m_SaveKey;
    const CurrencyData* m_CurrencyType = nullptr; // of the pieces made again from the save and by FillSlot

    // Takes the piece into the first free active slot and flies it there; saves one piece more unless
    // it comes from the save. With no free active slot nothing happens: the piece stays where it is.
    void AddCurrency(Currency* _Piece, bool _FromLoad);
    // Makes up to _Count pieces of m_CurrencyType and adds them (saved), while an active slot is free.
    void FillSlot(int32_t _Count);
    // An active slot is free. Active: all slots, or the first m_SpotCount while a count is imposed.
    bool CanAddCurrency() const;
    // Free active slots.
    int32_t GetCapacity() const;
    int32_t GetNbSpot() const { return int32_t(m_DropSpots.size()); }
    int32_t GetNbSpotTaken() const { return GetNbSpot() - GetCapacity(); }
    // Imposes _Count active slots and shows the drop models whose range holds it.
    void SetSpotCount(int32_t _Count);
    // Every slot active again, and the default look.
    void SetDefaultSpotCount();

    const std::vector<DropSpot>& GetDropSpots() const { return m_DropSpots; }
    int32_t GetSavedCount() const;

    // --- IStateObject: "currency" (save key), "pieces" (held), "free" (free active slots) ----------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

protected:
    virtual void OnCurrencyPlaced(Currency* /*_Piece*/) {}
    virtual void AffectSpot(Currency* _Piece, DropSpot& _Spot);
    virtual void FreeSpot(DropSpot& _Spot);

    void SaveCount(int32_t _Count);
    int32_t GetActiveSpotCount() const;

    std::vector<DropSpot> m_DropSpots;

private:
    Engine::Sequence Place(size_t _Spot);

    bool m_OverrideSpotCount = false;
    int32_t m_SpotCount = 0;
    Engine::Ref<SaveManager> m_SaveManager;
};
