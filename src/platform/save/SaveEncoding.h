// The text of one save file: JSON holding each value with its type tag, keys sorted, e.g.
//   {"Level":{"type":"int","value":2},"Sound":{"type":"bool","value":true}}
// Floats are written in their shortest exact form, so a stored float reads back bit for bit.
#pragma once

#include "platform/save/SaveValue.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

using SaveTable = std::unordered_map<std::string, SaveValue>;

std::string EncodeSaveTable(const SaveTable& _Table);

// Throws SaveError saying what is wrong with the text (the caller adds the file name).
SaveTable DecodeSaveTable(std::string_view _Text);

// JSON text must be UTF-8: keys and strings are checked before they enter a table.
bool IsValidUtf8(std::string_view _Text);

} // namespace Engine
