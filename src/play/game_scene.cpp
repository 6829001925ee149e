#include "play/game_scene.h"

#include <algorithm>
#include <cstdio>

#include "base/globals.h"
#include "base/random.h"
#include "entity/registry.h"
#include "game/options.h"
#include "gui/text.h"
#include "play/art_layout.h"
#include "render/screen.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"

// ---- type ----

const char* const MQEntityGameSceneType::kElementNames[MQGE_Count] = {
    "LeftPillar", "RightPillar",    "TopBeam",      "LeftCorner", "RightCorner", "PlayArea",
    "SideBar",    "Abacus",         "LavaPool",     "FirePool",   "Erosion",     "Formation",
    "Completed",  "Paused",         "WebBtn",       "PauseBtn",   "OptionsBtn",  "EndGameBtn",
    "ActionBtn",  "PuzzleBtn",      "StartModeBtn", "EasyBtn",    "MediumBtn",   "HardBtn",
    "RandomBtn",  "HighScoresBtn",  "QuitBtn",      "Level1Btn",  "Level10Btn",  "Level20Btn",
    "Level30Btn", "Level40Btn",     "Level50Btn",   "Level60Btn", "Level70Btn",  "Level80Btn",
    "Level90Btn", "MenuBackground", "ScoreTxt",     "LevelTxt",   "TriCurTxt",   "TriGoalTxt",
    "Ver",        "FrmRateTxt"};

const char* const MQEntityGameSceneType::kSoundNames[MQGS_Count] = {
    "WaterSplash", "WaterSplashBig", "LavaSplash", "Explode",   "HitStone",    "Flipping",  "Dissolve",
    "Formation",   "CatchJewel",     "OpenDoor",   "CloseDoor", "PickupStone", "PlaceStone"};

namespace {

int32_t PoolSlot(MQGameElement which) {
    if (which == MQGE_LavaPool) return 0;
    if (which == MQGE_FirePool) return 1;
    return -1;
}

} // namespace

MQEntityGameSceneType::MQEntityGameSceneType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    for (int32_t i = 0; i < MQGE_Count; ++i) {
        const std::string name = kElementNames[i];
        const int32_t pool = PoolSlot(static_cast<MQGameElement>(i));
        if (pool < 0) {
            namedElements.Read(name, definition, elements);
            continue;
        }
        if (!definition.FindKey(name + "Ent")) continue;
        std::vector<VXSceneElement> read;
        ReadNamedElement(name, definition, read);
        if (!read.back().reference.className.empty())
            pools[static_cast<size_t>(pool)] = std::move(read.back());
    }
    // The score font is a reference, or just the name of a "font" definition.
    std::string fontName;
    if (definition.FindKey("ScoreFontEnt")) {
        definition.ReadEntityRef(&scoreFontRef);
    } else if (definition.FindKey("ScoreFont") && definition.ReadString(&fontName) && !fontName.empty()) {
        scoreFontRef = {"font", fontName};
    }
    for (int32_t i = 0; i < MQGS_Count; ++i) {
        if (definition.FindKey(kSoundNames[i])) definition.ReadString(&soundFiles[static_cast<size_t>(i)]);
    }
    for (int32_t n = 1;; ++n) {
        std::string file;
        if (!definition.FindKey("Drip" + std::to_string(n)) || !definition.ReadString(&file) || file.empty())
            break;
        dripFiles.push_back(file);
    }
}

MQEntityGameSceneType::~MQEntityGameSceneType() {
    UnloadResources();
}

void MQEntityGameSceneType::LoadTypeResources() {
    VXEntity2DSceneType::LoadTypeResources();
    namedElements.Resolve(elements);
    // Looked up once per load: the scene asks for its elements many times a tick.
    for (size_t i = 0; i < named.size(); ++i) named[i] = namedElements.Get(kElementNames[i]);
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    for (VXSceneElement& pool : pools) {
        if (pool.entity != nullptr || registry == nullptr || pool.reference.className.empty()) continue;
        pool.entity =
            VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(pool.reference, VXClassCode("GUIE")));
        if (pool.entity == nullptr) continue;
        if (pool.entity->GetType() != nullptr) pool.entity->GetType()->LoadResources(false);
        pool.entity->SetPos(pool.position);
    }
    if (scoreFont == nullptr && registry != nullptr && !scoreFontRef.className.empty()) {
        scoreFont =
            VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(scoreFontRef, VXClassCode("FONT")));
    }
    if (VXResourceCache* cache = VXGetResourceCache()) {
        for (size_t i = 0; i < sounds.size(); ++i) {
            if (sounds[i] == nullptr && !soundFiles[i].empty()) sounds[i] = cache->HoldSound(soundFiles[i]);
        }
        drips.clear();
        for (const std::string& file : dripFiles) drips.push_back(cache->HoldSound(file));
    }
    effectResources.Load(false);
}

void MQEntityGameSceneType::UnloadTypeResources() {
    for (VXSoundHandle& sound : sounds) sound.reset();
    drips.clear();
    scoreFont.reset();
    for (VXSceneElement& pool : pools) pool.entity.reset();
    named.fill(nullptr);
    namedElements.Forget();
    effectResources.Unload();
    VXEntity2DSceneType::UnloadTypeResources();
}

VXEntity2DGUIElement* MQEntityGameSceneType::GetElement(MQGameElement which) {
    if (which < 0 || which >= MQGE_Count) return nullptr;
    const int32_t pool = PoolSlot(which);
    if (pool >= 0) return pools[static_cast<size_t>(pool)].entity.get();
    return named[static_cast<size_t>(which)];
}

bool MQEntityGameSceneType::PlayEntry(const VXSoundEntry* entry) {
    VXSoundManager* soundManager = VXGetSoundManager();
    if (entry == nullptr || soundManager == nullptr) return false;
    int32_t voice = -1;
    return soundManager->CreateVoice(entry->soundId, &voice, false) && soundManager->PlayVoice(voice);
}

bool MQEntityGameSceneType::PlaySound(MQGameSound which) {
    if (which < 0 || which >= MQGS_Count) return false;
    return PlayEntry(sounds[static_cast<size_t>(which)].get());
}

bool MQEntityGameSceneType::PlayDrip(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(drips.size())) return false;
    return PlayEntry(drips[static_cast<size_t>(index)].get());
}

// ---- tick ----

bool MQEntityGameScene::Update(float elapsedMs) {
    // The play field is the scene's own drawing and changes under a still pointer, so it is drawn whole
    // while it moves. The menu shows only elements, which mark what they change, and under a box the
    // Puzzle field stands still (the Action pool burns on): drawn whole when they appear, they are left
    // alone while they stay.
    const bool stillBefore = stillShown && state == stillState;
    stillState = state;
    stillShown = state == MQGameState::Menu || (modal && mode != MQPlayMode::Action);
    if (!(stillShown && stillBefore)) {
        if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect({0, 640, 0, 480}, true);
    }
    MQEntityGameSceneType* gameType = GetGameType();
    if (!modal) {
        gameType->LoadResources(false);
        if (VXEntity2DGUIElement* rate = Element(MQGE_FrmRateTxt); rate != nullptr && elapsedMs > 0.0f) {
            static const char* const kFormats[3] = {"%f L", "%f M", "%f H"};
            const int32_t detail = std::clamp(MQGetOptions().detail, 0, 2);
            char text[64];
            std::snprintf(text, sizeof(text), kFormats[detail], 1000.0 / static_cast<double>(elapsedMs));
            rate->SetString(VXEntity2DGUIText::kPropertyText, text);
        }
        SetCursorFrame(MQArt::kCursorGemFrame);
        UpdatePausedBanner();
        FlowStep(elapsedMs);
        effects.UpdateFlip(elapsedMs);
        if (state != MQGameState::Paused) {
            MQEffectTick tick;
            tick.elapsedMs = elapsedMs;
            tick.mode = mode;
            tick.detail = MQGetOptions().detail;
            tick.area = PlayArea();
            tick.board = &rules.GetBoard();
            tick.bottomTimerLength = rules.GetBottomTimerLength();
            if (effects.Update(tick, Hooks()) > 0) RefreshTexts();
        }
        if (VXEntity2DGUIElement* pool = CurrentPool()) pool->Update(elapsedMs);
    } else {
        SetCursorFrame(MQArt::kCursorArrowFrame);
        if (mode == MQPlayMode::Action) {
            if (VXEntity2DGUIElement* pool = Element(MQGE_FirePool)) pool->Update(elapsedMs);
        }
    }
    if (state != MQGameState::Paused) ScoreRoll(elapsedMs);
    return VXEntity2DScene::Update(elapsedMs);
}

void MQEntityGameScene::UpdatePausedBanner() {
    VXEntity2DGUIElement* banner = Element(MQGE_Paused);
    if (banner == nullptr) return;
    if (state == MQGameState::Paused) {
        if (banner->GetAlpha() == 0) banner->FadeIn(100.0f);
    } else if (banner->GetAlpha() == 255) {
        banner->FadeOut(300.0f);
    }
}

void MQEntityGameScene::ScoreRoll(float elapsedMs) {
    const uint32_t score = rules.GetTally().score;
    if (shownScore < score) {
        const float rate = static_cast<float>(score - shownScore) / 500.0f * elapsedMs;
        const uint32_t grow = static_cast<uint32_t>(std::max(10.0f, rate));
        shownScore = grow >= score - shownScore ? score : shownScore + grow;
    } else if (shownScore > score) {
        // A new game starts from 0; never show more than was scored.
        shownScore = score;
    } else {
        return;
    }
    RefreshTexts();
}

// A tick while the board is still. The order keeps the shared random numbers in step: crumbling dust,
// drips and mist draw them, and the cursor reads the board before stones leave it to fall.
void MQEntityGameScene::PlayingStep(float elapsedMs) {
    ShowHint(0);
    effects.UpdateGlow(elapsedMs);
    bool crumbled = false;
    const MQOptions& options = MQGetOptions();
    if (mode == MQPlayMode::Action) {
        crumbled = rules.CrumbleStep(elapsedMs);
    } else if (options.detail != 0) {
        dripTimer -= elapsedMs;
        if (dripTimer < 0.0f) {
            effects.SpawnDrip(PlayArea(), static_cast<uint32_t>(GetGameType()->GetDripCount()));
            dripTimer = 3000.0f + static_cast<float>(VXGetRandom().Random(5000));
        }
    }
    if (options.detail == 2) {
        mistTimer -= elapsedMs;
        if (mistTimer < 0.0f) {
            effects.SpawnMist(PlayArea());
            mistTimer = 8000.0f + static_cast<float>(VXGetRandom().Random(7000));
        }
    }
    UpdateCursor();
    rules.CheckBoard(crumbled);
    if (rules.GetPhase() == MQPlayPhase::Waiting) GoalCheck();
}

// Worked out on every tick, not only when the pointer moves: stones fall and are cut under a still
// pointer, and what a click there would do changes with them.
void MQEntityGameScene::UpdateCursor() {
    const VXMouseState& now = VXMouse();
    int32_t x = now.x - kPlayAreaX;
    int32_t y = now.y - kPlayAreaY;
    if (const MQPiece* held = rules.GetHeld()) {
        x += 16 + held->offsetX;
        y += 14 + held->offsetY;
    }
    // Up to a row above the wall still means row 0, so the top stones can be reached from the beam.
    MQBoard::CellAt(x, y, cursor.col, cursor.row);
    // The cursor always sits on the top of a stone.
    if (((cursor.row + cursor.col) & 1) != 0) cursor.row -= 1;
    cursorMark = MarkAtCursor({now.x, now.y});
}

bool MQEntityGameScene::IsOverBoard(const VXPoint& pointer) const {
    const MQPlayArea wall = PlayArea();
    return pointer.x >= wall.left && pointer.x < wall.Right() && pointer.y >= wall.top - kMQCellHeight &&
           pointer.y < wall.Bottom();
}

MQCursorMark MQEntityGameScene::MarkAtCursor(const VXPoint& pointer) const {
    if (!IsOverBoard(pointer)) return MQCursorMark::None;
    const MQBoard& board = rules.GetBoard();
    const MQPiece* held = rules.GetHeld();
    if (board.CanPlaceAt(cursor.col, cursor.row, cursor, held != nullptr ? MQPLACE_DROP : MQPLACE_LIFT))
        return MQCursorMark::Possible;
    if (held != nullptr) return MQCursorMark::Impossible;
    // Red only on a whole stone that may not be lifted (crumbling or fixed): pointing at empty space or at
    // half a stone is no mistake.
    for (uint32_t my = 0; my < cursor.Height(); ++my) {
        for (uint32_t mx = 0; mx < cursor.Width(); ++mx) {
            if (cursor.Entry(my, mx).kind > 0 && board.KindAt(cursor.row + static_cast<int32_t>(my),
                                                              cursor.col + static_cast<int32_t>(mx)) <= 0)
                return MQCursorMark::None;
        }
    }
    return MQCursorMark::Impossible;
}

void MQEntityGameScene::GoalCheck() {
    if (!rules.GoalReached()) {
        if (rules.NoGroupPossible()) {
            GameOver();
            return;
        }
        if (!warned && MQGetOptions().showWarning != 0 && rules.EstimateReachable() < rules.GetTally().goal) {
            warned = true;
            PrepareHighScore(false);
            state = MQGameState::Warning;
        }
        return;
    }
    if (!JewelsInFlight()) {
        LevelEnd();
    } else {
        state = MQGameState::LevelDone;
    }
}

// ---- input ----

bool MQEntityGameScene::IsMenuState(MQGameState which) {
    return which == MQGameState::Menu || which == MQGameState::SetStart || which == MQGameState::MenuDoor ||
           which == MQGameState::Opening || which == MQGameState::Starting;
}

bool MQEntityGameScene::OnMouseDown(const VXPoint& point, int32_t button) {
    if (VXEntity2DScene::OnMouseDown(point, button)) return true;
    if (state == MQGameState::Menu) return MenuMouseDown(point);
    if (state == MQGameState::NextLevel) {
        state = MQGameState::Playing;
        StartLevel(levelIndex + 1);
        return true;
    }
    // Only presses on the board act: a click on a side button must not lift the stone nearest to it.
    if (IsWaitingForPlayer() && IsOverBoard(point)) BoardMouseDown(button);
    return true;
}

void MQEntityGameScene::BoardMouseDown(int32_t button) {
    MQEntityGameSceneType* gameType = GetGameType();
    if (rules.GetHeld() == nullptr) {
        if (rules.Lift(cursor.col, cursor.row, cursor)) {
            gameType->PlaySound(MQGS_PickupStone);
        } else if (cursor.row == kMQBoardRows - 2) {
            // Nothing to lift just above a crumbling floor cell: the hint tells why.
            const MQBoardCell* below = rules.GetBoard().At(kMQBoardRows - 1, cursor.col);
            if (below != nullptr && below->timer != 0.0f) ShowHint(4);
        }
        return;
    }
    if (button == 2) {
        FlipHeld();
        return;
    }
    if (!rules.Drop(cursor.col, cursor.row)) return;
    cursor.ResetToStoneMask();
    // A stone dropped in the air falls on the next tick; only a supported one clicks into place.
    if (rules.GetBoard().IsSupported(cursor.col, cursor.row + 1)) gameType->PlaySound(MQGS_PlaceStone);
}

void MQEntityGameScene::FlipHeld() {
    if (!rules.FlipHeld()) return;
    const MQPiece& held = *rules.GetHeld();
    cursor.CopyMaskFrom(held);
    effects.StartFlip(held.Entry(0, 0).kind, held.Entry(1, 0).kind);
    GetGameType()->PlaySound(MQGS_Flipping);
}

bool MQEntityGameScene::OnKeyDown(int32_t key) {
    if (VXEntity2DScene::OnKeyDown(key)) return true;
    switch (key) {
    case 27:
        OpenOptions();
        return true;
    case 32:
        FlipHeld();
        return true;
    case 'P':
    case 'p':
        if (!IsMenuState(state)) TogglePause();
        return false;
    default:
        return false;
    }
}

bool MQEntityGameScene::OnMouseUp(const VXPoint& point, int32_t button) {
    if (VXEntity2DScene::OnMouseUp(point, button)) return true;
    return MenuMouseUp(point);
}
