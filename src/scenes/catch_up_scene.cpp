/*
 * Runs the catch-up count. The type reads the marker and text elements from its definition, plus
 * an optional score font, colour and sound, and loads the font and sound with its resources for
 * the scene to use. Setup must come first: it stores the score to add to and the best set scores,
 * lays out one marker per counted set and resets the count. Once Enter or OK sets running, Update
 * steps a timer and calls CountNextSet for each set in turn, then closes the owning dialog. Escape
 * or a second OK goes through Finish, which adds the remaining amounts at once, while Update moves
 * the rising amounts and DrawTop paints them.
 */
#include "scenes/catch_up_scene.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/button.h"
#include "gui/dialog_box.h"
#include "gui/text.h"
#include "render/screen.h"
#include "sound/sound_manager.h"

namespace {

// The markers are centred in the box's 265 pixels, on one row.
constexpr uint32_t kMarkerRowWidth = 265;
// Setup centres the row as if every marker took this many pixels, then advances x by it after each
// marker except the first, which advances by kMarkerFirstStep.
constexpr int32_t kMarkerStep = 24;
constexpr int32_t kMarkerFirstStep = 20;
constexpr int32_t kMarkerTop = 30;
constexpr float kRiseStart = 20.0f; // a set's amount starts this far above its marker

// First level of a set for the click line: set 0 starts at level 1, set 3 at level 30.
int32_t FirstLevelOf(int32_t set) {
    return set == 0 ? 1 : set * 10;
}

// Last level of a set: set 0 ends at 9 and set 3 at 39, while the final set (9, with kSets at 10)
// runs to 100.
int32_t LastLevelOf(int32_t set) {
    if (set == 0) return 9;
    return set == MQEntityCatchUpSceneType::kSets - 1 ? 100 : set * 10 + 9;
}

// A missing element is ignored, so a definition without the named text leaves nothing to update.
void SetText(VXEntity2DGUIElement* element, const std::string& text) {
    if (element != nullptr) element->SetString(VXEntity2DGUIText::kPropertyText, text);
}

} // namespace

const char* const MQEntityCatchUpSceneType::kMarkerNames[kSets] = {
    "Level1Btn",  "Level10Btn", "Level20Btn", "Level30Btn", "Level40Btn",
    "Level50Btn", "Level60Btn", "Level70Btn", "Level80Btn", "Level90Btn"};

// The ten markers are read first, then the level, click text and OK button. The score font, colour
// and sound keys are optional, and a missing one leaves its member at its default.
MQEntityCatchUpSceneType::MQEntityCatchUpSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    for (const char* name : kMarkerNames) named.Read(name, definition, elements);
    for (const char* name : {kLevel, kClickText, kOKButton}) named.Read(name, definition, elements);
    if (definition.FindKey("ScoreFont")) definition.ReadString(&scoreFontName);
    if (definition.FindKey("ScoreColour")) definition.ReadColour(&scoreColour);
    if (definition.FindKey("ScoreSound")) definition.ReadString(&scoreSoundFile);
}

// Accepts its own class code and otherwise defers to the 2D scene type's checks.
bool MQEntityCatchUpSceneType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("MQCU") || VXEntity2DSceneType::IsA(classCode);
}

// The base resources load first. The score font is then created from the registry as a "font"
// entity with the given name, and its type's resources are loaded; the sound is held from the
// resource cache. Either is skipped when its name is empty or the registry or cache is missing,
// which leaves it null so later draws and plays skip it.
void MQEntityCatchUpSceneType::LoadTypeResources() {
    VXEntityNamedSceneType::LoadTypeResources();
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry != nullptr && !scoreFontName.empty()) {
        scoreFont = VXEntityCast<VXEntity2DGUIFont>(
            registry->CreateEntity(VXEntityRef{"font", scoreFontName}, VXClassCode("FONT")));
        if (scoreFont != nullptr && scoreFont->GetType() != nullptr)
            scoreFont->GetType()->LoadResources(false);
    }
    if (VXResourceCache* cache = VXGetResourceCache(); cache != nullptr && !scoreSoundFile.empty())
        scoreSound = cache->HoldSound(scoreSoundFile);
}

// Releases the sound and font before the base type unloads its own resources.
void MQEntityCatchUpSceneType::UnloadTypeResources() {
    scoreSound.reset();
    scoreFont.reset();
    VXEntityNamedSceneType::UnloadTypeResources();
}

// A voice is created for the held sound and is played only if creation succeeds.
void MQEntityCatchUpSceneType::PlayScoreSound() {
    VXSoundManager* soundManager = VXGetSoundManager();
    if (scoreSound == nullptr || soundManager == nullptr) return;
    int32_t voice = -1;
    if (soundManager->CreateVoice(scoreSound->soundId, &voice, false)) soundManager->PlayVoice(voice);
}

MQEntityCatchUpScene::MQEntityCatchUpScene(VXEntityBaseType* type) : VXEntity2DScene(type) {}

// Resets the count and lays out the markers, so it must run before the count starts. With null
// best scores setCount is 0, and the first step closes the box without adding anything. A set
// count outside 0..kSets is clamped.
void MQEntityCatchUpScene::Setup(int32_t startLevel, int32_t sets, uint32_t* score,
                                 const uint32_t* bestScores) {
    scoreTarget = score;
    setScores = bestScores;
    setCount = bestScores != nullptr ? std::clamp(sets, 0, MQEntityCatchUpSceneType::kSets) : 0;
    index = -1;
    running = false;
    timer = kFirstStepMs;
    MQEntityCatchUpSceneType* catchUpType = GetCatchUpType();
    SetText(catchUpType->GetElement(MQEntityCatchUpSceneType::kLevel),
            "Starting level " + std::to_string(startLevel));

    // The row is centred on the width setCount markers would take at kMarkerStep. With 3 sets this
    // gives (265 - 72) / 2 = 96, and the markers go at 96, 116 and 140.
    auto x = static_cast<int32_t>((kMarkerRowWidth - static_cast<uint32_t>(setCount * kMarkerStep)) / 2u);
    for (int32_t set = 0; set < MQEntityCatchUpSceneType::kSets; ++set) {
        VXSceneElement* record = catchUpType->GetRecord(MQEntityCatchUpSceneType::kMarkerNames[set]);
        if (record == nullptr) continue;
        VXEntity2DGUIElement& marker = *record->entity;
        // Every marker's tooltip is cleared, including the markers hidden below.
        marker.SetString(VXEntity2DGUIElement::kPropertyTooltip, "");
        if (set >= setCount) {
            marker.SetVisible(false);
            continue;
        }
        // The record's place is the one a dialog keeps it at; the marker itself stands there until then.
        record->position = {x, kMarkerTop};
        marker.SetPos(record->position);
        // Raises the marker again in case an earlier count left it down.
        marker.SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 0);
        marker.SetVisible(true);
        x += set == 0 ? kMarkerFirstStep : kMarkerStep;
    }
    SetText(catchUpType->GetElement(MQEntityCatchUpSceneType::kClickText), "Click OK to load scores.");
    // Drops any amounts still rising from an earlier count.
    floatingTexts.clear();
}

// The first step comes kFirstStepMs after the player starts, and each later one comes kStepMs
// after the previous. The step after the last set closes the box, so with 2 sets the box closes
// after about 100 + 600 + 600 ms. The timer runs only while running is set.
bool MQEntityCatchUpScene::Update(float elapsedMs) {
    if (running && timer < 0.0f) {
        if (index >= setCount - 1) {
            CloseBox();
        } else {
            CountNextSet();
        }
        timer = kStepMs;
    }
    if (running) timer -= elapsedMs;

    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIFont* font = GetCatchUpType()->GetScoreFont();
    // A rising amount leaves the box, so its old and new places are marked for redrawing.
    auto markDirty = [&](const FloatingText& floating) {
        if (screen == nullptr || font == nullptr) return;
        const auto left = static_cast<int32_t>(floating.x);
        const auto top = static_cast<int32_t>(floating.y);
        // The rectangle covers the text's measured width and one line height, each plus a pixel,
        // from the truncated position.
        screen->AddDirtyRect(
            {left, left + font->MeasureText(floating.text, true) + 1, top, top + font->LineHeight() + 1},
            true);
    };
    for (FloatingText& floating : floatingTexts) {
        markDirty(floating);
        floating.x += floating.vx * elapsedMs;
        floating.y += floating.vy * elapsedMs;
        // The new place is marked only while the text is still on screen; a text that has risen
        // above y 0 is removed below.
        if (floating.y >= 0.0f) markDirty(floating);
    }
    // At vy -0.09 pixels per ms, an amount starting at y 10 passes 0 after about 111 ms.
    std::erase_if(floatingTexts, [](const FloatingText& floating) { return floating.y < 0.0f; });
    return VXEntity2DScene::Update(elapsedMs);
}

// Advances to the next set and counts it. It presses the set's marker, starts its amount rising
// from kRiseStart above the marker, plays the sound, adds the amount to the target score and shows
// the range on the click line, e.g. "Levels 10 to 19 : 500" for set 1. Update calls it only while
// index is below setCount - 1, which keeps setScores[index] within the counted sets.
void MQEntityCatchUpScene::CountNextSet() {
    ++index;
    const uint32_t amount = setScores[index];
    MQEntityCatchUpSceneType* catchUpType = GetCatchUpType();
    if (VXEntity2DGUIElement* marker =
            catchUpType->GetElement(MQEntityCatchUpSceneType::kMarkerNames[index])) {
        VXPoint at;
        marker->GetPos(&at);
        marker->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 1);
        floatingTexts.push_back({static_cast<float>(at.x), static_cast<float>(at.y) - kRiseStart, kRiseX,
                                 kRiseY, std::to_string(amount)});
    }
    catchUpType->PlayScoreSound();
    if (scoreTarget != nullptr) *scoreTarget += amount;
    if (VXEntity2DGUIElement* line = catchUpType->GetElement(MQEntityCatchUpSceneType::kClickText)) {
        SetText(line, "Levels " + std::to_string(FirstLevelOf(index)) + " to " +
                          std::to_string(LastLevelOf(index)) + " : " + std::to_string(amount));
        // The line is made fully opaque and visible on every step.
        line->SetAlpha(255);
        line->SetVisible(true);
    }
}

// Counts from the set after the last counted one: with index 2 and setCount 5, sets 3 and 4 are
// added. No markers go down, no amounts rise and no sound plays for these sets.
void MQEntityCatchUpScene::Finish() {
    for (++index; index < setCount; ++index) {
        if (scoreTarget != nullptr) *scoreTarget += setScores[index];
    }
    // Leaves index on the last set, so any later Update step sees the count as finished.
    index = setCount - 1;
    CloseBox();
}

// Closes with result 0; a scene with no owning dialog stays open.
void MQEntityCatchUpScene::CloseBox() {
    if (VXEntityDialogBox* box = GetOwningDialog()) box->Close(0);
}

// Amounts are drawn left-justified at their truncated positions, in the score colour or in the
// font's own colour when none is set. Without a score font none are drawn. The base's top layer is
// drawn after them.
void MQEntityCatchUpScene::DrawTop() {
    MQEntityCatchUpSceneType* catchUpType = GetCatchUpType();
    if (VXEntity2DGUIFont* font = catchUpType->GetScoreFont()) {
        for (const FloatingText& floating : floatingTexts) {
            font->DrawText(floating.text,
                           {static_cast<int32_t>(floating.x), static_cast<int32_t>(floating.y)},
                           VXEntity2DGUIFont::kJustifyLeft, 255, catchUpType->GetScoreColour());
        }
    }
    VXEntity2DScene::DrawTop();
}

// Enter starts the count, and Escape counts the rest and closes, even before the count has
// started. Other keys go to the base scene.
bool MQEntityCatchUpScene::OnKeyDown(int32_t key) {
    if (key == kVXKeyEnter) {
        running = true;
        return true;
    }
    if (key == kVXKeyEscape) {
        Finish();
        return true;
    }
    return VXEntity2DScene::OnKeyDown(key);
}

// Any release that is not a click on the OK button goes to the base scene.
bool MQEntityCatchUpScene::OnMouseUp(const VXPoint& point, int32_t button) {
    VXEntity2DGUIElement* ok = GetCatchUpType()->GetElement(MQEntityCatchUpSceneType::kOKButton);
    if (ok == nullptr || !ok->Click(point)) return VXEntity2DScene::OnMouseUp(point, button);
    // The first press starts the count, a later one skips to its end.
    if (running) {
        Finish();
    } else {
        running = true;
    }
    return true;
}
