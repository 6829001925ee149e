// Behaviour that once went wrong, across the layers, in one table: each case runs a small world of its
// own and describes what it saw in a line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/mq_game.h"
#include "gui/font.h"
#include "gui/text.h"
#include "gui/toggle_button.h"
#include "support/entity_fixture.h"
#include "support/play_scene_fixture.h"

namespace {

using playscene::PlaySceneWorld;

// The difficulty toggle: a clickable box that steps through the four difficulties.
class ToggleStandIn : public playscene::ClickableElement {
public:
    using ClickableElement::ClickableElement;
    bool Click(const VXPoint& point) override {
        if (!IsOver(point)) return false;
        state = (state + 1) % 4;
        return true;
    }
    bool SetInt(int32_t id, int32_t value) override {
        if (id != VXEntity2DGUIToggleButton::kPropertyState) return ClickableElement::SetInt(id, value);
        state = value;
        return true;
    }
    bool GetInt(int32_t id, int32_t* out) override {
        if (id != VXEntity2DGUIToggleButton::kPropertyState) return ClickableElement::GetInt(id, out);
        *out = state;
        return true;
    }
    int32_t state = 0;
};

// A play scene whose named elements are clickable boxes 40 x 20 at the given places, hint boxes "hint<n>"
// of the listed numbers, and every hint on.
struct World : PlaySceneWorld {
    World(const std::vector<std::pair<const char*, VXPoint>>& buttons,
          const std::vector<int32_t>& hintBoxes = {}) {
        MQGetOptions().showHints = 1;
        registry.RegisterPrototype(&messageBoxPrototype, "HintBoxMQ");
        registry.RegisterPrototype(&togglePrototype, "Toggle");
        definitions = {"class Toggle\ntype toggle\n", "class MQMenuDoor\ntype door\n"};
        sceneKeys = "MenuBackgroundEnt MQMenuDoor,door\n";
        for (int32_t n : hintBoxes)
            definitions.push_back("class HintBoxMQ\ntype hint" + std::to_string(n) + "\n");
        for (const auto& [name, at] : buttons) {
            const char* type = std::string(name) == "MediumBtn" ? "Toggle,toggle" : "Clickable,button";
            sceneKeys += std::string(name) + "Ent " + type + "\n" + name + "EntPos " + std::to_string(at.x) +
                         "," + std::to_string(at.y) + "\n";
        }
        Start();
        for (MQGameElement which = MQGE_LeftPillar; which < MQGE_Count;
             which = static_cast<MQGameElement>(which + 1)) {
            if (VXEntity2DGUIElement* element = scene->Element(which)) element->SetSize(40, 20);
        }
    }
    // Ticks until the scene reaches the state; the menu's fades take 500 ms.
    bool TickTo(MQGameState wanted) {
        for (int32_t i = 0; i < 20 && scene->GetState() != wanted; ++i) Tick(100.0f);
        return scene->GetState() == wanted;
    }
    void PressOn(MQGameElement which, bool up = false) {
        VXPoint at;
        scene->Element(which)->GetPos(&at);
        at = {at.x + 5, at.y + 5};
        if (up) {
            scene->OnMouseUp(at, 1);
        } else {
            scene->OnMouseDown(at, 1);
        }
    }
    // From the menu into the first level of these boards, the way a player starts a game.
    bool StartGame(std::vector<MQBoard> boards) {
        scene->SetBoards(std::move(boards));
        if (!TickTo(MQGameState::Menu)) return false;
        PressOn(MQGE_StartModeBtn);
        return TickTo(MQGameState::Playing);
    }
    std::string Dialog() const {
        VXEntityDialogBox* box = TopDialog();
        return box == nullptr ? "no box" : box->GetType()->GetTypeName() + " open";
    }

    VXPrototypeOf<VXEntityTypeOf<ToggleStandIn, VXEntity2DGUIElementType>> togglePrototype;
};

// The whole numbers at the start of text, separated by spaces.
std::vector<int32_t> Numbers(const std::string& text) {
    std::vector<int32_t> numbers;
    int32_t value = 0;
    int32_t used = 0;
    for (const char* at = text.c_str(); std::sscanf(at, " %d%n", &value, &used) == 1; at += used)
        numbers.push_back(value);
    return numbers;
}

// Input "x y [holding]": a press there on a wall whose column 2 holds a 1 over a 5 at the top; "holding"
// lifts that stone first. Says what is held then and the kind at row 0, column 8.
std::string PressOnTheWall(const std::string& input) {
    World world({});
    std::vector<std::string> rows(kMQBoardRows, "");
    for (int32_t row = 0; row < 12; ++row) rows[static_cast<size_t>(row)] = "..3";
    rows[0] = "..1";
    rows[1] = "..5";
    rows[10] = "..3.................2"; // and a stone beside the side bar's buttons
    rows[11] = "..4.................4";
    rows[12] = kFloorRow;
    world.Play({BoardOf(rows)});
    world.Tally().goal = 1000;
    if (input.find("holding") != std::string::npos) {
        world.AimAt(2, 0);
        world.Click();
    }
    const std::vector<int32_t> at = Numbers(input);
    VXMouse().x = at[0];
    VXMouse().y = at[1];
    world.Tick();
    world.Click();
    const MQPiece* held = world.Rules().GetHeld();
    return "held " + std::to_string(held != nullptr ? held->Entry(0, 0).kind : 0) + ", row 0 column 8 " +
           std::to_string(world.Rules().GetBoard().KindAt(0, 8));
}

// Input: the timer of the empty floor cell at column 3. A press just above it lifts nothing.
std::string PressAboveAnEmptyFloorCell(const std::string& input) {
    World world({{"StartModeBtn", {500, 400}}}, {5});
    if (!world.StartGame({QuietBoard()})) return "no game";
    world.Tally().goal = 1000;
    world.Rules().GetBoard().At(kMQBoardRows - 1, 3)->timer = static_cast<float>(Numbers(input)[0]);
    world.AimAt(3, kMQBoardRows - 2);
    world.Click();
    return world.Dialog();
}

// Input: the sets completed before. Says how the set buttons look while the menu fades out, once the door
// has opened for the game, and back in the menu after the game.
std::string SetButtonsThroughAGame(const std::string& input) {
    std::vector<std::pair<const char*, VXPoint>> buttons = {{"StartModeBtn", {500, 400}},
                                                            {"PuzzleBtn", {500, 100}}};
    for (int32_t set = 0; set < 10; ++set)
        buttons.push_back({MQEntityGameSceneType::kElementNames[MQGE_Level1Btn + set], {20 * set, 0}});
    World world(buttons);
    world.scene->SetBoards(std::vector<MQBoard>(100, QuietBoard()));
    for (int32_t set : Numbers(input)) world.scene->GetSetScores().entries[1][static_cast<size_t>(set)] = 1;
    auto look = [&] {
        std::vector<std::string> shown;
        std::string open;
        for (int32_t set = 0; set < 10; ++set) {
            VXEntity2DGUIElement* button =
                world.scene->Element(static_cast<MQGameElement>(MQGE_Level1Btn + set));
            shown.push_back(button->IsVisible() ? "shown " + std::to_string(button->GetAlpha()) : "hidden");
            if (!button->IsDisabled()) open += " " + std::to_string(set);
        }
        std::string all = shown[0];
        for (size_t set = 1; set < shown.size(); ++set) {
            if (shown[set] != shown[0]) all += (set == 1 ? " / " : " ") + shown[set];
        }
        return all + ", open" + (open.empty() ? " -" : open);
    };
    if (!world.TickTo(MQGameState::Menu)) return "no menu";
    world.PressOn(MQGE_StartModeBtn);
    world.Tick(100.0f, 2);
    std::string seen = "fading: " + look();
    if (!world.TickTo(MQGameState::Playing)) return seen + "; no game";
    seen += "; playing: " + look();
    world.scene->ResetToMenu();
    if (!world.TickTo(MQGameState::Menu)) return seen + "; no menu";
    return seen + "; menu: " + look();
}

// Input: the difficulty chosen in Puzzle mode. Action is chosen, then the difficulty toggle is clicked four
// times; says difficulty/toggle state after each.
std::string DifficultyAfterActionAndToggleClicks(const std::string& input) {
    World world({{"PuzzleBtn", {500, 100}}, {"ActionBtn", {500, 200}}, {"MediumBtn", {500, 300}}});
    if (!world.TickTo(MQGameState::Menu)) return "no menu";
    world.scene->SetDifficulty(static_cast<MQDifficulty>(Numbers(input)[0]));
    auto look = [&] {
        int32_t state = -1;
        world.scene->Element(MQGE_MediumBtn)->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &state);
        return std::to_string(static_cast<int32_t>(world.scene->GetDifficulty())) + "/" +
               std::to_string(state);
    };
    world.PressOn(MQGE_ActionBtn);
    std::string seen = "Action " + look() + ", toggle";
    for (int32_t click = 0; click < 4; ++click) {
        world.PressOn(MQGE_MediumBtn, true);
        seen += " " + look();
    }
    return seen;
}

// Input: the hint box defined only after the first ticks of a game, which try to show it on every tick.
// Says whether the log grew meanwhile and what shows on the tick after the box is defined.
std::string HintWhoseBoxComesLater(const std::string& input) {
    support::ScopedLog log;
    World world({{"StartModeBtn", {500, 400}}});
    if (!world.StartGame({QuietBoard()})) return "no game";
    world.Tally().goal = 1000;
    const std::string logged = log.Text();
    world.Tick(10.0f, 5);
    std::string seen = world.Dialog() + ", log " + (log.Text() == logged ? "unchanged" : "written");
    support::DefineFrom(world.registry, "class HintBoxMQ\ntype " + input + "\n");
    world.Tick();
    return seen + "; then " + world.Dialog();
}

// Input: the red byte set on a text. Says the red byte and the line height the text answers; the font
// (cells 10 high, 2 between lines) has its own colour.
std::string TextColourAndLineHeight(const std::string& input) {
    VXPrototypeOf<VXEntity2DGUIFontType> fontPrototype;
    VXPrototypeOf<VXEntity2DGUITextType> textPrototype;
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installed{&registry};
    registry.RegisterPrototype(&fontPrototype, "font");
    registry.RegisterPrototype(&textPrototype, "text");
    support::DefineFrom(registry, "class font\ntype F\ncharwidth 8\ncharheight 10\noffsety 2\n");
    VXEntityBaseType* type = support::DefineFrom(registry, "class text\ntype T\nFontEnt font,F\n");
    if (type == nullptr) return "no text type";
    type->LoadResources(false);
    auto text = support::CreateAs<VXEntity2DGUIText>(registry, "text", "T", "TEXT");
    text->SetInt(VXEntity2DGUIElement::kPropertyRed, Numbers(input)[0]);
    int32_t red = -1, lineHeight = -1;
    text->GetInt(VXEntity2DGUIElement::kPropertyRed, &red);
    text->GetInt(VXEntity2DGUIFont::kPropertyLineHeight, &lineHeight);
    return "red " + std::to_string(red) + ", line height " + std::to_string(lineHeight);
}

// Input: a definition with inline references. Says the names of its sub type and of that one's sub type.
std::string InlineTypeNames(const std::string& input) {
    CountingPrototype sprite({VXClassCode("GUIE")});
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installed{&registry}; // inline definitions go to the global one
    registry.RegisterPrototype(&sprite, "sprite");
    registry.RegisterPrototype(&sprite, "shape");
    auto* outer = static_cast<CountingType*>(support::DefineFrom(registry, input));
    if (outer == nullptr) return "refused";
    auto* middle = static_cast<CountingType*>(registry.FindType(outer->sub.className, outer->sub.typeName));
    if (middle == nullptr) return outer->sub.typeName + " not found";
    return outer->sub.typeName + " > " + middle->sub.className + "," + middle->sub.typeName;
}

// Input: the box keys of a scene definition. Says the message box and input box references.
std::string SceneBoxReferences(const std::string& input) {
    VXPrototypeOf<VXEntity2DSceneType> scenePrototype;
    VXEntityTypeRegistry registry;
    registry.RegisterPrototype(&scenePrototype, "2DScene");
    auto* type =
        dynamic_cast<VXEntity2DSceneType*>(support::DefineFrom(registry, "class 2DScene\ntype s\n" + input));
    if (type == nullptr) return "refused";
    const VXEntityRef& message = type->GetMessageBoxRef();
    const VXEntityRef& box = type->GetInputBoxRef();
    return "[" + message.className + "," + message.typeName + "] [" + box.className + "," + box.typeName +
           "]";
}

// No input: the game starts without any data. Says how the log's lines end.
std::string StartUpLogLineEnds(const std::string&) {
    support::ScopedLog log;
    VXFileSystem nothing;
    VXScopedFileSystem installed{&nothing};
    MQGame game(false);
    VXScopedGlobal<VXGame> gameInstalled{&game};
    game.Init();
    game.Shutdown();
    const std::string text = log.Text();
    const bool doubled = text.find("\n\r\n") != std::string::npos;
    return std::string(text.empty()          ? "empty"
                       : text.back() == '\n' ? "ends in a line end"
                                             : "unended") +
           (doubled ? ", a doubled line end" : "");
}

TEST(MendedBehaviourTest, EachCaseSeesWhatItShould) {
    constexpr int32_t kLeft = MQEntityGameScene::kPlayAreaX, kTop = MQEntityGameScene::kPlayAreaY;
    const auto at = [](int32_t x, int32_t y, const char* more = "") {
        return std::to_string(x) + " " + std::to_string(y) + more;
    };
    const struct {
        const char* what;
        std::string (*run)(const std::string& input);
        std::string input;
        std::string expected;
    } kCases[] = {
        {"a press up to a row above the wall reaches row 0", PressOnTheWall, at(kLeft + 48, kTop - 27),
         "held 1, row 0 column 8 0"},
        {"a press a whole row above the wall reaches nothing", PressOnTheWall, at(kLeft + 48, kTop - 28),
         "held 0, row 0 column 8 0"},
        {"the wall's top pixels drop into row 0", PressOnTheWall, at(kLeft + 144, kTop + 5, " holding"),
         "held 0, row 0 column 8 1"},
        {"a press on the pause button lifts nothing", PressOnTheWall, at(466, 342),
         "held 0, row 0 column 8 0"},
        {"nothing to lift over an empty crumbling floor cell shows hint 5", PressAboveAnEmptyFloorCell, "500",
         "hint5 open"},
        {"nothing to lift over a still empty floor cell shows no hint", PressAboveAnEmptyFloorCell, "0",
         "no box"},
        {"set buttons never fade, are hidden while the door is open and come back locked",
         SetButtonsThroughAGame, "0",
         "fading: shown 255, open 0 1; playing: hidden, open -; menu: shown 255, open 0 1"},
        {"Action keeps Random until the difficulty toggle lands on it", DifficultyAfterActionAndToggleClicks,
         "3", "Action 3/3, toggle 0/0 1/1 2/2 0/0"},
        {"a hint whose box is missing is shown once the box exists", HintWhoseBoxComesLater, "hint1",
         "no box, log unchanged; then hint1 open"},
        {"a text keeps its own colour bytes and asks its font for the rest", TextColourAndLineHeight, "7",
         "red 7, line height 12"},
        {"an anonymous type keeps its number when a nested one of another class has it", InlineTypeNames,
         "class sprite\ntype Mixed\nSubEnt @{\n class sprite\n SubEnt @{ class shape\n value 4 }\n}\n",
         "Anon0 > shape,Anon0"},
        {"an anonymous type whose number a nested one of its class took takes the next", InlineTypeNames,
         "class sprite\ntype Same\nSubEnt @{\n class sprite\n SubEnt @{ class sprite\n value 2 }\n}\n",
         "Anon1 > sprite,Anon0"},
        {"malformed box references are empty", SceneBoxReferences, "MessageBoxEnt mybox\nInputBoxEnt ,\n",
         "[,] [,]"},
        {"a start without data logs lines ending once", StartUpLogLineEnds, "", "ends in a line end"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(c.input), c.expected) << "input: " << c.input;
    }
}

} // namespace
