// RVSpot_SingleUse: a spot that offers its bonus once for good; once taken it stays empty, also
// after a reload (saved in the level file, kind "RVSpot" at its position).
#pragma once

#include "bonus/RVSpot.h"

class RVSpot_SingleUse : public RVSpot
{
public:
    static constexpr const char* c_SaveKey = "RVSpot";

    bool IsTaken() const;

    void Revive(bool _Immediate) override;
    void Start() override;

protected:
    void OnOfferTaken() override;
    const char* GetSpotState() const override;
};
