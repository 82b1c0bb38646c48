/*
 * Fills marks in a stored text by searching it from the start on each call, so the order of calls
 * decides which mark gets which value.
 */
#include "goals/GoalWording.h"

void GoalWording::Set(const std::string& _Wording)
{
    m_Wording = _Wording;
    if (!ReplaceFirst("%n", "\n"))
        return;
    for (size_t at = m_Wording.find("\\n"); at != std::string::npos; at = m_Wording.find("\\n", at + 1))
        m_Wording.replace(at, 2, "\n");
}

void GoalWording::SetValue(int _Value)
{
    ReplaceFirst("%v", std::to_string(_Value));
}

void GoalWording::SetIcon(const std::string& _Name)
{
    ReplaceFirst("%i", SpriteTag(_Name));
}

std::string GoalWording::SpriteTag(const std::string& _Name)
{
    std::string tag = "<sprite name=\"";
    return tag.append(_Name).append("\">");
}

bool GoalWording::ReplaceFirst(const char* _Mark, const std::string& _By)
{
    const size_t at = m_Wording.find(_Mark);
    if (at == std::string::npos)
        return false;
    // The length 2 is fixed, so every mark passed in must be exactly two characters.
    m_Wording.replace(at, 2, _By);
    return true;
}
