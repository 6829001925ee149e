// The real game played headless with the real archive into the end of a game: a boards file of ninety
// levels (a loose file beside the archive, read before it) makes the last set playable, so a game started
// there opens the catch-up box, which counts the nine sets before it into the score; winning that set's
// one level shows the congratulations, and a key leads on to the high scores. Pictures of the box before
// and during the count and of the congratulations are kept for people to look at.

#include "support/e2e_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/mq_game.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/random.h"
#include "files/buffer.h"
#include "game/options.h"
#include "gui/dialog_scene.h"
#include "gui/text.h"
#include "play/board_file.h"
#include "play/game_scene.h"
#include "scenes/catch_up_scene.h"
#include "scores/high_score.h"
#include "scores/high_score_state.h"
#include "scores/mq_high_score.h"
#include "support/board_rows.h"

namespace {

constexpr int32_t kMaxTicks = 60000;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kLastSet = 9;
constexpr int32_t kLevels = 90; // the last set starts at level 90, so it holds one level here

// The boards file of the run: the first shipped level (behind the menu door), empty boards that are never
// played, and a last level where a group stays possible but none exists, padded to the loader's byte sum.
std::string NinetyLevels() {
    std::vector<MQBoard> shipped;
    {
        VXLooseFileManager opener; // outlives the archive, which closes its file through it
        opener.SetRoot(kE2EDataDir);
        VXFileSystem fileSystem;
        fileSystem.AddManager(std::make_unique<VXArchiveManager>(&opener, "Tessarine.vxa"), "");
        VXScopedFileSystem current(&fileSystem);
        EXPECT_TRUE(LoadBoards("Boards\\BoardsFree.mq", shipped));
    }
    if (shipped.empty()) return {};
    std::vector<std::string> rows(kMQBoardRows, "");
    rows[11] = ".1...1...1...1";
    rows[12] = "717.717.717.717";
    std::vector<MQBoard> boards(kLevels);
    boards.front() = shipped.front();
    boards.back() = BoardOf(rows);
    uint32_t sum = 0;
    for (const MQBoard& board : boards) sum += BoardBodySum(board);
    // Every board counts its size fields; the rest of the sum goes into the first empty board's cells.
    uint32_t missing = kMQBoardsBodySum - sum;
    for (int32_t cell = 0; cell < kMQBoardCells && missing > 0; ++cell) {
        const uint32_t kind = std::min<uint32_t>(missing, 6);
        boards[1].SetKind(cell / kMQBoardCols, cell % kMQBoardCols, static_cast<int32_t>(kind));
        missing -= kind;
    }
    VXBuffer buffer;
    EXPECT_TRUE(WriteBoards(buffer, boards));
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());
}

struct Tick {
    MQGame& game;
    VXEventQueue& queue;
    MQEntityGameScene* scene; // null outside the play scene
};
// A step runs once per tick until it answers true.
using Step = std::function<bool(Tick&)>;

class SteppedGame : public MQGame {
public:
    explicit SteppedGame(std::vector<Step>& steps) : MQGame(false), steps(steps) { VXGetRandom().Seed(1); }
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        Tick tick{*this, queue, dynamic_cast<MQEntityGameScene*>(GetScene())};
        if (next < steps.size() && steps[next](tick)) ++next;
        if (next >= steps.size() || ++ticks >= kMaxTicks) quitRequested = true;
    }

private:
    std::vector<Step>& steps;
    size_t next = 0; // steps done
    int32_t ticks = 0;
};

std::string SceneClass(const Tick& tick) {
    const VXEntity2DScene* scene = tick.game.GetScene();
    return scene != nullptr ? scene->GetType()->GetClassName() : std::string();
}

Step WaitTicks(int32_t count) {
    return [count](Tick&) mutable { return --count <= 0; };
}
Step Screenshot(const std::string& name) {
    return [name](Tick&) {
        std::filesystem::create_directories(kE2EScreenshotDir);
        static_cast<VXMemoryScreen2D*>(VXGetScreen())->SaveScreenshot(kE2EScreenshotDir + name);
        return true;
    };
}
Step PressKey(int32_t key) {
    return [key](Tick& tick) {
        tick.queue.Push(VXEvent{VXEVENT_KEY_DOWN, key});
        tick.queue.Push(VXEvent{VXEVENT_KEY_UP, key});
        return true;
    };
}

// The catch-up box when it is the play scene's open dialog.
VXEntityDialogScene* CatchUpBox(const MQEntityGameScene& scene) {
    if (scene.GetDialogCount() != 1) return nullptr;
    auto* box = dynamic_cast<VXEntityDialogScene*>(scene.GetDialog(0));
    return box != nullptr && box->GetDialogId() == MQDLG_CatchUp ? box : nullptr;
}

class LevelEndRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kE2EArchive)) << kE2EArchive << " is not built";
        MQGetOptions() = MQOptions();
        MQGetPendingHighScore().reset();
        const std::string boards = NinetyLevels();
        ASSERT_FALSE(boards.empty());
        std::filesystem::create_symlink(kE2EArchive, dataFolder.Path("Tessarine.vxa"));
        std::filesystem::create_directories(dataFolder.Path("Resources/Boards"));
        std::ofstream(dataFolder.Path("Resources/Boards/BoardsFree.mq"), std::ios::binary) << boards;
    }
    void TearDown() override {
        MQGetOptions() = MQOptions();
        MQGetPendingHighScore().reset();
    }
    void Run() {
        DataFolderAsWorkingDirectory inDataFolder(dataFolder.Root());
        E2EBackEnd backEnd(settingsDir.Path());
        VXRunFrame(backEnd,
                   [this]() -> std::unique_ptr<VXGame> { return std::make_unique<SteppedGame>(steps); });
    }

    TempFolder dataFolder;
    TempFolder settingsDir;
    std::vector<Step> steps;
};

TEST_F(LevelEndRun, LastSetCatchesUpTheSetsBeforeItThenTheWonGameIsCongratulated) {
    // The best scores of sets 0-8, as if they had been completed earlier in this run.
    const std::array<uint32_t, 9> best{1210, 1480, 1725, 2050, 2390, 2615, 2980, 3305, 3640};
    const uint32_t caughtUp = std::accumulate(best.begin(), best.end(), 0u);
    int32_t selectedSet = -1;
    int32_t startLevelShown = 0;
    uint32_t scoreBeforeCount = 1;
    uint32_t scoreAfterCount = 0;
    int32_t levelAfterCount = -1;
    bool reachedHighScores = false;
    bool finished = false;

    steps.push_back([&](Tick& tick) {
        if (tick.scene == nullptr) return false;
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        const auto row = static_cast<size_t>(static_cast<int32_t>(tick.scene->GetDifficulty()) +
                                             4 * static_cast<int32_t>(tick.scene->GetMode()));
        std::copy(best.begin(), best.end(), tick.scene->GetSetScores().entries[row].begin());
        return true;
    });
    // The menu opens on the highest set the run has opened.
    steps.push_back([&](Tick& tick) {
        if (tick.scene == nullptr || tick.game.IsTransitionRunning() ||
            tick.scene->GetState() != MQGameState::Menu)
            return false;
        selectedSet = tick.scene->GetSelectedSet();
        VXRect rect;
        tick.scene->Element(MQGE_StartModeBtn)->GetRect(&rect);
        tick.queue.Push(VXMouseMoveEvent((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        tick.queue.Push(VXMouseButtonEvent(VXMouseButton::Left, true));
        tick.queue.Push(VXMouseButtonEvent(VXMouseButton::Left, false));
        return true;
    });
    steps.push_back([&](Tick& tick) {
        if (tick.scene == nullptr || CatchUpBox(*tick.scene) == nullptr) return false;
        scoreBeforeCount = tick.scene->GetRules().GetTally().score;
        return true;
    });
    steps.push_back(WaitTicks(40));
    steps.push_back([&](Tick& tick) {
        VXEntityDialogScene* box = CatchUpBox(*tick.scene);
        auto* type = static_cast<MQEntityCatchUpSceneType*>(box->GetScene()->GetType());
        std::string heading;
        if (VXEntity2DGUIElement* level = type->GetElement(MQEntityCatchUpSceneType::kLevel))
            level->GetString(VXEntity2DGUIText::kPropertyGetText, &heading);
        if (heading.rfind("Starting level ", 0) == 0) startLevelShown = std::stoi(heading.substr(15));
        return true;
    });
    steps.push_back(Screenshot("level_end_catchup.bmp"));
    steps.push_back(PressKey(kKeyEnter));
    // Four sets counted, the fourth amount just risen from its socket.
    steps.push_back(WaitTicks(200));
    steps.push_back(Screenshot("level_end_catchup_counting.bmp"));
    steps.push_back([&](Tick& tick) {
        if (tick.scene == nullptr || tick.scene->IsModal() || !tick.scene->IsWaitingForPlayer()) return false;
        scoreAfterCount = tick.scene->GetRules().GetTally().score;
        levelAfterCount = tick.scene->GetLevelIndex();
        // The level is won at once: playing it is the play tests' business.
        MQPlayTally& tally = tick.scene->GetRules().GetTally();
        tally.cut = tally.goal;
        return true;
    });
    steps.push_back(
        [](Tick& tick) { return SceneClass(tick) == "MQCongratsScene" && !tick.game.IsTransitionRunning(); });
    steps.push_back(WaitTicks(30));
    steps.push_back(Screenshot("level_end_congrats.bmp"));
    steps.push_back(PressKey('x'));
    steps.push_back([&, waited = 0](Tick& tick) mutable {
        reachedHighScores = SceneClass(tick) == "MQHighScoresScene";
        return reachedHighScores || ++waited > 300;
    });
    steps.push_back([&](Tick&) { return finished = true; });
    Run();

    ASSERT_TRUE(finished) << "the run stopped early";
    EXPECT_EQ(selectedSet, kLastSet);
    EXPECT_EQ(startLevelShown, 90);
    EXPECT_EQ(scoreBeforeCount, 0u);
    EXPECT_EQ(scoreAfterCount, caughtUp);
    EXPECT_EQ(levelAfterCount, kLevels - 1);
    // The won game's score went into the table, marked as the new entry.
    EXPECT_TRUE(reachedHighScores);
    EXPECT_EQ(MQGetPendingHighScore(), nullptr) << "the high scores took the pending score";
    const int32_t fresh = VXGetHighScoreList().IndexOfNew();
    ASSERT_GE(fresh, 0);
    const auto* won =
        static_cast<const MQHighScore*>(VXGetHighScoreList().GetEntry(static_cast<size_t>(fresh)));
    EXPECT_GE(won->score, caughtUp);
    EXPECT_EQ(won->level, kLevels);
}

} // namespace
