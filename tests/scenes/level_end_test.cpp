// The level-end scenes: the catch-up box counting the skipped sets into the score (inside a real dialog
// scene, so its closing and the placing of its markers are the game's), the congratulations scene leading
// on to the high scores, and the set-complete box.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/button.h"
#include "gui/dialog_scene.h"
#include "gui/element.h"
#include "gui/text.h"
#include "resources/resource_cache.h"
#include "scenes/catch_up_scene.h"
#include "scenes/congrats_scene.h"
#include "scenes/set_complete_scene.h"
#include "support/entity_fixture.h"
#include "support/recording_game.h"
#include "support/recording_sound.h"

namespace {

// Key codes the scenes act on: 13 for Enter and 27 for Escape.
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;
// The id under which the catch-up box is added; OnClose records it, along with the result, in
// closes.
constexpr int32_t kCatchUpDialogId = 5;

// Stands in for the texts and buttons: keeps its text, its pressed state and its tooltip, and takes a
// click inside its 20 x 20 square.
class Probe : public VXEntity2DGUIElement {
public:
    using VXEntity2DGUIElement::VXEntity2DGUIElement;
    // Keeps the text and tooltip strings and returns true for every id, so other string properties
    // are accepted and dropped.
    bool SetString(int32_t id, const std::string& value) override {
        if (id == VXEntity2DGUIText::kPropertyText) text = value;
        if (id == kPropertyTooltip) tooltip = value;
        return true;
    }
    // Only the stuck-down property is kept, as down; every other unsigned property goes to the
    // base element.
    bool SetUInt(int32_t id, uint32_t value) override {
        if (id != VXEntity2DGUIButton::kPropertyStuckDown) return VXEntity2DGUIElement::SetUInt(id, value);
        down = value != 0;
        return true;
    }
    // A hit is half-open, from the element's x,y up to but not including x + 20, y + 20, so
    // 100,100 takes 119,119 but not 120 or 140.
    bool Click(const VXPoint& point) override {
        return point.x >= x && point.x < x + 20 && point.y >= y && point.y < y + 20;
    }
    // Reads the position the element holds now, which the tests compare with where the box placed
    // it.
    VXPoint Pos() {
        VXPoint at;
        GetPos(&at);
        return at;
    }

    std::string text;
    // Starts as "unset", so a test can tell that the scene set the tooltip to an empty string.
    std::string tooltip = "unset";
    bool down = false;
};
using ProbePrototype = VXPrototypeOf<VXEntityTypeOf<Probe, VXEntity2DGUIElementType>>;

// Writes two definition lines for each name, "<name>Ent probe,<type>" and "<name>EntPos x,y", with
// every element at the same place; e.g. ({"Level"}, "text", 130, 0) gives "LevelEnt
// probe,text\nLevelEntPos 130,0\n".
std::string SceneElements(const std::vector<std::string>& names, const std::string& type, int32_t x,
                          int32_t y) {
    std::string text;
    for (const std::string& name : names) {
        text += name + "Ent probe," + type + "\n" + name + "EntPos " + std::to_string(x) + "," +
                std::to_string(y) + "\n";
    }
    return text;
}

class LevelEndTest : public ::testing::Test {
protected:
    // Registers every prototype before any Define that names its class. A memory file named
    // score.wav lets the catch-up type's ScoreSound load. The catchup type gets one marker for
    // each set plus Level, ClickText and an OKButton at 100,100, while bare has no elements and no
    // sound. The parent scene hosts every box the tests open.
    LevelEndTest() {
        registry.RegisterPrototype(&probePrototype, "probe");
        registry.RegisterPrototype(&plainScenePrototype, "2DScene");
        registry.RegisterPrototype(&dialogScenePrototype, "VXDialogScene");
        registry.RegisterPrototype(&catchUpPrototype, "MQCatchUpScene");
        registry.RegisterPrototype(&congratsPrototype, "MQCongratsScene");
        registry.RegisterPrototype(&setCompletePrototype, "MQSetCompleteScene");
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(
                                  std::vector<std::pair<std::string, std::string>>{{"score.wav", "RIFF"}}),
                              "");
        std::vector<std::string> markers;
        for (int32_t set = 0; set < MQEntityCatchUpSceneType::kSets; ++set)
            markers.push_back(MQEntityCatchUpSceneType::kMarkerNames[set]);
        Define("class probe\ntype marker\n");
        Define("class probe\ntype text\n");
        Define("class 2DScene\ntype parent\n");
        Define("class MQCatchUpScene\ntype catchup\nScoreSound score.wav\n" +
               SceneElements(markers, "marker", 0, 0) + SceneElements({"Level"}, "text", 130, 0) +
               SceneElements({"ClickText"}, "text", 130, 60) +
               SceneElements({"OKButton"}, "marker", 100, 100));
        Define("class MQCatchUpScene\ntype bare\n");
        // No frame: the box's content starts at the box's corner.
        Define("class VXDialogScene\ntype catchupbox\nSceneEnt MQCatchUpScene,catchup\n");
        Define("class VXDialogScene\ntype barebox\nSceneEnt MQCatchUpScene,bare\n");
        parent =
            VXEntityCast<VXEntity2DScene>(registry.CreateEntity("2DScene", "parent", VXClassCode("SCNE")));
    }
    // The parent and its dialogs are destroyed before the registry is cleared, while their types
    // still exist.
    ~LevelEndTest() override {
        parent.reset();
        registry.Clear();
    }

    // The ASSERT returns only from Define, not from the test, and its message shows the rejected
    // definition.
    void Define(const std::string& text) {
        VXEntityDefinition definition = DefinitionOf(text);
        ASSERT_NE(registry.DefineType(definition, false), nullptr) << text;
    }

    // Opens the box as the play scene does: set up, then added modally under the catch-up id.
    MQEntityCatchUpScene* OpenCatchUp(int32_t startLevel, int32_t sets, const char* box = "catchupbox") {
        auto dialog = VXEntityCast<VXEntityDialogScene>(
            registry.CreateEntity("VXDialogScene", box, VXClassCode("DLGS")));
        // Null when the box's scene is not a catch-up scene; the caller's ASSERT then stops the
        // test.
        auto* catchUp = dynamic_cast<MQEntityCatchUpScene*>(dialog->GetScene());
        if (catchUp == nullptr) return nullptr;
        // The scene keeps pointers to score and setScores and adds into score in place, so both
        // fixture members must outlive the box.
        catchUp->Setup(startLevel, sets, &score, setScores.data());
        // OnClose gets this fixture back as its data pointer.
        parent->AddDialog(kCatchUpDialogId, std::move(dialog), &LevelEndTest::OnClose, this, true);
        Tick(0.0f); // the box places the scene's elements
        return catchUp;
    }
    // Records each close as a pair of dialog id and result; returning true lets the box close.
    static bool OnClose(void* data, VXEntityDialogBox* box) {
        static_cast<LevelEndTest*>(data)->closes.emplace_back(box->GetDialogId(), box->GetResult());
        return true;
    }

    void Tick(float ms = 10.0f) { parent->Update(ms); }
    // Ticks of 10 ms until the condition holds; the time it took, or -1.
    template <typename Condition> int32_t TickUntil(Condition done, int32_t limitMs = 5000) {
        // The condition is checked before each tick, so 0 means it already held; results are
        // multiples of 10, and -1 comes after the check at limitMs fails.
        for (int32_t ms = 0; ms <= limitMs; ms += 10) {
            if (done()) return ms;
            Tick();
        }
        return -1;
    }

    MQEntityCatchUpSceneType* CatchUpType() {
        return static_cast<MQEntityCatchUpSceneType*>(registry.FindType("MQCatchUpScene", "catchup"));
    }
    // Every element in these definitions is a probe, so the cast holds for any name the
    // definitions use.
    Probe* Named(const char* name) { return static_cast<Probe*>(CatchUpType()->GetElement(name)); }
    Probe* Marker(int32_t set) { return Named(MQEntityCatchUpSceneType::kMarkerNames[set]); }
    std::string Line() { return Named(MQEntityCatchUpSceneType::kClickText)->text; }
    int32_t ScoreSoundsPlayed() { return sound.Played(0); }

    ScopedLog log;
    support::RecordingSoundManager sound;
    support::RecordingGame game;
    VXResourceCache cache;
    VXEntityTypeRegistry registry;
    VXFileSystem fileSystem;
    VXScopedGlobal<VXSoundManager> soundInstalled{&sound};
    VXScopedGlobal<VXGame> gameInstalled{&game};
    VXScopedGlobal<VXEntityTypeRegistry> registryInstalled{&registry};
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXScopedGlobal<VXResourceCache> cacheInstalled{&cache};
    ProbePrototype probePrototype;
    VXPrototypeOf<VXEntity2DSceneType> plainScenePrototype;
    VXPrototypeOf<VXEntityDialogSceneType> dialogScenePrototype;
    VXPrototypeOf<MQEntityCatchUpSceneType> catchUpPrototype;
    VXPrototypeOf<MQEntityCongratsSceneType> congratsPrototype;
    VXPrototypeOf<MQEntitySetCompleteSceneType> setCompletePrototype;
    std::unique_ptr<VXEntity2DScene> parent;

    // The score starts at 1000 and the ten set scores run from 110 to 1100 in steps of 110, so any
    // count can be checked by adding.
    uint32_t score = 1000;
    std::array<uint32_t, 10> setScores{110, 220, 330, 440, 550, 660, 770, 880, 990, 1100};
    std::vector<std::pair<int32_t, int32_t>> closes; // dialog id, result
};

TEST_F(LevelEndTest, CatchUpShowsOneMarkerPerSetCentredOnItsRow) {
    const struct {
        int32_t sets;
        std::vector<int32_t> xs;
    } kCases[] = {
        {1, {120}},
        {2, {108, 128}},
        {9, {24, 44, 68, 92, 116, 140, 164, 188, 212}},
        {10, {12, 32, 56, 80, 104, 128, 152, 176, 200, 224}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sets);
        // Closing every box and then ticking removes the box from the previous case before a new
        // one opens.
        parent->CloseAllDialogs(0);
        Tick(); // the closed box goes
        // A marker left down by an earlier count is raised again.
        if (Probe* first = Marker(0)) first->down = true;
        // The starting level is ten levels per set, e.g. 90 for 9 sets.
        ASSERT_NE(OpenCatchUp(10 * c.sets, c.sets), nullptr);
        EXPECT_EQ(Named(MQEntityCatchUpSceneType::kLevel)->text,
                  "Starting level " + std::to_string(10 * c.sets));
        EXPECT_EQ(Line(), "Click OK to load scores.");
        for (int32_t set = 0; set < MQEntityCatchUpSceneType::kSets; ++set) {
            Probe* marker = Marker(set);
            // Every marker, shown or not, has its tooltip set to an empty string, replacing
            // "unset".
            EXPECT_EQ(marker->tooltip, "") << set;
            const bool shown = set < c.sets;
            EXPECT_EQ(marker->IsVisible(), shown) << set;
            if (!shown) continue;
            // Where the box keeps it, not only where the set-up put it.
            EXPECT_EQ(marker->Pos().x, c.xs[static_cast<size_t>(set)]) << set;
            // Every marker sits on the same row, at y 30.
            EXPECT_EQ(marker->Pos().y, 30) << set;
            EXPECT_FALSE(marker->down) << set;
        }
    }
}

TEST_F(LevelEndTest, CatchUpWaitsForEnterThenCountsOneSetEveryStepAndCloses) {
    ASSERT_NE(OpenCatchUp(100, 10), nullptr);
    for (int32_t i = 0; i < 300; ++i) Tick(); // three seconds: nothing moves before the player starts it
    EXPECT_EQ(score, 1000u);
    EXPECT_EQ(Line(), "Click OK to load scores.");

    // Enter starts the count.
    parent->OnKeyDown(kKeyEnter);
    // With a starting level of 100, the first set reads "1 to 9" and the last reads "90 to 100".
    const std::vector<std::string> kLines = {
        "Levels 1 to 9 : 110",   "Levels 10 to 19 : 220",  "Levels 20 to 29 : 330", "Levels 30 to 39 : 440",
        "Levels 40 to 49 : 550", "Levels 50 to 59 : 660",  "Levels 60 to 69 : 770", "Levels 70 to 79 : 880",
        "Levels 80 to 89 : 990", "Levels 90 to 100 : 1100"};
    uint32_t expected = 1000;
    for (size_t set = 0; set < kLines.size(); ++set) {
        SCOPED_TRACE(set);
        // Each wait starts where the previous set was counted, so waited measures the step between
        // sets.
        const int32_t waited = TickUntil([&] { return Line() == kLines[set]; });
        // The first set comes after 100 ms, each later one 600 ms after the one before.
        if (set == 0) {
            EXPECT_GE(waited, 100);
            EXPECT_LE(waited, 120);
        } else {
            // The 10 ms margin on either side allows for the tick size.
            EXPECT_GE(waited, 590);
            EXPECT_LE(waited, 610);
        }
        expected += setScores[set];
        EXPECT_EQ(score, expected);
        // Counting a set presses its marker down while the next one is still up.
        EXPECT_TRUE(Marker(static_cast<int32_t>(set))->down);
        if (set + 1 < kLines.size()) {
            EXPECT_FALSE(Marker(static_cast<int32_t>(set + 1))->down);
        }
        // One score sound is played for each counted set.
        EXPECT_EQ(ScoreSoundsPlayed(), static_cast<int32_t>(set + 1));
        EXPECT_TRUE(closes.empty());
    }
    // The box closes itself about 600 ms after the last set.
    const int32_t waited = TickUntil([&] { return !closes.empty(); });
    EXPECT_GE(waited, 590);
    EXPECT_LE(waited, 610);
    EXPECT_EQ(closes, (std::vector<std::pair<int32_t, int32_t>>{{kCatchUpDialogId, 0}}));
    EXPECT_EQ(score, 1000u + std::accumulate(setScores.begin(), setScores.end(), 0u));
    Tick();
    // One more tick removes the closed box from the parent, and closes still holds one entry.
    EXPECT_EQ(parent->GetDialogCount(), 0);
    EXPECT_EQ(closes.size(), 1u) << "closed once";
}

TEST_F(LevelEndTest, CatchUpAmountRisesFromItsMarkerAndGoesAtTheTopOfTheScreen) {
    // One set, starting at level 10, so one marker at x 120 and y 30.
    MQEntityCatchUpScene* catchUp = OpenCatchUp(10, 1);
    ASSERT_NE(catchUp, nullptr);
    parent->OnKeyDown(kKeyEnter);
    ASSERT_GE(TickUntil([&] { return !catchUp->GetFloatingTexts().empty(); }), 0);
    // It starts 20 above its marker and has moved for the 10 ms of the step that counted it.
    const MQEntityCatchUpScene::FloatingText first = catchUp->GetFloatingTexts().front();
    EXPECT_EQ(first.text, "110");
    // The x is 120 + 0.03 * 10 = 120.3; the y is the marker's 30 - 20 = 10, less 0.09 * 10, giving
    // 9.1.
    EXPECT_NEAR(first.x, 120.0f + 0.03f * 10.0f, 1e-4);
    EXPECT_NEAR(first.y, 10.0f - 0.09f * 10.0f, 1e-4);
    // At 0.09 pixels per ms it passes the top of the screen a little over 111 ms after it started.
    for (int32_t i = 0; i < 10; ++i) Tick();
    ASSERT_EQ(catchUp->GetFloatingTexts().size(), 1u);
    // After ten more ticks, 110 ms in all, y is 10 - 0.09 * 110 = 0.1.
    EXPECT_NEAR(catchUp->GetFloatingTexts().front().y, 0.1f, 1e-3);
    Tick();
    // One more tick takes y to -0.8, past the top, and the text is removed.
    EXPECT_TRUE(catchUp->GetFloatingTexts().empty());
}

TEST_F(LevelEndTest, CatchUpEscapeOrASecondOKCountsTheRestAtOnce) {
    // Inside the OKButton probe at 100,100, whose click square reaches to 119,119.
    const VXPoint onOK{105, 105};
    const struct {
        const char* name;
        int32_t countedFirst; // sets counted one by one before skipping
        bool byClick;
    } kCases[] = {{"escape before enter", 0, false}, {"escape after two", 2, false}, {"second OK", 3, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        parent->CloseAllDialogs(0);
        Tick();
        closes.clear();
        score = 5;
        const int32_t soundsBefore = ScoreSoundsPlayed();
        ASSERT_NE(OpenCatchUp(50, 5), nullptr);
        if (c.countedFirst > 0) {
            if (c.byClick) {
                // x 145 lies past the button's square, so this click starts nothing.
                parent->OnMouseUp({onOK.x + 40, onOK.y}, 1); // beside the button: nothing
                EXPECT_EQ(Line(), "Click OK to load scores.");
                // The first click on OK starts the count, as Enter does.
                parent->OnMouseUp(onOK, 1);
            } else {
                parent->OnKeyDown(kKeyEnter);
            }
            // The line of the last set counted one by one; e.g. countedFirst 2 gives "Levels 10 to
            // 19 : 220".
            const std::string line = "Levels " + std::to_string(10 * (c.countedFirst - 1)) + " to " +
                                     std::to_string(10 * (c.countedFirst - 1) + 9) + " : " +
                                     std::to_string(setScores[static_cast<size_t>(c.countedFirst - 1)]);
            ASSERT_GE(TickUntil([&] { return Line() == line; }), 0);
        }
        EXPECT_TRUE(closes.empty());
        if (c.byClick) {
            // A second OK while the count runs adds the remaining sets at once and closes the box.
            parent->OnMouseUp(onOK, 1);
        } else {
            parent->OnKeyDown(kKeyEscape);
        }
        // Five sets are added to 5 exactly once, however many were counted before the skip.
        EXPECT_EQ(score, 5u + 110u + 220u + 330u + 440u + 550u) << "every set once";
        EXPECT_EQ(closes, (std::vector<std::pair<int32_t, int32_t>>{{kCatchUpDialogId, 0}}));
        EXPECT_EQ(ScoreSoundsPlayed() - soundsBefore, c.countedFirst) << "the skipped sets make no sound";
    }
}

TEST_F(LevelEndTest, CatchUpWithoutElementsOrSoundStillCountsAndCloses) {
    // The box is built here rather than through OpenCatchUp, so no zero tick places elements, and
    // the bare type has none to place.
    auto dialog = VXEntityCast<VXEntityDialogScene>(
        registry.CreateEntity("VXDialogScene", "barebox", VXClassCode("DLGS")));
    auto* catchUp = dynamic_cast<MQEntityCatchUpScene*>(dialog->GetScene());
    ASSERT_NE(catchUp, nullptr);
    catchUp->Setup(30, 3, &score, setScores.data());
    parent->AddDialog(kCatchUpDialogId, std::move(dialog), &LevelEndTest::OnClose, this, true);
    parent->OnKeyDown(kKeyEnter);
    ASSERT_GE(TickUntil([&] { return !closes.empty(); }), 0);
    // Three sets are counted into the score without any elements to show them.
    EXPECT_EQ(score, 1000u + 110u + 220u + 330u);
    // The bare type names no ScoreSound, so nothing plays.
    EXPECT_EQ(ScoreSoundsPlayed(), 0);
}

TEST_F(LevelEndTest, CongratulationsPlayTheMusicAndAnyKeyOrClickLeadsToTheHighScores) {
    // The congratulations type has an OK probe at 260,330; the cases show that any key press or
    // mouse release leads on, while a press, a key release or a move does not.
    Define("class MQCongratsScene\ntype congrats\n" + SceneElements({"OKBtn"}, "marker", 260, 330));
    const struct {
        const char* name;
        bool leadsOn;
        void (*event)(VXEntity2DScene&);
    } kCases[] = {
        {"a letter", true, [](VXEntity2DScene& s) { s.OnKeyDown('a'); }},
        {"escape", true, [](VXEntity2DScene& s) { s.OnKeyDown(kKeyEscape); }},
        {"a click anywhere", true,
         [](VXEntity2DScene& s) {
             s.OnMouseUp({5, 5}, 1);
         }},
        {"a click on the button", true,
         [](VXEntity2DScene& s) {
             s.OnMouseUp({265, 335}, 1);
         }},
        {"a right click", true,
         [](VXEntity2DScene& s) {
             s.OnMouseUp({5, 5}, 2);
         }},
        {"a press not yet let go", false,
         [](VXEntity2DScene& s) {
             s.OnMouseDown({5, 5}, 1);
         }},
        {"a key let go", false, [](VXEntity2DScene& s) { s.OnKeyUp('a'); }},
        {"the mouse moving", false,
         [](VXEntity2DScene& s) {
             s.OnMouseMove({50, 50}, 0);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        game.music.clear();
        game.requested.clear();
        game.transitions.clear();
        auto scene = VXEntityCast<VXEntity2DScene>(
            registry.CreateEntity("MQCongratsScene", "congrats", VXClassCode("SCNE")));
        ASSERT_NE(scene, nullptr);
        // Creating the scene alone makes one music request, with the pair checked as given.
        EXPECT_EQ(game.music, (std::vector<std::pair<int32_t, float>>{{1, 2000.0f}}));
        scene->Update(10.0f);
        c.event(*scene);
        if (c.leadsOn) {
            EXPECT_EQ(game.requested, std::vector<std::string>{"MQHighScoresScene,highscores"});
            // The high-scores request is made with transition -1.
            EXPECT_EQ(game.transitions, std::vector<int32_t>{-1});
        } else {
            EXPECT_TRUE(game.requested.empty());
        }
    }
}

TEST_F(LevelEndTest, SetCompleteTellsTheThreeScoresAndClosesWithEnterEscapeOrOK) {
    Define("class MQSetCompleteScene\ntype setcomplete\n" + SceneElements({"TotalScore"}, "text", 0, 0) +
           SceneElements({"SetScore"}, "text", 0, 20) + SceneElements({"BestScore"}, "text", 0, 40) +
           SceneElements({"OKButton"}, "marker", 100, 100));
    // A dialog box whose scene is the set-complete type just defined.
    Define("class VXDialogScene\ntype setcompletebox\nSceneEnt MQSetCompleteScene,setcomplete\n");
    auto* setType =
        static_cast<MQEntitySetCompleteSceneType*>(registry.FindType("MQSetCompleteScene", "setcomplete"));
    const struct {
        const char* name;
        bool closes;
        void (*event)(VXEntity2DScene&);
    } kCases[] = {
        {"enter", true, [](VXEntity2DScene& s) { s.OnKeyDown(kKeyEnter); }},
        {"escape", true, [](VXEntity2DScene& s) { s.OnKeyDown(kKeyEscape); }},
        {"OK", true,
         [](VXEntity2DScene& s) {
             s.OnMouseUp({105, 105}, 1);
         }},
        {"another key", false, [](VXEntity2DScene& s) { s.OnKeyDown('x'); }},
        {"a click beside OK", false,
         [](VXEntity2DScene& s) {
             // x 140 lies past the OK square, which ends before 120.
             s.OnMouseUp({140, 105}, 1);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        parent->CloseAllDialogs(0);
        Tick();
        closes.clear();
        auto dialog = VXEntityCast<VXEntityDialogScene>(
            registry.CreateEntity("VXDialogScene", "setcompletebox", VXClassCode("DLGS")));
        auto* setComplete = dynamic_cast<MQEntitySetCompleteScene*>(dialog->GetScene());
        ASSERT_NE(setComplete, nullptr);
        // The arguments are the total, this set's score, the best score for the set, and the set's
        // first and last levels, as the texts below show.
        setComplete->Setup(12345, 2300, 4100, 20, 29);
        parent->AddDialog(1, std::move(dialog), &LevelEndTest::OnClose, this, true);
        // A zero-length tick lets the box place its scene's elements.
        Tick(0.0f);
        // The texts are read from the type's elements, cast to probes as the definitions make
        // them.
        auto text = [&](const char* which) { return static_cast<Probe*>(setType->GetElement(which))->text; };
        EXPECT_EQ(text(MQEntitySetCompleteSceneType::kTotalScore), "Your total score is: 12345");
        EXPECT_EQ(text(MQEntitySetCompleteSceneType::kSetScore),
                  "Your score for this set(Levels 20 to 29) is: 2300");
        EXPECT_EQ(text(MQEntitySetCompleteSceneType::kBestScore), "Your best score for this set is: 4100");
        // Events go to the parent scene, which hosts the box.
        c.event(*parent);
        if (c.closes) {
            // A close is recorded with dialog id 1 and result 0.
            EXPECT_EQ(closes, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
        } else {
            EXPECT_TRUE(closes.empty());
        }
    }
}

} // namespace
