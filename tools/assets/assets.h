#pragma once
// The content pipeline: writes every generated file of the data set into a staging folder, copies the
// hand-written definitions beside them, and packs the lot into one resource archive. Names are the ones
// the game asks for ("Resources/images/gui/cursor.img", "LoadingScene.ent"), always with '/'.

#include "paint.h"
#include "render/types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace assets {

// The staged files of one run. Every Write* answers false (and records why) when the file cannot be
// written; the first failure is kept.
class DataSet {
public:
    explicit DataSet(std::filesystem::path stagingFolder);

    bool WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    bool WriteText(const std::string& name, const std::string& text);
    bool WriteBitmap(const std::string& name, const VXBitmap& bitmap);
    bool WriteImageList(const std::string& name, const std::vector<VXBitmap>& bitmaps);
    // PCM WAVE: samples are interleaved and already in the file's sample format.
    bool WriteWave(const std::string& name, uint16_t channels, uint32_t rate, uint16_t bits,
                   const std::vector<uint8_t>& samples);
    bool Fail(const std::string& why);

    const std::filesystem::path& Folder() const { return folder; }
    // Staged names, sorted, each once.
    std::vector<std::string> Names() const;
    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }

private:
    std::filesystem::path folder;
    std::vector<std::string> names;
    std::string error;
};

// A TrueType face rasterised on demand; used for the font pictures and for labels painted into art.
class Face {
public:
    Face();
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Load(const std::filesystem::path& file);
    // Coverage of one glyph, with its offset from the pen on the baseline and the pen advance, all at the
    // given pixel height (ascent minus descent).
    struct Glyph {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        float advance = 0.0f;
        std::vector<uint8_t> coverage;
    };
    Glyph Render(int codepoint, float pixelHeight) const;
    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const; // negative, below the baseline
    float Measure(const std::string& text, float pixelHeight) const;
    // Draws text with its baseline at y; x is the left edge, or the centre when centred.
    void DrawText(Canvas& canvas, const std::string& text, float x, float y, float pixelHeight,
                  const Rgba& colour, bool centred = false) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The DejaVu faces kept in the tree (third_party/dejavu): "DejaVuSans.ttf" and its siblings.
std::filesystem::path FontFolder();

// The parts of the data set, each writing its files into the set.
bool WriteFonts(DataSet& set);
bool WriteGuiArt(DataSet& set);
bool WriteSounds(DataSet& set);
// The abacus and the menu door: their pictures and the door's sounds.
bool WritePlayWidgetArt(DataSet& set);
// A menu button's place on the screen (MQGameScene.ent): the menu door is carved around each one.
struct MenuSocket {
    const char* element;
    int x, y, w, h;
};
std::span<const MenuSocket> MenuDoorSockets();
bool WritePlayWidgetSounds(DataSet& set);
// The play field's pictures, palettes, furniture and buttons, and every sound the play scene plays.
bool WritePlayArt(DataSet& set);
bool WritePlaySounds(DataSet& set);
// The congratulations scene's hall and button, and the catch-up box's set sockets.
bool WriteLevelEndArt(DataSet& set);
// The braziers of the congratulations hall and the coal bed their flames burn in.
bool WriteFireArt(DataSet& set);
// The high scores screen and its name-entry box.
bool WriteScoresArt(DataSet& set);
// Copies every "*.ent" below dataFolder, named relative to it.
bool CopyDefinitions(DataSet& set, const std::filesystem::path& dataFolder);
// Compiles the level designs dataFolder/boards/*.txt, in name order, into "Boards/BoardsFree.mq"; fails
// when a design is malformed or unstable or the file would not pass the game's loader.
bool WriteBoardsFile(DataSet& set, const std::filesystem::path& dataFolder);
// The boards file's bytes from the designs, checked as WriteBoardsFile checks them.
bool CompileBoards(const std::filesystem::path& boardsFolder, std::vector<uint8_t>& bytes,
                   std::string& error);

// Contact sheets of every staged picture (".bmp", ".img"), read back through the engine's readers.
bool WritePreview(const DataSet& set, const std::filesystem::path& previewFolder, std::string& error);
// A mock of the play screen, "play_screen.bmp": the furniture, the abacus and a sample board in place.
bool WritePlayScreenMock(const DataSet& set, const std::filesystem::path& previewFolder, std::string& error);

// The whole run: staging folder beside the archive, then the archive itself. False with a reason.
bool BuildDataSet(const std::filesystem::path& dataFolder, const std::filesystem::path& archive,
                  const std::filesystem::path& previewFolder, std::string& error);

} // namespace assets
