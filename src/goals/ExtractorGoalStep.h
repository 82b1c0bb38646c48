// ExtractorGoalStep: the common ground of the steps about an extractor — the arrow, zone and pan on
// the machine, and the icon of the currency it makes.
//
//   {"m_Extractor": "Machines/StoneDrill", "m_Wording": "Unlock the drill %i"}
#pragma once

#include "goals/ShownGoalStep.h"

class GenerateCurrency;

class ExtractorGoalStep : public ShownGoalStep
{
public:
    Engine::Ref<GenerateCurrency> m_Extractor; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    Engine::GameObject* GetTarget() override;
    std::string GetWordingIcon() const override;
};
