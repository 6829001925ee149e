/*
 * Tests a menu door that slides down over the screen as it closes and back up as it opens, with
 * the bottom of its picture leading. The fixture defines one door type with a 4-by-480 picture and
 * one with no image, then places the door at x 60. Each picture row has its own colour, so
 * DrawnRows can count the rows on the screen and check which picture rows they are. Tests call
 * Close or Open and then Update in 10 ms ticks, checking state, offset, speed, drawn rows and
 * dirty area. A second fixture loads the shipped definition files and checks that the named types
 * exist.
 */
#include <fstream>
#include <sstream>

#include "support/play_widget_fixture.h"

namespace playwidgets {
namespace {

constexpr int32_t kLeft = 60;
constexpr int32_t kHeight = 480;

// Row r of the door picture has colour r + 1, so a drawn pixel tells which row it came from.
uint16_t RowColour(int32_t row) {
    // Adding 1 keeps every row colour non-zero, so a 0 on the screen can only mean nothing was
    // drawn there; row 479 gets 480.
    return static_cast<uint16_t>(row + 1);
}

class MenuDoorTest : public PlayWidgetTest {
protected:
    void SetUp() override {
        // The colour depends only on the row, so any of the picture's 4 columns tells which row
        // was drawn.
        files = {{"door.bmp", FileOf(PictureOf(4, kHeight, [](uint32_t, uint32_t row) {
                      return RowColour(static_cast<int32_t>(row));
                  }))}};
        // The second definition has no image line; the Bare test relies on that.
        definitions = {"class MQMenuDoor\ntype Door\nimage door.bmp\n", "class MQMenuDoor\ntype Bare\n"};
        Start();
        door = Make<MQEntityMenuDoor>("MQMenuDoor", "Door");
        ASSERT_NE(door, nullptr);
        // With the door at (60, 0), screen column kLeft shows the picture's first column from the
        // top of the screen down.
        door->SetPos({kLeft, 0});
    }

    // Rows of the door on the screen, checked to be the picture's lowest ones.
    int32_t DrawnRows() {
        // Blanking first keeps pixels from an earlier draw from being counted.
        Blank();
        door->Draw();
        int32_t rows = 0;
        while (rows < kHeight && Pixel(kLeft, rows) != 0) ++rows;
        // The top screen row must show picture row kHeight - rows. For example, 10 drawn rows
        // means row 0 shows picture row 470, colour 471.
        if (rows > 0) {
            EXPECT_EQ(Pixel(kLeft, 0), RowColour(kHeight - rows)) << "lower edge first";
        }
        return rows;
    }

    std::unique_ptr<MQEntityMenuDoor> door;
};

TEST_F(MenuDoorTest, ClosesOnItsSixtyFifthTick) {
    EXPECT_EQ(door->GetState(), MQEntityMenuDoor::kOpen);
    EXPECT_EQ(DrawnRows(), 0);
    door->Close();
    EXPECT_EQ(door->GetState(), MQEntityMenuDoor::kClosing);
    EXPECT_EQ(DrawnRows(), 0);
    int32_t shown = 0;
    // Each of the first 64 ticks must keep the door closing, show strictly more rows than before,
    // and match the offset exactly.
    for (int tick = 1; tick <= 64; ++tick) {
        door->Update(10.0f);
        ASSERT_EQ(door->GetState(), MQEntityMenuDoor::kClosing) << tick;
        const int32_t rows = DrawnRows();
        EXPECT_GT(rows, shown) << tick;
        EXPECT_EQ(rows, static_cast<int32_t>(door->GetOffset())) << tick;
        shown = rows;
    }
    // The speed starts at 0.1 and gains 0.02 per tick, so it is 1.38 after 64 ticks.
    EXPECT_NEAR(door->GetSpeed(), 0.1f + 64 * 0.02f, 1e-4f) << "it gathers speed";
    // The 65th tick finishes the close, and the whole picture is shown.
    door->Update(10.0f);
    EXPECT_EQ(door->GetState(), MQEntityMenuDoor::kClosed);
    EXPECT_EQ(DrawnRows(), kHeight);
}

TEST_F(MenuDoorTest, OpensFromTheWholePictureUpwards) {
    door->Close();
    while (door->GetState() != MQEntityMenuDoor::kClosed) door->Update(10.0f);
    door->Open();
    EXPECT_EQ(door->GetState(), MQEntityMenuDoor::kOpening);
    EXPECT_EQ(DrawnRows(), kHeight);
    door->Update(10.0f); // it starts from rest
    EXPECT_EQ(DrawnRows(), kHeight);
    int32_t shown = kHeight;
    int ticks = 1;
    // The 1000-tick budget ends the loop if the door never reaches the open state.
    while (door->GetState() == MQEntityMenuDoor::kOpening && ticks < 1000) {
        door->Update(10.0f);
        ++ticks;
        const int32_t rows = DrawnRows();
        EXPECT_LE(rows, shown);
        shown = rows;
    }
    // 0.003 pixels per ms more each tick: 0.015 * n * (n - 1) passes 480 at n = 180.
    EXPECT_EQ(ticks, 180);
    EXPECT_EQ(door->GetState(), MQEntityMenuDoor::kOpen);
    EXPECT_EQ(DrawnRows(), 0);
}

TEST_F(MenuDoorTest, MarksItsAreaWhileMoving) {
    door->Close();
    // The region is cleared after Close, so only what the first Update marks is counted.
    screen.ClearDirtyRegion();
    door->Update(10.0f);
    const VXDirtyRegion& region = screen.GetDirtyRegion();
    ASSERT_EQ(region.count, 1);
    // Even a small move marks the door's whole 4-pixel-wide, 480-tall column.
    EXPECT_EQ(region.rects[0], (VXRect{kLeft, kLeft + 4, 0, kHeight}));
}

TEST_F(MenuDoorTest, WithoutAPictureItNeverKeepsTheSceneWaiting) {
    // With no picture, a single Update is enough to close or to open, and Draw reports false.
    auto bare = Make<MQEntityMenuDoor>("MQMenuDoor", "Bare");
    ASSERT_NE(bare, nullptr);
    bare->Close();
    bare->Update(10.0f);
    EXPECT_EQ(bare->GetState(), MQEntityMenuDoor::kClosed);
    EXPECT_FALSE(bare->Draw());
    bare->Open();
    bare->Update(10.0f);
    EXPECT_EQ(bare->GetState(), MQEntityMenuDoor::kOpen);
}

} // namespace
} // namespace playwidgets

namespace playwidgets {
namespace {

std::string ReadSource(const std::string& name) {
    // The file is read in binary mode, so its bytes reach the definition parser unchanged.
    std::ifstream in(std::string(TESSARINE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class ShippedDefinitionsTest : public PlayWidgetTest {
protected:
    void SetUp() override {
        definitions = {ReadSource("data/play/abacus.ent"), ReadSource("data/play/menu_door.ent")};
        Start();
    }
};

TEST_F(ShippedDefinitionsTest, DefineTheAbacusAndTheDoorThePlaySceneNames) {
    EXPECT_NE(Make<MQEntityAbacus>("MQAbacus", "Abacus"), nullptr);
    auto door = Make<MQEntityMenuDoor>("MQMenuDoor", "MenuDoor");
    ASSERT_NE(door, nullptr);
    // The shipped MenuDoor type must name this image path.
    EXPECT_EQ(door->GetDoorType()->GetImageFile(), "Resources/images/gui/menu_door.bmp");
}

} // namespace
} // namespace playwidgets
