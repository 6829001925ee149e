// The flame widget from the real archive: a fire of its own over the base kit's background, kept as a
// screenshot, and the braziers of the congratulations hall burning over its wall.

#include "support/e2e_fixture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/random.h"
#include "entity/definition.h"
#include "gui/pfire.h"
#include "gui/scene.h"
#include "support/definition_of.h"

namespace {

const VXRect kWholeScreen{0, 640, 0, 480};

class FireScreenTest : public ArchiveWorld {
protected:
    void SetUp() override {
        ArchiveWorld::SetUp();
        ASSERT_TRUE(registry.LoadAllDefinitionFiles());
        VXGetRandom().Seed(3);
    }

    // Draws the entities over a cleared screen and presents them; a copy of what was presented.
    std::vector<uint16_t> Frame(const std::vector<VXEntityBase*>& entities, float ms) {
        screen.AddDirtyRect(kWholeScreen, true);
        for (VXEntityBase* entity : entities) entity->Update(ms);
        for (VXEntityBase* entity : entities) entity->Draw();
        EXPECT_TRUE(screen.Present());
        return screen.GetPresented();
    }

    // Pixels inside the rectangle where the two pictures differ.
    static int32_t Differences(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b,
                               const VXRect& r) {
        int32_t count = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) count += a[y * 640 + x] != b[y * 640 + x] ? 1 : 0;
        return count;
    }
};

TEST_F(FireScreenTest, AFireBurnsOverTheBackground) {
    ASSERT_NE(support::DefineFrom(
                  registry, "class PFire\ntype ScreenFire\nWidth 240\nHeight 160\n"
                            "NumParticles 40\nBurnEdges 1\nFlameHalf 1\nGravTime 0\nRandEffectChance 30\n"),
              nullptr);
    auto background = registry.CreateEntity("sprite", "Background", VXClassCode("GUIE"));
    auto fire =
        VXEntityCast<VXEntity2DGUIPFire>(registry.CreateEntity("PFire", "ScreenFire", VXClassCode("GUIE")));
    ASSERT_NE(background, nullptr);
    ASSERT_NE(fire, nullptr);
    fire->SetPos({200, 200});
    std::vector<uint16_t> before, shown;
    for (int32_t tick = 0; tick < 120; ++tick) {
        before = shown;
        shown = Frame({background.get(), fire.get()}, 16.0f);
    }
    std::filesystem::create_directories(kE2EScreenshotDir);
    EXPECT_TRUE(screen.SaveScreenshot(kE2EScreenshotDir + "fire_widget.bmp"));

    // The flames climbed from the burning edge into the upper half, and they move.
    int32_t hotAbove = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 240; ++x) hotAbove += fire->GetHeatMap().At(x, y) > 64 ? 1 : 0;
    EXPECT_GT(hotAbove, 0);
    EXPECT_GT(Differences(before, shown, {200, 440, 200, 360}), 0);
    // Opaque: nothing of the background shows through the fire, and nothing around it changed.
    const std::vector<uint16_t> bare = Frame({background.get()}, 16.0f);
    EXPECT_EQ(Differences(bare, shown, {0, 640, 0, 200}), 0);
    EXPECT_EQ(Differences(bare, shown, {0, 200, 200, 360}), 0);
    EXPECT_EQ(Differences(bare, shown, {440, 640, 200, 360}), 0);
}

// The congratulations hall: each brazier's flame rises above its bowl and flickers, while the wall at the
// top of the flame's box, where no heat reaches, shows unchanged through it.
TEST_F(FireScreenTest, BraziersBurnInTheCongratulationsHall) {
    registry.LoadAllTypes(false, 0);
    auto sceneEntity = registry.CreateEntity("MQCongratsScene", "congrats", VXClassCode("SCNE"));
    VXEntity2DScene* scene = VXEntity2DScene::FromEntity(sceneEntity.get());
    ASSERT_NE(scene, nullptr);
    std::vector<VXEntity2DGUIPFire*> fires;
    VXEntity2DGUIElement* wall = nullptr;
    for (VXSceneElement& element : scene->GetSceneType()->GetElements()) {
        if (auto* fire = dynamic_cast<VXEntity2DGUIPFire*>(element.entity.get())) fires.push_back(fire);
        if (element.priority == 0) wall = element.entity.get();
    }
    ASSERT_EQ(fires.size(), 2u);
    ASSERT_NE(wall, nullptr);
    const std::vector<uint16_t> bare = Frame({wall}, 16.0f);

    std::vector<uint16_t> before, shown;
    for (int32_t tick = 0; tick < 150; ++tick) {
        before = shown;
        shown = Frame({scene}, 16.0f);
    }
    std::filesystem::create_directories(kE2EScreenshotDir);
    EXPECT_TRUE(screen.SaveScreenshot(kE2EScreenshotDir + "congrats_fire.bmp"));
    for (VXEntity2DGUIPFire* fire : fires) {
        VXRect box;
        fire->GetRect(&box);
        SCOPED_TRACE("fire at " + std::to_string(box.left));
        const VXRect flames{box.left, box.right, box.top + 60, box.top + 110};
        EXPECT_GT(Differences(bare, shown, flames), 400);
        EXPECT_GT(Differences(before, shown, flames), 0);
        EXPECT_EQ(Differences(bare, shown, {box.left, box.right, box.top, box.top + 10}), 0);
    }
}

} // namespace
