/*
 * Tests dialog boxes hosted by a 2D scene. The fixture defines a titled vector frame, a 200 x 100
 * box, a timed box and a host scene. Open creates a box and hands it to the scene, so closing and
 * callbacks go through the scene; the tests watch the scene's dialog count to see closes. The
 * tests cover dragging by the title bar, clamped to the 640 x 480 screen, and the timeout that
 * counts down in the title and closes with 99. They also cover the vector frame's close box and
 * drawing bounds, title placement on resize, each frame's client origin and chrome, and a dialog
 * that hosts a scene.
 */
#include "support/gui_core_fixture.h"

namespace {

class DialogTest : public GuiCoreTest {
protected:
    DialogTest() {
        // The title band is 16 high; the drag and close box tests depend on it.
        Define("class VXVectorFrame\ntype frame\nHasTitle 1\nTitleHeight 16\n");
        Define(
            "class VXDialogBox\ntype box\nFrameEnt VXVectorFrame,frame\nWidth 200\nHeight 100\nTitle Wait\n");
        // Each Update(10.0f) takes 10 off the 3000, so 300 updates run it out.
        Define("class VXDialogBox\ntype timed\nFrameEnt VXVectorFrame,frame\nTitle Wait\nTimeOut 3000\n");
        Define("class 2DScene\ntype host\n");
        scene = Create<VXEntity2DScene>("2DScene", "host", "SCNE");
    }

    // A box in a scene, so Close reaches the scene.
    VXEntityDialogBox* Open(const std::string& typeName, VXDialogCallback callback = nullptr,
                            void* data = nullptr) {
        // A type that cannot be created gives null, which Open passes back.
        auto box = Create<VXEntityDialogBox>("VXDialogBox", typeName, "DLGB");
        if (box == nullptr) return nullptr;
        // AddDialog takes ownership, so the raw pointer is kept to reach the box afterwards.
        VXEntityDialogBox* raw = box.get();
        scene->AddDialog(1, std::move(box), callback, data, true);
        return raw;
    }

    std::unique_ptr<VXEntity2DScene> scene;
};

TEST_F(DialogTest, DragFollowsTheCursorClampedToTheScreen) {
    struct Case {
        int32_t cursorX, cursorY;
        VXPoint expected;
    };
    // Grabbed 10, 5 inside its top left; the box is 200 x 100.
    for (const Case& c : {Case{610, 105, {440, 100}}, Case{-20, 105, {0, 100}}, Case{310, 475, {300, 380}},
                          Case{310, -40, {300, 0}}}) {
        VXEntityDialogBox* box = Open("box");
        ASSERT_NE(box, nullptr);
        box->SetPos({100, 100});
        // The drag follows VXMouse on each Update, so the cursor is set there as well as passed to
        // the press.
        VXMouse().x = 110;
        VXMouse().y = 105;
        EXPECT_TRUE(box->OnMouseDown({110, 105}, 1));
        ASSERT_TRUE(box->IsDragging());
        VXMouse().x = c.cursorX;
        VXMouse().y = c.cursorY;
        // The grab offset is 10, 5. Cursor x 610 gives 600, clamped to 640 - 200 = 440, and -20
        // gives -30, clamped to 0. Cursor y 475 gives 470, clamped to 480 - 100 = 380, and -40
        // clamps to 0.
        box->Update(10.0f);
        VXPoint at;
        box->GetPos(&at);
        EXPECT_EQ(at.x, c.expected.x) << c.cursorX;
        EXPECT_EQ(at.y, c.expected.y) << c.cursorY;
        VXPoint frameAt;
        box->GetFrame()->GetPos(&frameAt);
        // The frame moves with the box.
        EXPECT_EQ(frameAt.x, at.x);
        EXPECT_TRUE(box->OnMouseUp({c.cursorX, c.cursorY}, 1)); // the drag ends and counts as taken
        EXPECT_FALSE(box->IsDragging());
        // Closing leaves the scene free for the next case's box.
        box->Close(0);
    }
}

TEST_F(DialogTest, OnlyAPressStrictlyInsideTheTitleBarStartsADrag) {
    struct Case {
        VXPoint press;
        bool drags;
    };
    // Box at 100, 100; title bar 16 high.
    for (const Case& c : {Case{{101, 105}, true}, Case{{100, 105}, false}, Case{{150, 100}, false},
                          Case{{150, 115}, true}, Case{{150, 116}, false}, Case{{299, 110}, true}}) {
        // With the box at 100, 100 and 200 wide, the band's edges are x 100 and 300 and y 100 and
        // 116. Presses at x 100, y 100 or y 116 do not drag; 101, 115 and 299 do.
        VXEntityDialogBox* box = Open("box");
        box->SetPos({100, 100});
        box->OnMouseDown(c.press, 1);
        EXPECT_EQ(box->IsDragging(), c.drags) << c.press.x << "," << c.press.y;
        box->Close(0);
    }
}

TEST_F(DialogTest, TimeOutCountsDownInTheTitleAndClosesWith99) {
    struct Seen {
        int32_t result = -1;
    } seen;
    auto callback = [](void* data, VXEntityDialogBox* dialog) {
        static_cast<Seen*>(data)->result = dialog->GetResult();
        return true;
    };
    VXEntityDialogBox* box = Open("timed", callback, &seen);
    ASSERT_NE(box, nullptr);
    // Timing starts on opening, from the TimeOut key.
    EXPECT_TRUE(box->IsTiming());
    box->Update(10.0f);
    // The title shows the time left divided by 1000, rounded down: 2990 shows 2.
    EXPECT_EQ(box->GetFrame()->GetTitle(), "Wait (2)");
    // After 298 more updates, 10 is left: the title shows 0 and the box is still open.
    for (int tick = 0; tick < 298; ++tick) box->Update(10.0f);
    EXPECT_EQ(scene->GetDialogCount(), 1);
    EXPECT_EQ(box->GetFrame()->GetTitle(), "Wait (0)");
    // This update runs the time out. The callback sees result 99, and the box leaves the scene.
    box->Update(10.0f);
    EXPECT_EQ(seen.result, 99);
    EXPECT_EQ(scene->GetDialogCount(), 0);
}

TEST_F(DialogTest, AnyKeyOrReleaseStopsTheTimeOut) {
    for (bool byKey : {true, false}) {
        VXEntityDialogBox* box = Open("timed");
        box->Update(10.0f);
        if (byKey) {
            // Any key code stops the countdown.
            box->OnKeyDown(65);
        } else {
            box->OnMouseUp({0, 0}, 1);
        }
        // Stopping removes the count from the title.
        EXPECT_FALSE(box->IsTiming());
        EXPECT_EQ(box->GetFrame()->GetTitle(), "Wait");
        // 400 updates is more than the 3000 would last, and the box stays open.
        for (int tick = 0; tick < 400; ++tick) box->Update(10.0f);
        EXPECT_EQ(scene->GetDialogCount(), 1);
        EXPECT_EQ(box->GetFrame()->GetTitle(), "Wait");
        box->Close(0);
        scene->Update(10.0f);
    }
}

TEST_F(DialogTest, SetTimeOutStartsAndCancels) {
    VXEntityDialogBox* box = Open("box");
    // A box with no TimeOut key starts timing when one is set: 1500 - 10 = 1490 shows 1.
    box->SetTimeOut(1500.0f);
    EXPECT_TRUE(box->IsTiming());
    box->Update(10.0f);
    EXPECT_EQ(box->GetFrame()->GetTitle(), "Wait (1)");
    // A negative time cancels timing and sets the time left to zero.
    box->SetTimeOut(-5.0f);
    EXPECT_FALSE(box->IsTiming());
    EXPECT_EQ(box->GetTimeLeft(), 0.0f);
}

TEST_F(DialogTest, VectorFrameCloseBoxClosesWithZero) {
    int32_t result = -1;
    auto callback = [](void* data, VXEntityDialogBox* dialog) {
        *static_cast<int32_t*>(data) = dialog->GetResult();
        return true;
    };
    VXEntityDialogBox* box = Open("box", callback, &result);
    box->SetPos({100, 100});
    auto* frame = static_cast<VXEntityVectorFrame*>(box->GetFrame());
    // Inside the title band (16 high) of the 200 x 100 box at 100, 100.
    const VXRect closeBox = frame->GetCloseBox();
    ASSERT_FALSE(closeBox.IsEmpty());
    EXPECT_GT(closeBox.left, 100);
    EXPECT_LE(closeBox.right, 300);
    EXPECT_GT(closeBox.top, 100);
    EXPECT_LE(closeBox.bottom, 116);
    const VXPoint centre{(closeBox.left + closeBox.right) / 2, (closeBox.top + closeBox.bottom) / 2};
    VXMouse().x = centre.x;
    VXMouse().y = centre.y;
    // Hovering is worked out from VXMouse during Update.
    box->Update(10.0f);
    EXPECT_TRUE(frame->IsHoverClose());
    box->OnMouseDown({closeBox.left, centre.y}, 1); // on the edge: not inside
    EXPECT_EQ(scene->GetDialogCount(), 1);
    // A press strictly inside closes the box at once, with result 0, through the callback.
    box->OnMouseDown(centre, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(scene->GetDialogCount(), 0);
}

TEST_F(DialogTest, AFrameWithoutCloseBoxHasNoCloseHitArea) {
    struct Case {
        const char* frame;
        const char* keys;
    };
    for (const Case& c : {Case{"question", "HasTitle 1\nTitleHeight 16\nSysClose 0\n"},
                          Case{"untitled", "HasTitle 0\nTitleHeight 16\nSysClose 1\n"}, // no band to hold one
                          Case{"thinband", "HasTitle 1\nTitleHeight 6\nSysClose 1\n"}}) {
        const char* frameKeys = c.frame;
        // Each case defines its own frame and box type under the case's name. A close box is
        // switched off, the frame has no title band, or the band is only 6 high.
        Define(std::string("class VXVectorFrame\ntype ") + c.frame + "\n" + c.keys);
        Define(std::string("class VXDialogBox\ntype ") + c.frame + "\nFrameEnt VXVectorFrame," + c.frame +
               "\nWidth 200\nHeight 100\n");
        VXEntityDialogBox* box = Open(c.frame);
        ASSERT_NE(box, nullptr) << frameKeys;
        box->SetPos({100, 100});
        auto* frame = static_cast<VXEntityVectorFrame*>(box->GetFrame());
        EXPECT_TRUE(frame->GetCloseBox().IsEmpty()) << frameKeys;
        // Wherever a close box could be, the cursor neither lights one nor closes the box.
        for (int32_t px = 240; px < 300; px += 3) {
            // A 3-pixel grid over the right part of the band, where the other tests find the close
            // box.
            for (int32_t py = 100; py < 120; py += 3) {
                VXMouse().x = px;
                VXMouse().y = py;
                box->Update(10.0f);
                EXPECT_FALSE(frame->IsHoverClose()) << frameKeys << px << "," << py;
                box->OnMouseDown({px, py}, 1);
                box->OnMouseUp({px, py}, 1);
            }
        }
        // None of the presses closed the box.
        ASSERT_EQ(scene->GetDialogCount(), 1) << frameKeys;
        box->Close(0);
        scene->Update(10.0f);
    }
}

TEST_F(DialogTest, VectorFrameDrawsOnlyWithinItsBounds) {
    Define("class VXVectorFrame\ntype bronze\nHasTitle 1\nTitleHeight 36\nRimWidth 6\nRim 176,128,60,255\n"
           "Highlight 236,196,124,255\nShadow 74,46,18,255\nFace 10,58,62,255\nFaceBottom 5,38,42,255\n");
    Define("class VXDialogBox\ntype bronzebox\nFrameEnt VXVectorFrame,bronze\n");
    // The screen is filled with this marker before each draw, so any pixel outside the box that
    // differs from it was drawn by the frame.
    constexpr VXColour kMarker{0xFFFF00FFu};
    struct Case {
        int32_t width, height;
    };
    // Roomy; narrower than the title band's parts; smaller than the rim; a single pixel.
    for (const Case& c : {Case{200, 100}, Case{20, 30}, Case{9, 7}, Case{1, 1}}) {
        auto box = Create<VXEntityDialogBox>("VXDialogBox", "bronzebox", "DLGB");
        ASSERT_NE(box, nullptr);
        // SetRect takes the position and then the width and height.
        box->SetRect(100, 100, c.width, c.height);
        screen.AddDirtyRect({0, 640, 0, 480}, false);
        screen.FillRect({0, 640, 0, 480}, kMarker);
        // The marker is compared in the screen's pixel format, as read back from the surface.
        const uint16_t marker = screen.ColourToPixel(kMarker);
        box->Draw();
        const uint16_t* pixels = screen.GetSurfacePixels();
        int32_t outside = 0;
        for (int32_t py = 0; py < 480; ++py) {
            for (int32_t px = 0; px < 640; ++px) {
                const bool inside = px >= 100 && px < 100 + c.width && py >= 100 && py < 100 + c.height;
                // The surface rows are 640 pixels apart.
                if (!inside && pixels[py * 640 + px] != marker) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << c.width << " x " << c.height;
        // The frame reaches its own corners.
        for (const VXPoint corner : {VXPoint{100, 100}, VXPoint{99 + c.width, 100},
                                     VXPoint{100, 99 + c.height}, VXPoint{99 + c.width, 99 + c.height}}) {
            EXPECT_NE(pixels[corner.y * 640 + corner.x], marker) << c.width << " x " << c.height;
        }
    }
}

TEST_F(DialogTest, ACentredTitleStaysCentredWhenTheBoxResizes) {
    // The probe serves as the title text, so its position can be read back.
    Define("class probe\ntype title\nName title\n");
    Define("class VXVectorFrame\ntype centred\nHasTitle 1\nTitleCentred 1\nTitleOffset 0,5\nTitleTextEnt "
           "probe,title\n");
    Define("class VXVectorFrame\ntype leftTitle\nHasTitle 1\nTitleOffset 3,4\nTitleTextEnt probe,title\n");
    struct Case {
        const char* frame;
        VXPoint before, after; // at 100, 100: 200 wide, then 300
    };
    for (const Case& c :
         {Case{"centred", {200, 105}, {250, 105}}, Case{"leftTitle", {103, 104}, {103, 104}}}) {
        const std::string boxType = std::string("box_") + c.frame;
        Define("class VXDialogBox\ntype " + boxType + "\nWidth 200\nFrameEnt VXVectorFrame," + c.frame +
               "\n");
        auto box = Create<VXEntityDialogBox>("VXDialogBox", boxType, "DLGB");
        ASSERT_NE(box, nullptr);
        box->SetPos({100, 100});
        VXPoint at;
        box->GetFrame()->GetTitleText()->GetPos(&at);
        EXPECT_EQ(at.x, c.before.x) << c.frame;
        EXPECT_EQ(at.y, c.before.y) << c.frame;
        // A centred title's x stays on the box's middle: 100 + 200 / 2 = 200, then 100 + 300 / 2 =
        // 250. Its y is 100 + 5. The left title stays at 100 + 3, 100 + 4.
        box->SetSize(300, 64);
        box->GetFrame()->GetTitleText()->GetPos(&at);
        EXPECT_EQ(at.x, c.after.x) << c.frame;
        EXPECT_EQ(at.y, c.after.y) << c.frame;
    }
}

TEST_F(DialogTest, FrameChromeAndOrigin) {
    // A plain frame with a 20 title height gives origin 1, 20, but no chrome and no drag.
    Define("class frame\ntype plain\nTitleHeight 20\n");
    Define("class VXDialogBox\ntype plainbox\nFrameEnt frame,plain\n");
    // With no frame, the origin is 0, 0.
    Define("class VXDialogBox\ntype bare\n");
    // A wide rim keeps the content off it on every side.
    Define("class VXVectorFrame\ntype rimmed\nHasTitle 1\nTitleHeight 36\nRimWidth 6\n");
    Define("class VXDialogBox\ntype rimmedbox\nFrameEnt VXVectorFrame,rimmed\n");
    struct Case {
        const char* type;
        VXPoint origin;
        int32_t horizontal, vertical;
        int32_t width;
        bool drags;
    };
    for (const Case& c :
         {Case{"box", {10, 24}, 20, 36, 200, true}, Case{"plainbox", {1, 20}, 0, 0, 64, false},
          Case{"bare", {0, 0}, 0, 0, 64, false}, Case{"rimmedbox", {15, 44}, 30, 61, 64, true}}) {
        auto box = Create<VXEntityDialogBox>("VXDialogBox", c.type, "DLGB");
        ASSERT_NE(box, nullptr) << c.type;
        EXPECT_EQ(box->GetClientOrigin().x, c.origin.x) << c.type;
        EXPECT_EQ(box->GetClientOrigin().y, c.origin.y) << c.type;
        EXPECT_EQ(box->GetHorizontalChrome(), c.horizontal) << c.type;
        EXPECT_EQ(box->GetVerticalChrome(), c.vertical) << c.type;
        VXRect rect;
        box->GetRect(&rect);
        EXPECT_EQ(rect.Width(), c.width) << c.type;
        // Only a frame with a title bar can be dragged.
        box->OnMouseDown({5, 5}, 1);
        EXPECT_EQ(box->IsDragging(), c.drags) << c.type;
        box->Draw();
    }
}

TEST_F(DialogTest, DialogSceneHostsAScene) {
    Define("class probe\ntype p\nName p\n");
    // The inner scene holds one probe, offset 5, 6.
    Define("class 2DScene\ntype inner\nNumGUIElements 1\nGUIElement1Ent probe,p\nGUIElement1Pos 5, 6\n");
    Define("class VXDialogScene\ntype hosted\nFrameEnt VXVectorFrame,frame\nSceneEnt 2DScene,inner\n");
    Define("class VXDialogScene\ntype empty\nFrameEnt VXVectorFrame,frame\n");

    auto hosted = Create<VXEntityDialogScene>("VXDialogScene", "hosted", "DLGS");
    ASSERT_NE(hosted, nullptr);
    VXEntityDialogScene* raw = hosted.get();
    scene->AddDialog(4, std::move(hosted), nullptr, nullptr, true);
    raw->SetPos({100, 200});
    raw->Update(10.0f);
    VXEntity2DScene* inner = raw->GetScene();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetOwningDialog(), raw);
    VXPoint at;
    inner->GetSceneType()->GetElements()[0].entity->GetPos(&at);
    // The probe lands at the dialog's position plus this frame's client origin (10, 24, as in the
    // chrome test) plus its own offset.
    EXPECT_EQ(at.x, 100 + 10 + 5);
    EXPECT_EQ(at.y, 200 + 24 + 6);
    DrawLog().clear();
    scene->Draw();
    // Drawing the host scene draws the inner scene's probe.
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"p"}));
    EXPECT_TRUE(scene->OnMouseUp({0, 0}, 1)); // modal
    raw->Close(0);
    scene->Update(10.0f);

    // Without its scene it still has its frame and its close box.
    auto empty = Create<VXEntityDialogScene>("VXDialogScene", "empty", "DLGS");
    ASSERT_NE(empty, nullptr);
    VXEntityDialogScene* emptyRaw = empty.get();
    scene->AddDialog(5, std::move(empty), nullptr, nullptr, true);
    emptyRaw->SetPos({0, 0});
    EXPECT_EQ(emptyRaw->GetScene(), nullptr);
    emptyRaw->Update(10.0f);
    emptyRaw->Draw();
    const VXRect closeBox = static_cast<VXEntityVectorFrame*>(emptyRaw->GetFrame())->GetCloseBox();
    // A press just inside the close box's corner closes the dialog through the host scene.
    EXPECT_TRUE(scene->OnMouseDown({closeBox.left + 2, closeBox.top + 2}, 1));
    EXPECT_EQ(scene->GetDialogCount(), 0);
}

} // namespace
