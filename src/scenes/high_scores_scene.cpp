/*
 * Builds the high scores screen on the shared high-score scene. The type also reads the ten Level
 * row elements. On each update that is not suspended, the scene refills every row from the
 * high-score list, writing only texts that changed and moving the arrow only when its place
 * changes. Keys and clicks reach the shared scene first; only input it leaves unhandled can
 * trigger Leave, which saves the table and requests the play scene.
 */
#include "scenes/high_scores_scene.h"

#include "base/globals.h"
#include "engine/game.h"
#include "gui/text.h"
#include "scenes/high_scores_layout.h"
#include "scores/high_score_state.h"

namespace {

// Texts are compared first, so an unchanged table repaints nothing.
void ShowText(VXEntity2DGUIElement& element, const std::string& text) {
    std::string shown;
    if (element.GetString(VXEntity2DGUIText::kPropertyGetText, &shown) && shown == text) return;
    element.SetString(VXEntity2DGUIText::kPropertyText, text);
}

// Invalidates the element at both its old and new places so both get redrawn; if the place is
// unchanged, nothing happens.
void MoveTo(VXEntity2DGUIElement& element, const VXPoint& point) {
    VXPoint at;
    element.GetPos(&at);
    if (at.x == point.x && at.y == point.y) return;
    element.Invalidate();
    element.SetPos(point);
    element.Invalidate();
}

} // namespace

MQEntityHighScoresSceneType::MQEntityHighScoresSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    for (int32_t row = 1; row <= kRows; ++row)
        named.Read("Level" + std::to_string(row), definition, elements);
}

MQEntityHighScoresScene::MQEntityHighScoresScene(VXEntityBaseType* type) : VXEntityHighScoreScene(type) {
    // Sets the shared high-score game code to "1" and starts the music fading in.
    MQGetHighScoreGameCode() = "1";
    if (VXGame* game = VXGetGame()) game->PlayMusic(kMusic, kMusicFadeInMs);
}

std::string MQEntityHighScoresScene::ScoreAndDifficulty(const MQHighScore& entry) {
    static const char* const kDifficulties[] = {"Easy", "Medium", "Hard", "Perfect"};
    const std::string score = std::to_string(entry.score);
    // A difficulty outside 0..3 shows the score alone; a score of 3456 with difficulty 2 gives
    // "3456 - Hard".
    if (entry.difficulty < 0 || entry.difficulty > 3) return score;
    return score + " - " + kDifficulties[entry.difficulty];
}

std::string MQEntityHighScoresScene::LevelAndMode(const MQHighScore& entry) {
    // Mode 1 reads "Action" and any other mode reads "Puzzle": level 12 in mode 0 gives "12 -
    // Puzzle".
    return std::to_string(entry.level) + (entry.mode == 1 ? " - Action" : " - Puzzle");
}

bool MQEntityHighScoresScene::Update(float elapsedMs) {
    // While suspended, the rows are left as they are and the shared scene's update is skipped,
    // going straight to the 2D scene's update.
    if (IsSuspended()) return VXEntity2DScene::Update(elapsedMs);
    FillRows();
    return VXEntityHighScoreScene::Update(elapsedMs);
}

void MQEntityHighScoresScene::FillRows() {
    VXEntity2DGUIElement* arrow = Element("Arrow");
    bool arrowPlaced = false;
    const VXHighScoreList& list = VXGetHighScoreList();
    for (int32_t row = 0; row < MQHighScoresLayout::kRows; ++row) {
        const std::string number = std::to_string(row + 1);
        VXEntity2DGUIElement* name = Element("Name" + number);
        VXEntity2DGUIElement* score = Element("Score" + number);
        VXEntity2DGUIElement* level = Element("Level" + number);
        // A row missing any of its three texts is skipped entirely, arrow included.
        if (name == nullptr || score == nullptr || level == nullptr) continue;
        // Every entry of the table is the game's: the pending score and the file records are MQHighScores.
        const auto* entry = static_cast<const MQHighScore*>(list.GetEntry(static_cast<size_t>(row)));
        ShowText(*name, entry != nullptr ? entry->name : std::string());
        ShowText(*level, entry != nullptr ? ScoreAndDifficulty(*entry) : std::string());
        ShowText(*score, entry != nullptr ? LevelAndMode(*entry) : std::string());
        // The arrow goes beside the new entry's row, e.g. row 2 at y 227 + 15 * 2 = 257. When no
        // new entry is shown, the arrow is moved off screen to kArrowAway.
        if (entry != nullptr && row == newIndex && arrow != nullptr) {
            MoveTo(*arrow, {MQHighScoresLayout::kArrowX, MQHighScoresLayout::RowY(row)});
            arrowPlaced = true;
        }
    }
    if (arrow != nullptr && !arrowPlaced) MoveTo(*arrow, kArrowAway);
}

void MQEntityHighScoresScene::Leave() {
    MQSaveHighScores();
    if (VXGame* game = VXGetGame())
        game->RequestScene("MQGameScene", "MQGameScene", GetSceneType()->GetTransitionType());
}

bool MQEntityHighScoresScene::OnKeyDown(int32_t key) {
    if (VXEntityHighScoreScene::OnKeyDown(key)) return true;
    if (key != kVXKeyEscape) return false;
    Leave();
    return true;
}

bool MQEntityHighScoresScene::OnMouseUp(const VXPoint& point, int32_t button) {
    if (VXEntityHighScoreScene::OnMouseUp(point, button)) return true;
    VXEntity2DGUIElement* done = Element("Done");
    // Done counts only while it is visible, enabled and hit.
    if (done == nullptr || !done->IsVisible() || done->IsDisabled() || !done->Click(point)) return false;
    Leave();
    return true;
}
