/*
 * Turns the play scene's counts into the texts of its score, level, triangle and abacus displays.
 * MQFormatPlayTexts builds every string from one set of values, and MQRefreshPlayTexts formats
 * them and writes each one into its element, skipping elements that are null.
 */
#include <cstdio>

#include "gui/element.h"
#include "gui/text.h"
#include "play/play_effects.h"

namespace {

// Formats into a 128-byte buffer. snprintf cuts longer output to 127 characters and still
// terminates it, so the result never exceeds that length.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, args...);
    return buffer;
}

void SetText(VXEntity2DGUIElement* element, const std::string& text) {
    if (element != nullptr) element->SetString(VXEntity2DGUIText::kPropertyText, text);
}

} // namespace

MQPlayTexts MQFormatPlayTexts(const MQPlayTextValues& values) {
    MQPlayTexts texts;
    texts.score = Format("%u", static_cast<unsigned>(values.shownScore));
    // The entry is 0-based and the display is 1-based, so entry 0 shows LEVEL 1.
    texts.level = Format("LEVEL %d", values.playOrderEntry + 1);
    texts.triCur = Format("%d/%d", static_cast<int>(values.jewelCount), static_cast<int>(values.goal));
    texts.triGoal = Format("Needed Tris: %d", static_cast<int>(values.goal));
    // Jewels still in flight may land after the goal is met; past it the count is complete as well.
    if (values.jewelCount >= values.goal) {
        texts.abacusTooltip =
            "The abacus shows how many\r\njewels you have and how\r\nmany you need to pass the level";
    } else {
        // This is reached only while jewelCount is below goal, so the difference stays positive: a
        // goal of 40 with 25 jewels gives 15.
        texts.abacusTooltip = Format("You need %d more jewels\r\nto pass the level.",
                                     static_cast<int>(values.goal - values.jewelCount));
    }
    return texts;
}

void MQRefreshPlayTexts(const MQPlayTextValues& values, const MQPlayTextElements& elements) {
    const MQPlayTexts texts = MQFormatPlayTexts(values);
    SetText(elements.score, texts.score);
    SetText(elements.level, texts.level);
    SetText(elements.triCur, texts.triCur);
    SetText(elements.triGoal, texts.triGoal);
    if (elements.abacus != nullptr)
        elements.abacus->SetString(VXEntity2DGUIElement::kPropertyTooltip, texts.abacusTooltip);
}
