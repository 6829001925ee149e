// The content pipeline end to end: the archive it writes is reproducible, complete, and every file in it
// reads back through the engine's own readers.

#include "assets.h"

#include "entity/definition.h"
#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/loose_file_manager.h"
#include "render/image_formats.h"
#include "sound/wave_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// TESSARINE_SOURCE_DIR is a macro; the data folder is its data subfolder.
fs::path DataFolder() {
    return fs::path(TESSARINE_SOURCE_DIR) / "data";
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PipelineTest : public ::testing::Test {
protected:
    // The archive is built once for the whole suite, in a temporary folder named after the process
    // id. The folder and the error text are held through raw pointers that TearDownTestSuite
    // deletes.
    static void SetUpTestSuite() {
        folder =
            new fs::path(fs::temp_directory_path() / ("tessarine_assets_test_" + std::to_string(::getpid())));
        fs::create_directories(*folder);
        std::string error;
        built = assets::BuildDataSet(DataFolder(), *folder / "first.vxa", {}, error);
        buildError = new std::string(error);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*folder, ec);
        delete folder;
        delete buildError;
    }

    void SetUp() override {
        // Every test stops here, showing the build error, if the one shared build failed.
        ASSERT_TRUE(built) << *buildError;
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");
        // The archive file is read through the fixture's file system, which has a single
        // loose-file manager for real paths.
        archive = std::make_unique<VXArchiveManager>(&fileSystem, (*folder / "first.vxa").string());
        ASSERT_TRUE(archive->IsOpen());
        ASSERT_TRUE(archive->ListEntries(entries));
    }

    // The stored bytes of one name, or null.
    VXFileHandle Open(const std::string& name) {
        return archive->Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
    }

    // A missing file records a test failure and returns an empty definition, so the callers'
    // FindKey asserts fail and do not crash.
    VXEntityDefinition Definition(const std::string& name) {
        VXEntityDefinition definition;
        auto file = Open(name);
        EXPECT_TRUE(file) << name;
        if (file) definition.LoadFromFile(*file);
        return definition;
    }

    static inline fs::path* folder = nullptr;
    static inline bool built = false;
    static inline std::string* buildError = nullptr;
    VXFileSystem fileSystem;
    std::unique_ptr<VXArchiveManager> archive;
    std::vector<VXArchiveEntry> entries;
};

// A second build from the same data must match the first byte for byte. The size floor keeps an
// almost empty archive from passing, and no .partial file may be left behind after success.
TEST_F(PipelineTest, TwoRunsWriteTheSameBytes) {
    std::string error;
    ASSERT_TRUE(assets::BuildDataSet(DataFolder(), *folder / "second.vxa", {}, error)) << error;
    const std::vector<char> first = ReadAll(*folder / "first.vxa");
    const std::vector<char> second = ReadAll(*folder / "second.vxa");
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(fs::exists(*folder / "second.vxa.partial"));
}

// Sorted with a set of the same size means the names strictly increase, with no duplicates.
TEST_F(PipelineTest, NamesAreSortedUniqueAndHoldWhatTheGameAsksFor) {
    std::vector<std::string> names;
    for (const VXArchiveEntry& e : entries) names.push_back(e.name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* required : {"LoadingScene.ent", "Resources/sounds/foresthymn_mono8bit.wav",
                                 "gui/messagebox.ent", "gui/inputbox.ent", "fonts/font_normal.ent"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    }
}

// Each .ent under the data folder is looked up by its path relative to that folder, with forward
// slashes. Its stored bytes must equal the source file. ReadBytes is skipped for an empty file,
// and the count check below stops an empty folder from passing.
TEST_F(PipelineTest, DefinitionsAreCopiedUnchanged) {
    int count = 0;
    for (const auto& item : fs::recursive_directory_iterator(DataFolder())) {
        if (item.path().extension() != ".ent") continue;
        ++count;
        const std::string name = fs::relative(item.path(), DataFolder()).generic_string();
        auto file = Open(name);
        ASSERT_TRUE(file) << name;
        const std::vector<char> source = ReadAll(item.path());
        std::vector<char> stored(file->GetSize());
        if (!stored.empty()) file->ReadBytes(static_cast<uint32_t>(stored.size()), stored.data());
        EXPECT_TRUE(source == stored) << name;
    }
    EXPECT_GT(count, 0);
}

// A .bmp holds one bitmap and a .img a list; both are loaded with the engine's readers.
TEST_F(PipelineTest, EveryPictureDecodes) {
    int pictures = 0;
    for (const VXArchiveEntry& e : entries) {
        const bool bmp = e.name.ends_with(".bmp"), img = e.name.ends_with(".img");
        if (!bmp && !img) continue;
        ++pictures;
        auto file = Open(e.name);
        ASSERT_TRUE(file) << e.name;
        if (bmp) {
            VXBitmap bitmap;
            ASSERT_TRUE(LoadBitmapFile(*file, bitmap, 0)) << e.name;
            EXPECT_GT(bitmap.width * bitmap.height, 0u) << e.name;
        } else {
            uint32_t count = 0;
            std::vector<VXBitmap> bitmaps;
            ASSERT_TRUE(LoadImageList(*file, count, bitmaps, 0)) << e.name;
            for (const VXBitmap& b : bitmaps) EXPECT_NE(b.bitsPerPixel, 0u) << e.name;
        }
    }
    EXPECT_GT(pictures, 20);
}

// Every file a definition names (pictures, alpha maps, sounds) is in the archive, and an alpha map has
// exactly its picture's size, as masked drawing requires.
TEST_F(PipelineTest, EveryNamedResourceIsStoredAndAlphaMapsFitTheirPictures) {
    // Gives the size of a picture, taking the first image of a .img list. It returns false if the
    // file is missing or does not load.
    auto size = [&](const std::string& name, uint32_t& w, uint32_t& h) {
        auto file = Open(name);
        if (!file) return false;
        if (name.ends_with(".img")) {
            uint32_t count = 0;
            std::vector<VXBitmap> list;
            if (!LoadImageList(*file, count, list, 0)) return false;
            w = list[0].width, h = list[0].height;
            return true;
        }
        VXBitmap bitmap;
        if (!LoadBitmapFile(*file, bitmap, 0)) return false;
        w = bitmap.width, h = bitmap.height;
        return true;
    };
    int checked = 0;
    for (const VXArchiveEntry& e : entries) {
        if (!e.name.ends_with(".ent")) continue;
        auto file = Open(e.name);
        ASSERT_TRUE(file);
        std::string text(file->GetSize(), '\0');
        file->ReadBytes(static_cast<uint32_t>(text.size()), text.data());
        std::string image;
        size_t pos = 0;
        // Each text from "Resources/" to the end of its line is taken as a file name. A name
        // without "_alpha." becomes the picture that the alpha maps after it are measured against.
        // For example, a line naming x.bmp followed by one naming x_alpha.bmp compares their
        // sizes. When a definition's last line has no line end, find_first_of gives npos and the
        // search ends.
        while ((pos = text.find("Resources/", pos)) != std::string::npos) {
            const size_t end = text.find_first_of("\r\n", pos);
            const std::string name = text.substr(pos, end - pos);
            pos = end;
            ++checked;
            EXPECT_TRUE(Open(name)) << e.name << " names " << name;
            if (name.find("_alpha.") == std::string::npos) {
                image = name;
                continue;
            }
            uint32_t iw = 0, ih = 0, aw = 0, ah = 0;
            ASSERT_TRUE(size(image, iw, ih)) << image;
            ASSERT_TRUE(size(name, aw, ah)) << name;
            EXPECT_EQ(iw, aw) << name;
            EXPECT_EQ(ih, ah) << name;
        }
    }
    EXPECT_GT(checked, 30);
}

// Reads each font's settings; every key must be present and readable, or that font stops here.
TEST_F(PipelineTest, FontGridsMatchTheirDefinitions) {
    for (const char* name : {"fonts/font_small.ent", "fonts/font_normal.ent", "fonts/font_bold.ent",
                             "fonts/font_title.ent", "fonts/font_score.ent"}) {
        SCOPED_TRACE(name);
        VXEntityDefinition def = Definition(name);
        std::string chars, image;
        int32_t cell[2] = {0, 0}, offsetX = 0, count = 0;
        ASSERT_TRUE(def.FindKey("chars") && def.ReadString(&chars));
        ASSERT_TRUE(def.FindKey("image") && def.ReadString(&image));
        ASSERT_TRUE(def.FindKey("charwidth") && def.ReadInts(&cell[0], 1));
        ASSERT_TRUE(def.FindKey("charheight") && def.ReadInts(&cell[1], 1));
        ASSERT_TRUE(def.FindKey("offsetx") && def.ReadInts(&offsetX, 1));
        ASSERT_TRUE(def.FindKey("numfontelements") && def.ReadInts(&count, 1));
        // Every printable character once, the space included.
        EXPECT_EQ(chars.size(), 95u);
        EXPECT_EQ(std::set<char>(chars.begin(), chars.end()).size(), 95u);
        EXPECT_NE(chars.find(' '), std::string::npos);

        auto file = Open(image);
        ASSERT_TRUE(file);
        VXBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(*file, bitmap, 0));
        // The picture is cut into cells of charwidth by charheight. For example, 160 pixels across
        // with 16-pixel cells gives 10 per row, and 10 rows are then needed to hold 95 characters.
        const uint32_t perRow = bitmap.width / static_cast<uint32_t>(cell[0]);
        EXPECT_EQ(bitmap.width % static_cast<uint32_t>(cell[0]), 0u);
        EXPECT_GE(perRow * (bitmap.height / static_cast<uint32_t>(cell[1])), chars.size());

        // Each stated advance reads back as its character and a width inside the cell; every key is
        // reachable, so no value hides the lines after it.
        const int defaultAdvance = cell[0] + offsetX;
        EXPECT_GT(defaultAdvance, 0);
        // FontWidth keys are numbered from 1 up to numfontelements, and each one must be found.
        for (int i = 1; i <= count; ++i) {
            VXCharAndInt entry;
            ASSERT_TRUE(def.FindKey("FontWidth" + std::to_string(i))) << i;
            ASSERT_TRUE(def.ReadCharAndInt(&entry));
            EXPECT_NE(chars.find(static_cast<char>(entry.character)), std::string::npos) << i;
            EXPECT_GT(entry.value, 0) << static_cast<char>(entry.character);
            EXPECT_LE(entry.value, cell[0]) << static_cast<char>(entry.character);
        }
        EXPECT_GE(count, 90);
    }
}

// Samples are turned into a peak from 0 to 1. 8-bit samples are unsigned around 128, so 255 gives
// 127/128, about 0.992, which fails the 0.99 limit. 16-bit samples are two little-endian bytes
// read as signed.
TEST_F(PipelineTest, SoundsReadBackAndNothingClips) {
    int sounds = 0;
    for (const VXArchiveEntry& e : entries) {
        if (!e.name.ends_with(".wav")) continue;
        ++sounds;
        SCOPED_TRACE(e.name);
        auto file = Open(e.name);
        ASSERT_TRUE(file);
        VXWaveSound sound;
        ASSERT_EQ(VXReadWave(*file, sound), VXWaveResult::Ok);
        double peak = 0.0;
        if (sound.format.bitsPerSample == 8) {
            for (uint8_t s : sound.samples) peak = std::max(peak, std::fabs((s - 128) / 128.0));
        } else {
            for (size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
                const int16_t s = static_cast<int16_t>(sound.samples[i] | (sound.samples[i + 1] << 8));
                peak = std::max(peak, std::fabs(s / 32768.0));
            }
        }
        EXPECT_GT(peak, 0.05);
        EXPECT_LT(peak, 0.99);
        if (e.name == "Resources/sounds/foresthymn_mono8bit.wav") {
            EXPECT_EQ(sound.format.channels, 1);
            EXPECT_EQ(sound.format.bitsPerSample, 8);
            // Length is frames divided by the sample rate and must be between 20 and 40 seconds. A
            // peak at or below -3 dB means at most about 0.708 of full scale.
            const double seconds = static_cast<double>(sound.GetFrameCount()) / sound.format.samplesPerSecond;
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            EXPECT_LE(20.0 * std::log10(peak), -3.0);
        }
    }
    EXPECT_GE(sounds, 4);
}

// The build must fail, name the missing folder in its error and leave no archive behind. A
// .staging folder next to the output is removed afterwards whatever the result.
TEST(PipelineFailure, AMissingDataFolderFailsAndLeavesNoArchive) {
    const fs::path out =
        fs::temp_directory_path() / ("tessarine_assets_fail_" + std::to_string(::getpid()) + ".vxa");
    std::string error;
    EXPECT_FALSE(assets::BuildDataSet(fs::path(TESSARINE_SOURCE_DIR) / "no_such_folder", out, {}, error));
    EXPECT_NE(error.find("no_such_folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out));
    std::error_code ec;
    fs::remove_all(fs::path(out.string() + ".staging"), ec);
}

} // namespace
