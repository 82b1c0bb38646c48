// The floating text: it shows its text in the colour given, rises, grows from no less than 1 % of
// its scale, fades along its curve and destroys its object at the end.
#include "SceneFixture.h"

#include "camera/TextEffect.h"
#include "platform/content/Content.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <filesystem>

using namespace Engine;

namespace
{
constexpr float c_Dt = 0.1f;

class TextEffectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        GameObject* owner = Create("Stack");
        owner->SetPosition({5, 0, 0});
        m_Object = Create("Effect", owner);
        m_Object->AddComponent<UI::Canvas>()->SetMode(UI::CanvasMode::WorldSpace);
        m_Object->SetLocalScale(glm::vec3(0.5f));
        m_Effect = m_Object->AddComponent<TextEffect>();
        m_Label = Create("Label", m_Object)->AddComponent<UI::Text>();
        m_Effect->m_Text = m_Label;
        m_Effect->m_Duration = 1.f;
        m_Effect->m_Offsets = {0.f, 2.f};
        m_Effect->m_Height = 4.f;
        m_Effect->m_HeightCurve = AnimationCurve::Linear(0, 0, 1, 1);
        m_Effect->m_SizeCurve = AnimationCurve::Constant(1.f);
        m_Effect->m_AlphaCurve = AnimationCurve::Linear(0, 1, 1, 0);
    }

    GameObject* m_Object = nullptr;
    TextEffect* m_Effect = nullptr;
    UI::Text* m_Label = nullptr;
};

TEST_F(TextEffectTest, ShowsTheTextRisesFadesAndIsDestroyedAtTheEnd)
{
    Ref<GameObject> object(m_Object);
    m_Effect->Play("MAX", {1.f, 0.2f, 0.2f, 1.f});
    EXPECT_EQ(m_Label->GetText(), "MAX");
    EXPECT_EQ(m_Label->GetColour().g, 0.2f);

    Step(5, c_Dt); // t = 0.5
    // Offsets are scaled by the panel's world scale: (2 + 4 · 0.5) · 0.5 above the owner.
    EXPECT_NEAR(m_Object->GetPosition().y, 2.f, 1e-3f);
    EXPECT_NEAR(m_Object->GetPosition().x, 5.f, 1e-3f);
    EXPECT_NEAR(m_Label->GetColour().a, 0.5f, 1e-3f);
    EXPECT_EQ(m_Label->GetColour().g, 0.2f) << "only the opacity changes";

    Step(4, c_Dt);
    EXPECT_TRUE(object);
    Step(1, c_Dt); // t reaches 1
    EXPECT_FALSE(object);
}

TEST_F(TextEffectTest, NeverShowsAScaleBelowOnePercent)
{
    // A size curve that dips far below zero still stops at 1 % of the base scale.
    m_Effect->m_SizeCurve = AnimationCurve::Linear(0, -3, 1, 1);
    Ref<GameObject> object(m_Object);
    m_Effect->Play("+5", glm::vec4(1.f));
    float smallest = 1.f;
    while (object)
    {
        smallest = std::min(smallest, m_Object->GetLocalScale().x);
        Step(1, 0.05f);
    }
    EXPECT_NEAR(smallest, 0.5f * TextEffect::c_MinScale, 1e-6f);
}

TEST_F(TextEffectTest, TheShippedTemplatePlaysAndGoes)
{
    Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
    Ref<GameObject> effect(Instantiate({Content::LoadTemplate("UI/TextEffect")}, m_Object->GetParent()));
    ASSERT_TRUE(effect);
    ITextEffect* text = effect->GetComponentInChildren<ITextEffect>();
    ASSERT_NE(text, nullptr);
    text->Play("MAX", glm::vec4(1.f));
    Step(30, c_Dt);
    EXPECT_FALSE(effect);
    Content::Reset();
}

} // namespace
