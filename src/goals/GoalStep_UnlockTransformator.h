// GoalStep_UnlockTransformator: pay a converter to repair it. The icon is what it makes.
//
//   {"type": "GoalStep_UnlockTransformator", "m_Transformator": "Converter/Converter",
//    "m_WordingFormat": "Repair the converter%nit makes %i"}
#pragma once

#include "goals/RepairGoalStep.h"

class Converter;

class GoalStep_UnlockTransformator : public RepairGoalStep
{
public:
    Engine::Ref<Converter> m_Transformator; // authored

    void Reflect(Engine::Reflector& _R) override;

protected:
    Revivable_Repairable* GetRepairable() const override;
    std::string GetWordingIcon() const override;
};
