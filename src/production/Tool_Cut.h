// Tool_Cut: a tool that swings. A hit lands every m_GrindFrequency seconds, each at its listed moment
// of the grinder's animation cycle: the cycle is stretched or squeezed between two moments so that
// the hits keep the beat. The first hit comes after a lead-in of the first moment's share of a period.
#pragma once

#include "production/Tool.h"

class Tool_Cut : public Tool
{
public:
    // Authored: the normalised times of the cycle at which hits land, ascending, in [0, 1).
    std::vector<float> m_PlayerStateHitPercents{0.5f};

    void Play(IGrinder* _Grinder) override;
    void Stop() override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Sequence Swing();
    void Show(float _Percent);
    void Hit();

    Engine::SequenceHandle m_Swing;
};
