// A headless scene with the save manager over a temporary data folder and a small content folder of
// currencies and piece templates, plus recording stand-ins for what pieces, spots and the carried
// stack talk to (HUD, shop, level, oxygen area, targets, sources).
#pragma once

#include "SceneFixture.h"
#include "TempDir.h"

#include "camera/TextEffect.h"
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/EconomyLinks.h"
#include "economy/ICollectCurrency.h"
#include "economy/INeedCurrency.h"
#include "frame/SaveManager.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "player/StackLinks.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// --- Stand-ins ---------------------------------------------------------------------------------

struct FakeHud : Engine::Component, IStackHud
{
    std::vector<std::string> m_Registered;
    std::map<std::string, int> m_Lines;
    int m_Money = -1;
    int m_BagCount = -1, m_BagCapacity = -1;
    bool m_BagInfinite = false;
    int m_Alerts = 0;

    void RegisterMoney(const CurrencyData* _Data) override
    {
        m_Registered.push_back("money:" + _Data->GetName());
    }
    void SetMoney(int _Value) override { m_Money = _Value; }
    void RegisterCurrency(const CurrencyData* _Data) override { m_Registered.push_back(_Data->GetName()); }
    void SetCurrency(const std::string& _Name, int _Value) override { m_Lines[_Name] = _Value; }
    void SetBagCounter(int _Count, int _Capacity, bool _IsInfinite) override
    {
        m_BagCount = _Count;
        m_BagCapacity = _Capacity;
        m_BagInfinite = _IsInfinite;
    }
    void PlayBagFullAlert() override { ++m_Alerts; }
};

struct FakeShop : Engine::Component, IStackShop
{
    struct Line
    {
        bool enabled = false;
        int amount = 0;
    };
    std::vector<std::string> m_Registered;
    std::map<std::string, Line> m_Lines;

    void RegisterShopLine(const CurrencyData* _Data, int _Amount) override
    {
        m_Registered.push_back(_Data->GetName());
        m_Lines[_Data->GetName()] = {false, _Amount};
    }
    void RefreshShopLine(const CurrencyData* _Data, bool _Enabled, int _Amount) override
    {
        m_Lines[_Data->GetName()] = {_Enabled, _Amount};
    }
};

struct FakeLevel : Engine::Component, ILevelCurrencies
{
    std::vector<const CurrencyData*> m_Currencies;
    const std::vector<const CurrencyData*>& GetLevelCurrencies() const override { return m_Currencies; }
};

// Oxygen circles on the ground.
struct FakeOxygen : Engine::Component, IOxygenArea
{
    std::vector<std::pair<glm::vec3, float>> m_Circles;
    bool IsPositionInside(const glm::vec3& _Position, float _Range) const override
    {
        for (const auto& [center, radius] : m_Circles)
            if (glm::length(glm::vec2(_Position.x - center.x, _Position.z - center.z)) <= radius + _Range)
                return true;
        return false;
    }
};

// A target asking fixed amounts, paid like a need: an instalment larger than what is missing adds
// nothing. Records every piece (currency, value, frame).
struct FakeNeed : Engine::Component, INeedCurrency
{
    struct Given
    {
        const CurrencyData* type;
        int amount;
        uint64_t frame;
    };
    std::map<const CurrencyData*, int> m_Missing;
    std::vector<Given> m_Given;
    bool m_Enabled = true;

    bool CanGiveCurrency() const override { return m_Enabled; }
    bool CanGiveCurrency(const CurrencyData* _Type) const override
    {
        auto it = m_Missing.find(_Type);
        return m_Enabled && it != m_Missing.end() && it->second > 0;
    }
    bool CanGiveCurrency(const CurrencyData* _Type, int32_t _Amount) const override
    {
        return CanGiveCurrency(_Type) && GetCurrencyAmount(_Type) >= _Amount;
    }
    int32_t GetCurrencyAmount(const CurrencyData* _Type) const override
    {
        auto it = m_Missing.find(_Type);
        return it == m_Missing.end() ? 0 : it->second;
    }
    void GiveCurrency(Currency* _Piece, int32_t _Amount) override
    {
        EXPECT_TRUE(_Piece->IsPassive());
        const CurrencyData* type = _Piece->m_CurrencyData;
        if (m_Missing[type] - _Amount >= 0)
            m_Missing[type] -= _Amount;
        m_Given.push_back({type, _Amount, Engine::Time::FrameCount()});
        Engine::Destroy(_Piece->GetGameObject());
    }
    std::vector<int> Amounts() const
    {
        std::vector<int> out;
        for (const Given& g : m_Given)
            out.push_back(g.amount);
        return out;
    }
};

// A source holding a number of pieces of one currency.
struct FakeSource : Engine::Component, ICollectCurrency
{
    const CurrencyData* m_Type = nullptr;
    int m_Left = 0;
    std::vector<uint64_t> m_PickFrames;

    bool HasCurrency() const override { return m_Left > 0; }
    Currency* PickCurrency() override
    {
        --m_Left;
        m_PickFrames.push_back(Engine::Time::FrameCount());
        return Currency::Create(m_Type, GetGameObject()->GetPosition());
    }
};

// Registered for templates: a floating text and a fog-clear zone that remember their calls.
struct FakeTextEffect : Engine::Component, ITextEffect
{
    static inline std::vector<std::pair<std::string, glm::vec4>> s_Played;
    void Play(const std::string& _Value, const glm::vec4& _Color) override
    {
        s_Played.emplace_back(_Value, _Color);
    }
};

struct FakeFogZone : Engine::Component, IFogClearZone
{
    glm::vec3 m_Center{-1.f};
    float m_Radius = -1.f, m_Thickness = -1.f;
    void Init(const glm::vec3& _Center, float _Radius, float _Thickness) override
    {
        m_Center = _Center;
        m_Radius = _Radius;
        m_Thickness = _Thickness;
    }
};

struct FakeTracker : Engine::Component, IProgressionTracker
{
    std::vector<std::string> m_Events;
    void SendProgressionEvent(const std::string& _EventName) override { m_Events.push_back(_EventName); }
};

// --- Fixture -----------------------------------------------------------------------------------

class EconomyTest : public ::testing::Test
{
protected:
    TempDir m_Data;
    TempDir m_Content;
    std::optional<Engine::Scene> m_Scene;

    void SetUp() override;
    void TearDown() override;

    // A fresh scene (as after a new launch) with the save manager; _Extra adds objects in the same batch.
    void Launch(const std::function<void()>& _Extra = {});
    // The running game is closed: the save reaches storage.
    void Quit() { m_Scene->SendApplicationQuit(); }
    void Step(int _Frames = 1, float _Delta = 1.f / 60.f)
    {
        for (int i = 0; i < _Frames; ++i)
            m_Scene->RunFrame(_Delta);
    }
    Engine::GameObject* Create(const std::string& _Name, Engine::GameObject* _Parent = nullptr)
    {
        return m_Scene->CreateObject(_Name, _Parent);
    }
    template <class T> T* Add(const std::string& _Name) { return Create(_Name)->AddComponent<T>(); }
    SaveManager& Save() { return *SaveManager::Instance(); }

    // Money: hard, out of the bag, kept on death. Stone: soft, in the bag, losable, sellable.
    // Crystal: hard, in the bag, kept on death, sellable. Fuel: soft, out of the bag, losable.
    static const CurrencyData* Money() { return Engine::Content::Load<CurrencyData>("Currencies/Money"); }
    static const CurrencyData* Stone() { return Engine::Content::Load<CurrencyData>("Currencies/Stone"); }
    static const CurrencyData* Crystal() { return Engine::Content::Load<CurrencyData>("Currencies/Crystal"); }
    static const CurrencyData* Fuel() { return Engine::Content::Load<CurrencyData>("Currencies/Fuel"); }
    static Engine::TemplateRef Template(const std::string& _Path)
    {
        return {Engine::Content::LoadTemplate(_Path)};
    }

    // Live scene objects of a name, anywhere.
    int CountObjects(const std::string& _Name) const;
};
