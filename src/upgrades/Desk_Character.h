// Desk_Character: the desk of the astronaut's upgrades. Its zone (a trigger on the layer "Upgrade")
// opens the desk when the astronaut stops in it; the astronaut then walks to m_DeskSpot. Listed in
// the state dump with its "spot" [x, y, z].
#pragma once

#include "frame/IStateObject.h"
#include "upgrades/Desk.h"

class Desk_Character : public Desk<Desk_Character>, public IStateObject
{
public:
    const char* GetStateKind() const override { return "Desk_Character"; }
    void WriteState(nlohmann::json& _Entry) const override;
};
