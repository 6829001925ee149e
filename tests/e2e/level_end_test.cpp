// The real game played headless with the real archive into the end of a game: a boards file of ninety
// levels (a loose file beside the archive, read before it) makes the last set playable, so a game started
// there opens the catch-up box, which counts the nine sets before it into the score; winning that set's
// one level shows the congratulations, and a key leads on to the high scores. Pictures of the box before
// and during the count and of the congratulations are kept for people to look at.

#include "support/e2e_script.h"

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
#include "engine/input.h"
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

// The play scene, also while a transition runs; null in another scene.
MQEntityGameScene* Scene(MQGame& game) {
    return dynamic_cast<MQEntityGameScene*>(game.GetScene());
}

std::string SceneClass(const MQGame& game) {
    const VXEntity2DScene* scene = game.GetScene();
    return scene != nullptr ? scene->GetType()->GetClassName() : std::string();
}

Step Press(int32_t key) {
    return [key](MQGame&, VXEventQueue& queue) {
        queue.Push(VXEvent{VXEVENT_KEY_DOWN, key});
        queue.Push(VXEvent{VXEVENT_KEY_UP, key});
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
    void Run() { finished = RunScript(steps, settingsDir.Path(), dataFolder.Root()); }

    TempFolder dataFolder;
    TempFolder settingsDir;
    std::vector<Step> steps;
    bool finished = false;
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

    steps.push_back([&](MQGame& game, VXEventQueue&) {
        if (Scene(game) == nullptr) return false;
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        const auto row = static_cast<size_t>(static_cast<int32_t>(Scene(game)->GetDifficulty()) +
                                             4 * static_cast<int32_t>(Scene(game)->GetMode()));
        std::copy(best.begin(), best.end(), Scene(game)->GetSetScores().entries[row].begin());
        return true;
    });
    // The menu opens on the highest set the run has opened.
    steps.push_back([&](MQGame& game, VXEventQueue& queue) {
        if (Scene(game) == nullptr || game.IsTransitionRunning() ||
            Scene(game)->GetState() != MQGameState::Menu)
            return false;
        selectedSet = Scene(game)->GetSelectedSet();
        VXRect rect;
        Scene(game)->Element(MQGE_StartModeBtn)->GetRect(&rect);
        queue.Push(VXMouseMoveEvent((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        queue.Push(VXMouseButtonEvent(VXMouseButton::Left, true));
        queue.Push(VXMouseButtonEvent(VXMouseButton::Left, false));
        return true;
    });
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        if (Scene(game) == nullptr || CatchUpBox(*Scene(game)) == nullptr) return false;
        scoreBeforeCount = Scene(game)->GetRules().GetTally().score;
        return true;
    });
    steps.push_back(Wait(40));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        VXEntityDialogScene* box = CatchUpBox(*Scene(game));
        auto* type = static_cast<MQEntityCatchUpSceneType*>(box->GetScene()->GetType());
        std::string heading;
        if (VXEntity2DGUIElement* level = type->GetElement(MQEntityCatchUpSceneType::kLevel))
            level->GetString(VXEntity2DGUIText::kPropertyGetText, &heading);
        if (heading.rfind("Starting level ", 0) == 0) startLevelShown = std::stoi(heading.substr(15));
        return true;
    });
    steps.push_back(Do([] { Screenshot("level_end_catchup.bmp"); }));
    steps.push_back(Press(kKeyEnter));
    // Four sets counted, the fourth amount just risen from its socket.
    steps.push_back(Wait(200));
    steps.push_back(Do([] { Screenshot("level_end_catchup_counting.bmp"); }));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        if (Scene(game) == nullptr || Scene(game)->IsModal() || !Scene(game)->IsWaitingForPlayer())
            return false;
        scoreAfterCount = Scene(game)->GetRules().GetTally().score;
        levelAfterCount = Scene(game)->GetLevelIndex();
        // The level is won at once: playing it is the play tests' business.
        MQPlayTally& tally = Scene(game)->GetRules().GetTally();
        tally.cut = tally.goal;
        return true;
    });
    steps.push_back([](MQGame& game, VXEventQueue&) {
        return SceneClass(game) == "MQCongratsScene" && !game.IsTransitionRunning();
    });
    steps.push_back(Wait(30));
    steps.push_back(Do([] { Screenshot("level_end_congrats.bmp"); }));
    steps.push_back(Press('x'));
    steps.push_back([&, waited = 0](MQGame& game, VXEventQueue&) mutable {
        reachedHighScores = SceneClass(game) == "MQHighScoresScene";
        return reachedHighScores || ++waited > 300;
    });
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
