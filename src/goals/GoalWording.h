// GoalWording: a goal text and its marks, filled one call at a time. The authored text holds
// literal two-character marks: "%v" for a number, "%i" for an icon, "%n" for a line break.
//
//   GoalWording w;
//   w.Set("Collect %v/%v %i");  w.SetValue(3);  w.SetValue(10);  w.SetIcon("Stone");
//   w.GetText() == "Collect 3/10 <sprite name=\"Stone\">"
//
// Each call fills the first mark of its kind left; a call that finds none changes nothing.
#pragma once

#include <string>

class GoalWording
{
public:
    // Takes the text, then its first "%n" becomes a line break; only then does every written
    // backslash-n also become one (a text without "%n" keeps backslash-n as two characters).
    void Set(const std::string& _Wording);
    void SetValue(int _Value);
    // The sprite tag the rich text shows as the icon named _Name.
    void SetIcon(const std::string& _Name);
    const std::string& GetText() const { return m_Wording; }

    static std::string SpriteTag(const std::string& _Name);

private:
    // Replaces the first _Mark by _By; false when there is none.
    bool ReplaceFirst(const char* _Mark, const std::string& _By);

    std::string m_Wording;
};
