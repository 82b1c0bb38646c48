// IStateObject: a world object with game state, listed by the state dump under "objects" (for tests
// and tools that play the game from outside). The dump writes each entry's "name", "kind",
// "position" and "screen"; the object adds the fields of its kind. Field names are an interface:
// keep them stable.
#pragma once

#include <nlohmann/json_fwd.hpp>

class IStateObject
{
public:
    virtual ~IStateObject() = default;
    // The component's class name, e.g. "NeedCurrency" or "Revivable_Bridge".
    virtual const char* GetStateKind() const = 0;
    // Adds the kind's own fields to _Entry.
    virtual void WriteState(nlohmann::json& _Entry) const = 0;
    // False while the object is not worth listing (a piece held or flying is not lying in the world).
    virtual bool IsListedInState() const { return true; }
};
