// Every widget at once, from the real fonts and base kit: the gallery scene is drawn headless, kept as a
// screenshot for people to look at, and checked element by element against the bare background.

#include "support/e2e_fixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entity/definition.h"
#include "gui/button.h"
#include "gui/counter.h"
#include "gui/dialog_box.h"
#include "gui/fps_text.h"
#include "gui/message_box.h"
#include "gui/progress_bar.h"
#include "gui/scene.h"
#include "gui/sprite_anim.h"
#include "gui/text.h"
#include "gui/toggle_button.h"
#include "render/image_formats.h"
#include "render/image_writers.h"

namespace {

const std::string kGalleryDir = TESSARINE_SOURCE_DIR "/tests/data/gallery/";
const VXRect kWholeScreen{0, 640, 0, 480};

// Seven segments per digit: a b c d e f g (top, top right, bottom right, bottom, bottom left, top left,
// middle), one bit each from the top bit down.
constexpr uint8_t kSegments[10] = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x70, 0x7F, 0x7B};
constexpr uint32_t kDigitWidth = 16;
constexpr uint32_t kDigitHeight = 24;

bool SegmentCovers(int32_t segment, uint32_t x, uint32_t y) {
    const uint32_t t = 3;                                            // stroke
    const bool horizontal = x >= t && x < kDigitWidth - t;           // between the side strokes
    const bool upper = y >= t && y < kDigitHeight / 2;               // upper half, below the top stroke
    const bool lower = y > kDigitHeight / 2 && y < kDigitHeight - t; // lower half, above the bottom stroke
    switch (segment) {
    case 0:
        return horizontal && y < t;
    case 1:
        return x >= kDigitWidth - t && upper;
    case 2:
        return x >= kDigitWidth - t && lower;
    case 3:
        return horizontal && y >= kDigitHeight - t;
    case 4:
        return x < t && lower;
    case 5:
        return x < t && upper;
    default:
        return horizontal && y >= kDigitHeight / 2 - 1 && y < kDigitHeight / 2 + 2;
    }
}

// The counter's digit pictures (warm ivory, 5-5-5) and their alpha maps, as two image lists.
void PaintDigits(support::MemoryFileManager& files) {
    std::vector<VXBitmap> digits(10), alphas(10);
    for (int32_t d = 0; d < 10; ++d) {
        ASSERT_TRUE(VXAllocateBitmap(digits[d], 15, kDigitWidth, kDigitHeight));
        ASSERT_TRUE(VXAllocateBitmap(alphas[d], 8, kDigitWidth, kDigitHeight));
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            alphas[d].palette[i] = {v, v, v, 0};
        }
        for (uint32_t y = 0; y < kDigitHeight; ++y) {
            auto* colour = reinterpret_cast<uint16_t*>(digits[d].Row(y));
            uint8_t* alpha = alphas[d].Row(y);
            for (uint32_t x = 0; x < kDigitWidth; ++x) {
                bool lit = false;
                for (int32_t s = 0; s < 7; ++s)
                    lit = lit || (((kSegments[d] >> (6 - s)) & 1) != 0 && SegmentCovers(s, x, y));
                colour[x] = lit ? static_cast<uint16_t>((30 << 10) | (28 << 5) | 24) : 0;
                alpha[x] = lit ? 255 : 0;
            }
        }
    }
    VXBuffer list, alphaList;
    ASSERT_TRUE(VXWriteImageList(list, digits));
    ASSERT_TRUE(VXWriteImageList(alphaList, alphas));
    files.Put("Resources/images/gallery/digits.img", list);
    files.Put("Resources/images/gallery/digits_alpha.img", alphaList);
}

class GalleryTest : public ArchiveWorld {
protected:
    void AddManagers() override {
        auto memory = std::make_unique<support::MemoryFileManager>();
        PaintDigits(*memory);
        fileSystem.AddManager(std::move(memory), "");
    }
    // The gallery's own definitions, read beside the test rather than mounted.
    void DefineGallery() {
        for (const char* name : {"gallery_caption.ent", "gallery_digits.ent", "WidgetGallery.ent"}) {
            std::ifstream in(kGalleryDir + name, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            VXEntityDefinition definition;
            ASSERT_TRUE(definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()))) << name;
            ASSERT_NE(registry.DefineType(definition, false), nullptr) << name;
        }
    }
    void TearDown() override {
        VXSetFrameRateShown(false);
        VXMouse() = VXMouseState();
        ArchiveWorld::TearDown();
    }

    // One full frame: everything dirty, updated, drawn and presented.
    void Frame(VXEntity2DScene& scene, float ms) {
        screen.AddDirtyRect(kWholeScreen, true);
        scene.Update(ms);
        scene.Draw();
        ASSERT_TRUE(screen.Present());
    }

    // Pixels of the presented picture inside the rectangle that differ from the reference picture.
    int32_t DifferentPixels(const std::vector<uint16_t>& reference, const VXRect& rect) const {
        const std::vector<uint16_t>& shown = screen.GetPresented();
        int32_t count = 0;
        for (int32_t y = std::max(0, rect.top); y < std::min(480, rect.bottom); ++y) {
            for (int32_t x = std::max(0, rect.left); x < std::min(640, rect.right); ++x) {
                if (shown[y * 640 + x] != reference[y * 640 + x]) ++count;
            }
        }
        return count;
    }
};

VXEntity2DGUIElement* Element(VXEntity2DSceneType& type, int32_t index) {
    return type.GetElements()[index].entity.get();
}

TEST_F(GalleryTest, EveryWidgetDrawsItselfOverTheBackground) {
    ASSERT_TRUE(registry.LoadAllDefinitionFiles());
    DefineGallery();
    registry.LoadAllTypes(false, 0);

    // The bare background, to tell every widget's pixels from it.
    std::unique_ptr<VXEntityBase> backgroundEntity =
        registry.CreateEntity("sprite", "Background", VXClassCode("GUIE"));
    ASSERT_NE(backgroundEntity, nullptr);
    screen.AddDirtyRect(kWholeScreen, true);
    backgroundEntity->Draw();
    ASSERT_TRUE(screen.Present());
    const std::vector<uint16_t> background = screen.GetPresented();
    backgroundEntity.reset();

    std::unique_ptr<VXEntityBase> sceneEntity =
        registry.CreateEntity("2DScene", "WidgetGallery", VXClassCode("SCNE"));
    VXEntity2DScene* scene = VXEntity2DScene::FromEntity(sceneEntity.get());
    ASSERT_NE(scene, nullptr) << "log.txt:\n" << LogText().substr(0, 4000);
    VXEntity2DSceneType& type = *scene->GetSceneType();
    ASSERT_EQ(type.GetElements().size(), 30u);
    for (size_t i = 0; i < type.GetElements().size(); ++i) {
        EXPECT_NE(type.GetElements()[i].entity, nullptr) << "element " << i + 1;
    }

    // Elements keep definition order (all but the background share one priority).
    Element(type, 11)->SetString(VXEntity2DGUIText::kPropertyText,
                                 "Sprites: plain, scrolling, animated, still");
    Element(type, 16)->SetString(VXEntity2DGUIText::kPropertyText,
                                 "Buttons: normal, hovered, stuck down, disabled");
    Element(type, 21)->SetString(VXEntity2DGUIText::kPropertyText,
                                 "Toggles: off, on, detail low, medium, high");
    Element(type, 8)->SetInt(VXEntity2DGUICounter::kPropertyValue, 4213);
    Element(type, 9)->SetFloat(VXEntity2DGUIProgressBar::kPropertyFraction, 0.6f);
    Element(type, 10)->SetFloat(VXEntity2DGUIProgressBar::kPropertyFraction, 0.35f);
    Element(type, 15)->SetUInt(VXEntity2DGUIAnimSprite::kPropertyFrame, 1);
    Element(type, 19)->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 1);
    Element(type, 20)->SetDisabled(true);
    Element(type, 23)->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 1);
    Element(type, 25)->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 1);
    Element(type, 26)->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 2);
    VXSetFrameRateShown(true);

    // The two boxes are raised without holding the scene (a modal box would freeze every widget behind
    // it) and go to the bottom band, clear of the widgets.
    auto inputBox =
        VXEntityCast<VXEntityDialogBox>(registry.CreateEntity("VXInputBox", "inputbox", VXClassCode("INPT")));
    ASSERT_NE(inputBox, nullptr);
    inputBox->SetString(VXEntityDialogBox::kPropertyInstructions, "Name the gallery:");
    inputBox->SetInt(VXEntityDialogBox::kPropertyInputMaxLength, 16);
    inputBox->SetString(VXEntityDialogBox::kPropertyInput, "Tessarine");
    auto messageBox = VXEntityCast<VXEntityMessageBox>(
        registry.CreateEntity("VXMessageBox", "messagebox", VXClassCode("MSGB")));
    ASSERT_NE(messageBox, nullptr);
    messageBox->SetText("A message box raised over the gallery.");
    messageBox->SetButtons(VXEntityMessageBox::kButtonOK | VXEntityMessageBox::kButtonCancel);
    VXRect inputRect, messageRect;
    inputBox->GetRect(&inputRect);
    messageBox->GetRect(&messageRect);
    inputBox->SetPos({8, 476 - (inputRect.bottom - inputRect.top)});
    messageBox->SetPos(
        {632 - (messageRect.right - messageRect.left), 476 - (messageRect.bottom - messageRect.top)});
    scene->AddDialog(2, std::move(inputBox), nullptr, nullptr, false);
    scene->AddDialog(1, std::move(messageBox), nullptr, nullptr, false);
    ASSERT_EQ(scene->GetDialogCount(), 2);

    // The mouse rests on the Yes button, so it shows hovered and the cursor sits on it.
    const VXPoint mouse{406 + 30, 162 + 20};
    VXMouse().x = mouse.x;
    VXMouse().y = mouse.y;
    scene->OnMouseMove(mouse, 0);
    for (int32_t tick = 0; tick < 30; ++tick) Frame(*scene, 10.0f);

    std::filesystem::create_directories(kE2EScreenshotDir);
    EXPECT_TRUE(screen.SaveScreenshot(kE2EScreenshotDir + "gallery.bmp"));

    // Every widget but the background itself changed pixels where it stands. Texts keep no size of
    // their own: their box comes from the measured width and height, reaching half a width to the left
    // of the position so centred ones are covered too.
    for (size_t i = 1; i < type.GetElements().size(); ++i) {
        VXEntity2DGUIElement* element = Element(type, static_cast<int32_t>(i));
        VXRect rect;
        element->GetRect(&rect);
        if (rect.right <= rect.left || rect.bottom <= rect.top) {
            int32_t width = 0, height = 0;
            if (!element->GetInt(VXEntity2DGUIText::kPropertyWidth, &width) || width <= 0) width = 300;
            if (!element->GetInt(VXEntity2DGUIText::kPropertyHeight, &height) || height <= 0) height = 20;
            rect = {rect.left - width / 2, rect.left + width, rect.top, rect.top + height};
        }
        SCOPED_TRACE("element " + std::to_string(i + 1) + " at " + std::to_string(rect.left) + "," +
                     std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
                     std::to_string(rect.bottom));
        EXPECT_GT(DifferentPixels(background, rect), 0);
    }
    for (int32_t d = 0; d < 2; ++d) {
        VXRect rect;
        scene->GetDialog(d)->GetRect(&rect);
        const int32_t area = (rect.right - rect.left) * (rect.bottom - rect.top);
        EXPECT_GT(DifferentPixels(background, rect), area / 2) << "dialog " << d;
    }
    // Only the data set's own complaints may be there; nothing of the gallery's.
    EXPECT_EQ(LogText().find("Gallery"), std::string::npos) << LogText().substr(0, 4000);
    EXPECT_EQ(LogText().find("Unable"), std::string::npos) << LogText().substr(0, 4000);
}

} // namespace
