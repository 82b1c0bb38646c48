// Text: a label with rich text (tags and layout in RichText.h) drawn in m_Colour, white by default.
// m_FontSize is in canvas units per em; m_Wrap breaks lines at the rectangle's width; m_AutoSize
// picks the largest size in [m_MinFontSize, m_MaxFontSize] that fits the rectangle. m_Outline
// draws a dark rim (m_OutlineColour, m_OutlineWidth in ems, at most 0.15) around the letters, the
// look labels over the 3D scene need. The layout is computed again only when the text, a setting or
// the rectangle changed.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>

namespace Engine::UI
{

class Text final : public Graphic
{
public:
    static constexpr float c_DefaultOutlineWidth = 0.08f; // ems

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& _Text);
    float GetFontSize() const { return m_Settings.m_FontSize; }
    void SetFontSize(float _Size);
    void SetAlignment(HorizontalAlignment _Horizontal, VerticalAlignment _Vertical);
    void SetWrap(bool _Wrap);
    void SetAutoSize(bool _AutoSize, float _MinFontSize, float _MaxFontSize);
    void SetLineSpacing(float _Spacing);
    const TextSettings& GetSettings() const { return m_Settings; }

    bool HasOutline() const { return m_Outline; }
    void SetOutline(bool _Outline, const glm::vec4& _Colour, float _Width);

    // The layout in the current rectangle.
    const TextLayout& GetLayout();

    void Build(UIMesh& _Mesh, const Rect& _Rect, float _Alpha) override;

private:
    const TextLayout& LayoutIn(const Rect& _Rect);
    void Sanitise();

    std::string m_Text;
    TextSettings m_Settings;
    bool m_Outline = false;
    glm::vec4 m_OutlineColour{0.106f, 0.137f, 0.188f, 1.f}; // the panels' dark blue, #1b2330
    float m_OutlineWidth = c_DefaultOutlineWidth;

    TextLayout m_Layout;
    Rect m_LayoutRect;
    bool m_LayoutDirty = true;
};

} // namespace Engine::UI
