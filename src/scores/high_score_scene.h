#pragma once
// The high score scene of the engine. On creation it takes the pending score and puts it into the table;
// when it made the table, the first update opens the name-entry box ("scoreinputbox"), and the name typed
// there goes into the new entry and becomes the last high score name. It also shows the two lines that
// congratulate on the game just ended ("Congrats", "Congrats2") and hides "Hourglass". The game's scene
// (MQEntityHighScoresScene) fills the rows and leaves.

#include <cstdint>
#include <string>

#include "gui/named_elements.h"
#include "gui/scene.h"

class VXEntityDialogBox;
class VXEntityHighScoreInputScene;
class VXHighScore;

class VXEntityHighScoreScene;

class VXEntityHighScoreSceneType : public VXEntityTypeOf<VXEntityHighScoreScene, VXEntityNamedSceneType> {
public:
    static constexpr int32_t kRows = 10;

    // Reads "Name1".."Name10", "Score1".."Score10", "Congrats", "Congrats2", "Done", "Arrow", "Hourglass".
    explicit VXEntityHighScoreSceneType(VXEntityDefinition& definition);
};

class VXEntityHighScoreScene : public VXEntity2DScene {
public:
    static constexpr int32_t kNameEntryDialog = 2;
    static constexpr const char* kDefaultName = "HRW"; // the name of an entry confirmed empty

    explicit VXEntityHighScoreScene(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnDialogClose(VXEntityDialogBox* dialog) override;

    // Ends the name entry: an empty name becomes the default, the entry loses its new mark and its name
    // becomes the last high score name. Nothing happens once the entry is named.
    virtual void FinishNameEntry();
    // Opens the name-entry box showing the name; nothing when no box is defined.
    virtual void OpenNameEntry(const std::string& name);

    bool IsInputMode() const { return inputMode; }
    // The new entry's place in the table (0 the best), -1 when the pending score did not make it.
    int32_t GetNewIndex() const { return newIndex; }
    VXHighScore* GetNewEntry() const { return newEntry; }

protected:
    VXEntity2DGUIElement* Element(const std::string& name) const;

    bool inputMode = false;          // the new entry waits for its name
    int32_t newIndex = -1;           // see GetNewIndex
    VXHighScore* newEntry = nullptr; // in the table; not owned
    bool firstFrame = false;         // the name-entry box opens on the first update

private:
    static VXEntityHighScoreInputScene* InputSceneOf(VXEntityDialogBox* dialog);
};
