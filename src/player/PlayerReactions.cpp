// The other systems driving the astronaut: game phases, the desk, upgrades, bonuses, blocking.
#include "player/Player.h"

#include "bonus/RVBonusData_Chest.h"
#include "bonus/RVBonusData_SuitTimed.h"
#include "camera/MainCamera.h"
#include "combat/LifeBar.h"
#include "frame/FSMManager.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/physics/Colliders.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "player/PlayerLinks.h"
#include "player/PlayerStack.h"
#include "production/Tool.h"
#include "upgrades/DeskManager.h"
#include "upgrades/Desk_Character.h"
#include "upgrades/UpgradeData.h"

#include <cmath>

using namespace Engine;

void Player::OnGamePhaseChanged(GamePhase, GamePhase _NewPhase)
{
    // m_IsPlaying gates Update, FixedUpdate and the trigger contacts, so phases that set it do so
    // before changing state. LAUNCH leaves it as it is, and phases not listed change nothing.
    switch (_NewPhase)
    {
    case GamePhase::MAIN_MENU:
        m_IsPlaying = false;
        ChangeState(State::NOTHING);
        SetTrigger(m_SpawnTrigger);
        break;
    case GamePhase::GAME:
        m_IsPlaying = true;
        ChangeState(State::IDLE);
        break;
    case GamePhase::WAITING_TO_LAUNCH:
        m_IsPlaying = false;
        ChangeState(State::GO_TO_SPACESHIP);
        break;
    case GamePhase::LAUNCH:
        ChangeState(State::NOTHING);
        break;
    default:
        break;
    }
}

// The HUD's buttons take touches only while the astronaut is free: not at the desk, not held by a
// pan, not showing off its golden suit.
void Player::RefreshButtons()
{
    // Worked out from all three holds each time, so that releasing one does not free the buttons
    // while another lasts: unblocking at the desk keeps them off. Whoever changes one of these
    // flags must call this afterwards.
    if (IPlayerHud* hud = m_Hud.Get())
        hud->EnableButtons(!m_IsOnDesk && !m_IsBlocked && !m_IsInSuitShow);
}

void Player::EnableDesk(bool _Enable, bool _FromUI)
{
    DeskManager* desk = m_DeskManager.Get();
    // Without a desk screen nothing could close the desk again: the astronaut stays free.
    if (m_IsOnDesk == _Enable || (_Enable && !(desk && desk->HasView())))
        return;
    // Set before the state changes; FixedUpdate reads it again right after opening the desk, to
    // leave the position to the walk.
    m_IsOnDesk = _Enable;
    if (_Enable)
    {
        if (Desk_Character* character = m_DeskCharacter.Get())
            character->Reach();
        if (desk)
            desk->ShowView(_FromUI);
        // Opened from the UI, the desk leaves the astronaut idle where it stands; opened by
        // stopping in the desk zone, it sends the astronaut walking to the desk spot.
        if (_FromUI)
        {
            SetVelocityZero();
            ChangeState(State::IDLE);
        }
        else
        {
            // OnDeskReached takes its final position and rotation from this spot, so it is stored
            // before the walk can begin. Without a desk character it is empty and no final
            // placement happens.
            m_DeskSpot = m_DeskCharacter ? m_DeskCharacter->m_DeskSpot : Ref<GameObject>();
            ChangeState(State::GO_TO_DESK);
        }
    }
    else if (desk)
        desk->HideView();
    RefreshButtons();
    // Calls from the UI leave the camera alone, both on opening and on closing.
    if (!_FromUI)
        if (MainCamera* camera = m_MainCamera.Get())
            camera->SetDeskCam(_Enable);
}

void Player::SetBlocked(bool _Blocked)
{
    // Blocking stops steering and damage, and outside the bubble it also halts the loss of life in
    // Breathe.
    m_IsBlocked = _Blocked;
    if (_Blocked)
    {
        SetVelocityZero();
        // A dead astronaut stays dead until it respawns.
        if (m_State != State::DIE)
            ChangeState(State::IDLE);
    }
    RefreshButtons();
    // Raised last, so listeners find the state and the buttons already settled.
    onPlayerBlocked.Invoke(m_IsBlocked);
}

void Player::OnUpgrade(const UpgradeData* _UpgradeData, int, float _Value, bool _IsInit)
{
    if (!_UpgradeData)
        return;
    const std::string& key = _UpgradeData->m_SaveKey;
    const bool needsPositive = key == "Speed" || key == "Life";
    // NaN, infinite and negative values are refused for any key, and zero as well for Speed and
    // Life: Stacking 0 is accepted, Speed 0 is logged and the old speed stays.
    if (!std::isfinite(_Value) || (needsPositive && _Value <= 0.f) || _Value < 0.f)
    {
        Log::Error("[Player] the upgrade " + _UpgradeData->GetPath() + " gives " + key + " the value " +
                   std::to_string(_Value) + "; it is ignored");
        return;
    }
    // A Life value sets the current life along with its base, so the upgrade also refills it. An
    // unknown key changes no value.
    if (key == "Speed")
        m_Speed = _Value;
    else if (key == "Life")
        m_Life = m_LifeBase = _Value;
    else if (key == "Stacking")
    {
        if (PlayerStack* stack = m_Stack.Get())
            stack->SetMaxCapacity(RoundToInt(_Value));
    }
    else if (key == "Grinding")
        m_GrindHitCount = RoundToInt(_Value);
    // Values applied at initialisation are not a purchase to celebrate, so they play no effect.
    if (!_IsInit && m_UpgradeFX)
        Instantiate(m_UpgradeFX, GetGameObject()->GetPosition(), glm::quat(1, 0, 0, 0));
}

void Player::OnBonusActivated(const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled)
{
    if (!_Bonus)
        return;
    const std::string& key = _Bonus->m_BonusKey;
    if (key == "Chest")
    {
        // The cast guards against an asset that carries this key but is of another type. The
        // amount flies in from the bonus's world position and reaches the stack through
        // GiveCurrency.
        if (const auto* chest = dynamic_cast<const RVBonusData_Chest*>(_Bonus))
            GiveCurrency(chest->m_CurrencyData, chest->m_CurrencyAmount, true, true, _Position);
    }
    else if (key == "SuitTimed")
    {
        // This runs for both the start and the end of the bonus. The flag spares the life in
        // TakeDamage and Update, and the speed factor falls back to 1 at the end or when the data
        // is of another type.
        m_IsGoldenSuit = _Enabled;
        SetSuitMaterial(_Enabled);
        const auto* suit = dynamic_cast<const RVBonusData_SuitTimed*>(_Bonus);
        m_SpeedMultiplier = _Enabled && suit ? suit->m_SpeedFactor : 1.f;
        SetLifeBarVisible(!_Enabled);
        if (_Enabled)
            StartSequence(GoldenSuitShow());
    }
    else if (key == "GrindTimed")
    {
        m_IsGoldenTool = _Enabled;
        if (Tool* tool = m_GrindingTool.Get())
            tool->SetGolden(_Enabled);
    }
}

void Player::SetSuitMaterial(bool _Golden)
{
    const MaterialAsset* asset = _Golden ? m_GoldenSuitMat : m_NormalSuitMat;
    if (!asset)
        return;
    // Only material slot 0 is exchanged; the other slots of each renderer stay as they are.
    for (const Ref<MeshRenderer>& ref : m_Renderers)
        if (MeshRenderer* renderer = ref.Get())
            renderer->SetSharedMaterial(0, asset->GetMaterial());
}

Sequence Player::GoldenSuitShow()
{
    // Stops steering, loops and contacts during the show. The flag beside it keeps the buttons off
    // until the show ends.
    m_IsPlaying = false;
    m_IsInSuitShow = true;
    RefreshButtons();
    GameObject* self = GetGameObject();
    if (m_GoldenSuitFX)
        Instantiate(m_GoldenSuitFX, self->GetPosition() + glm::vec3(0.f, 0.5f, 0.f), glm::quat(1, 0, 0, 0));
    Face(glm::vec3(0.f, 0.f, -1.f));
    SetSpeedFactor(0.f);
    SetTrigger(c_HappyTrigger);
    if (MainCamera* camera = m_MainCamera.Get())
        camera->PlayZoom(m_GoldenSuitZoomDuration, m_GoldenSuitZoomFactor);
    co_await WaitSeconds(m_GoldenSuitDuration);
    // The camera is fetched again because it may have gone during the wait. A factor of 1 undoes
    // the zoom set above.
    if (MainCamera* camera = m_MainCamera.Get())
        camera->PlayZoom(m_GoldenSuitZoomDuration, 1.f);
    // Play resumes unless the game moved on meanwhile (the launch began).
    m_IsPlaying = !m_FSMManager || m_FSMManager->CurrentPhase == GamePhase::GAME;
    // Cleared before RefreshButtons, which reads it.
    m_IsInSuitShow = false;
    RefreshButtons();
}
