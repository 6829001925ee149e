/*
 * Exercises the 2D GUI element on its own: fading, pulsing between two alpha limits, colour bytes
 * by property id, colour and tooltip from the type definition, hover timing, and how visibility
 * ties to enabled state and alpha. Elements are created from types the fixture defines on first
 * use, so elements of one type share that type's tooltip text. Time advances through Update in 10
 * ms ticks.
 */
#include "gui/element.h"
#include "support/gui_core_fixture.h"

namespace {

class ElementTest : public GuiCoreTest {
protected:
    std::unique_ptr<VXEntity2DGUIElement> MakeElement(const std::string& typeName = "plain") {
        // Defines the type only when the registry lacks it, so repeated calls and types a test
        // defined with keys reuse the existing definition.
        if (registry.FindType("2DGUIElement", typeName) == nullptr) {
            Define("class 2DGUIElement\ntype " + typeName + "\n");
        }
        return Create<VXEntity2DGUIElement>("2DGUIElement", typeName, "GUIE");
    }
};

TEST_F(ElementTest, FadeOutLosesTwoPerTickAndHidesAtZero) {
    auto element = MakeElement();
    ASSERT_NE(element, nullptr);
    // Fading from 255 over 1000 ms gives 2.55 per tick, of which 2 are lost each tick: after 127
    // ticks alpha is 1 and still visible.
    element->FadeOut(1000.0f);
    for (int tick = 1; tick <= 127; ++tick) {
        element->Update(10.0f);
        ASSERT_EQ(element->GetAlpha(), 255 - 2 * tick) << "tick " << tick;
        ASSERT_TRUE(element->IsVisible());
    }
    // The 128th tick reaches 0, which hides and disables the element and zeroes the fade rate.
    element->Update(10.0f);
    EXPECT_EQ(element->GetAlpha(), 0);
    EXPECT_FALSE(element->IsVisible());
    EXPECT_TRUE(element->IsDisabled());
    EXPECT_EQ(element->GetFadeRate(), 0.0f);
}

TEST_F(ElementTest, FadeInFromHidden) {
    struct Case {
        float duration;
        int32_t alphaAfterTick;
        bool visible;
    };
    // 2.55 per tick shows at once; 0.85 per tick truncates to 0 and the element stays hidden.
    for (const Case& c : {Case{100.0f, 25, true}, Case{3000.0f, 0, false}}) {
        auto element = MakeElement();
        // Hiding sets alpha to 0, so the fade starts there: 100 ms adds 25 in one tick, 3000 ms
        // adds nothing and the fade is dropped.
        element->SetVisible(false);
        ASSERT_EQ(element->GetAlpha(), 0);
        element->FadeIn(c.duration);
        element->Update(10.0f);
        EXPECT_EQ(element->GetAlpha(), c.alphaAfterTick) << c.duration;
        EXPECT_EQ(element->IsVisible(), c.visible) << c.duration;
        EXPECT_EQ(element->IsDisabled(), !c.visible) << c.duration;
        if (!c.visible) {
            EXPECT_EQ(element->GetFadeRate(), 0.0f);
        }
    }
}

TEST_F(ElementTest, FadeInStopsAtOpaque) {
    auto element = MakeElement();
    // Starting 5 below opaque, one tick reaches 255; the next tick holds it there with the rate
    // cleared.
    element->SetAlpha(250);
    element->FadeIn(10.0f); // 0.5 per ms: 5 per tick
    element->Update(10.0f);
    EXPECT_EQ(element->GetAlpha(), 255);
    element->Update(10.0f);
    EXPECT_EQ(element->GetAlpha(), 255);
    EXPECT_EQ(element->GetFadeRate(), 0.0f);
}

TEST_F(ElementTest, PulseBouncesBetweenItsLimits) {
    auto element = MakeElement();
    element->StartPulse(1000.0f);
    EXPECT_FLOAT_EQ(element->GetPulseRate(), 0.19f);
    EXPECT_TRUE(element->IsPulsing());
    // The value starts at 0, so the first step lands on the minimum and turns upwards.
    element->Update(10.0f);
    EXPECT_EQ(element->GetAlpha(), 160);
    // lowest and highest start at opposite ends so the first reading replaces both.
    int32_t lowest = 255;
    int32_t highest = 0;
    bool turnedDown = false;
    for (int tick = 0; tick < 150; ++tick) {
        element->Update(10.0f);
        lowest = std::min(lowest, element->GetAlpha());
        highest = std::max(highest, element->GetAlpha());
        turnedDown = turnedDown || element->GetPulseRate() < 0.0f;
    }
    EXPECT_EQ(lowest, 160);
    EXPECT_EQ(highest, 255);
    EXPECT_TRUE(turnedDown);
    // A zero duration stops the pulse and restores full alpha, which later ticks keep.
    element->StartPulse(0.0f);
    EXPECT_FALSE(element->IsPulsing());
    EXPECT_EQ(element->GetAlpha(), 255);
    element->Update(10.0f);
    EXPECT_EQ(element->GetAlpha(), 255);
}

TEST_F(ElementTest, ColourBytesByPropertyId) {
    auto element = MakeElement();
    EXPECT_TRUE(element->SetInt(VXEntity2DGUIElement::kPropertyRed, 0x112)); // only the low byte counts
    EXPECT_TRUE(element->SetInt(VXEntity2DGUIElement::kPropertyGreen, 0x34));
    EXPECT_TRUE(element->SetInt(VXEntity2DGUIElement::kPropertyBlue, 0x56));
    EXPECT_TRUE(element->SetInt(VXEntity2DGUIElement::kPropertyAlpha, 0x78));
    // Alpha is packed in the top byte, then red, green and blue, with red cut from 0x112 to 0x12.
    EXPECT_EQ(element->GetColour().value, 0x78123456u);
    int32_t value = -1;
    EXPECT_TRUE(element->GetInt(VXEntity2DGUIElement::kPropertyRed, &value));
    EXPECT_EQ(value, 0x12);
    EXPECT_FALSE(element->SetInt(VXEntity2DGUIElement::kPropertyGreen + 1, 1)); // an id nobody knows
    // The tooltip id is a string property, so reading it as an int fails.
    EXPECT_FALSE(element->GetInt(VXEntity2DGUIElement::kPropertyTooltip, &value));
}

TEST_F(ElementTest, DefinitionGivesTheStartingColour) {
    Define("class 2DGUIElement\ntype ivory\ncolour 240, 226, 196, 255\n");
    // 240, 226 and 196 become 0xF0, 0xE2 and 0xC4 under an alpha of 0xFF.
    EXPECT_EQ(MakeElement("ivory")->GetColour().value, 0xFFF0E2C4u);
    EXPECT_EQ(MakeElement("plain")->GetColour().value, 0xFF000000u); // no key: opaque black
}

TEST_F(ElementTest, TooltipTextIsSharedByTheType) {
    Define("class 2DGUIElement\ntype tipped\ntooltip Hello there\ntooltippos 5, 6\ntooltiprelative 0\n");
    auto first = MakeElement("tipped");
    auto second = MakeElement("tipped");
    auto other = MakeElement("plain");
    std::string text;
    ASSERT_TRUE(second->GetString(VXEntity2DGUIElement::kPropertyTooltip, &text));
    EXPECT_EQ(text, "Hello there");
    EXPECT_TRUE(first->SetString(VXEntity2DGUIElement::kPropertyTooltip, "Changed"));
    second->GetString(VXEntity2DGUIElement::kPropertyTooltip, &text);
    EXPECT_EQ(text, "Changed");
    other->GetString(VXEntity2DGUIElement::kPropertyTooltip, &text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(first->GetElementType()->GetTooltipOffset().x, 5);
    EXPECT_FALSE(first->GetElementType()->IsTooltipRelative());
}

TEST_F(ElementTest, HoverCountsOnlyStrictlyInside) {
    Define("class 2DGUIElement\ntype tipped\ntooltip Tip\n");
    auto element = MakeElement("tipped");
    // The rect spans x 100 to 140 and y 50 to 70; points on any edge do not count, the inner
    // corner 139, 69 does.
    element->SetRect(100, 50, 40, 20);
    struct Case {
        int32_t x, y;
        bool counts;
    };
    for (const Case& c : {Case{101, 51, true}, Case{100, 60, false}, Case{120, 50, false},
                          Case{140, 60, false}, Case{120, 70, false}, Case{139, 69, true}}) {
        VXMouse().x = c.x;
        VXMouse().y = c.y;
        // Two ticks inside give 20; moving to x 0 and ticking once resets the count before the
        // next case.
        element->Update(10.0f);
        element->Update(10.0f);
        EXPECT_EQ(element->GetHoverTime(), c.counts ? 20.0f : 0.0f) << c.x << "," << c.y;
        VXMouse().x = 0;
        element->Update(10.0f);
    }
    // Hidden or without a tooltip text nothing is counted.
    VXMouse().x = 120;
    VXMouse().y = 60;
    element->SetVisible(false);
    element->Update(10.0f);
    EXPECT_EQ(element->GetHoverTime(), 0.0f);
    auto plain = MakeElement("plain");
    plain->SetRect(100, 50, 40, 20);
    plain->Update(10.0f);
    EXPECT_EQ(plain->GetHoverTime(), 0.0f);
}

TEST_F(ElementTest, VisibilityCarriesEnabledStateAndAlpha) {
    auto element = MakeElement();
    element->SetAlpha(90);
    // Hiding disables the element and zeroes alpha; showing again enables it at 255, not at the
    // earlier 90.
    element->SetVisible(false);
    EXPECT_TRUE(element->IsDisabled());
    EXPECT_EQ(element->GetAlpha(), 0);
    element->SetVisible(true);
    EXPECT_FALSE(element->IsDisabled());
    EXPECT_EQ(element->GetAlpha(), 255);
    VXRect rect;
    element->SetRect(3, 4, 10, 20);
    element->GetRect(&rect);
    // From x 3, y 4, width 10 and height 20 the expected rect holds 3, 3 + 10 = 13, 4 and 4 + 20 =
    // 24.
    EXPECT_EQ(rect, (VXRect{3, 13, 4, 24}));
}

} // namespace
