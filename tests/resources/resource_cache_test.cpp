// The image half of the resource cache over a memory screen and files held in memory.
#include "base/globals.h"
#include "base/log.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "platform/headless/memory_screen.h"
#include "render/image_formats.h"
#include "render/image_writers.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"
#include "support/memory_files.h"
#include "support/recording_sound.h"
#include "support/temp_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Files in memory under case-blind names (kept and counted upper-case); "throw.bmp" and "throw.img"
// throw.
class MemoryFiles : public support::MemoryFileManager {
public:
    void Put(const std::string& name, VXBuffer& written) { MemoryFileManager::Put(Upper(name), written); }
    void Put(const std::string& name, const std::string& contents) {
        MemoryFileManager::Put(Upper(name), contents);
    }
    VXFile* OpenFile(const std::string& name, uint32_t mode) override {
        EXPECT_EQ(mode, uint32_t{VXOPEN_READ | VXOPEN_UNTRANSLATED});
        if (name == "throw.bmp" || name == "throw.img") throw std::runtime_error("broken medium");
        return MemoryFileManager::OpenFile(Upper(name), mode);
    }
};

VXBitmap Pixels24(uint32_t width, uint32_t height) {
    VXBitmap bitmap;
    EXPECT_TRUE(VXAllocateBitmap(bitmap, 24, width, height));
    for (size_t i = 0; i < bitmap.data.size(); ++i) bitmap.data[i] = static_cast<uint8_t>(40 + 8 * i);
    return bitmap;
}

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<support::TempSettings>();
        auto manager = std::make_unique<MemoryFiles>();
        files = manager.get();
        fileSystem.AddManager(std::move(manager), "");
        ASSERT_TRUE(screen.Create(&screenSettings, "cache"));

        VXBuffer bmp;
        ASSERT_TRUE(VXWriteBitmapFile(bmp, Pixels24(2, 1)));
        files->Put("Images/Gem.bmp", bmp);
        std::vector<VXBitmap> frames;
        frames.push_back(Pixels24(1, 1));
        frames[0].bitsPerPixel = 15; // 15-bit frames from the same bytes
        frames[0].data.resize(2);
        frames.push_back(frames[0]);
        frames[0].name = "first";
        frames[1].name = "second";
        VXBuffer list;
        ASSERT_TRUE(VXWriteImageList(list, frames));
        files->Put("Glyphs.img", list);
    }
    void TearDown() override { settings.reset(); }
    std::string LogText() { return settings->LogText(); }
    void RecreateScreen() { ASSERT_TRUE(screen.Create(&screenSettings, "cache")); }

    std::unique_ptr<support::TempSettings> settings;
    VXFileSystem fileSystem;
    VXScopedFileSystem fileSystemScope{&fileSystem};
    MemoryFiles* files = nullptr;
    VXScreenSettings screenSettings;
    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> screenScope{&screen};
    VXResourceCache cache;
};

TEST_F(ResourceCacheTest, SpellingsOfOneNameShareAnEntryUntilTheLastRelease) {
    VXImageEntry* first = cache.AcquireImage("Images/Gem.bmp", 0);
    VXImageEntry* second = cache.AcquireImage("images/GEM.bmp", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->holders, 2);
    EXPECT_EQ(first->key, "IMAGES/GEM.BMP");
    EXPECT_EQ(first->width, 2u);
    EXPECT_EQ(first->height, 1u);
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 1);
    EXPECT_EQ(files->OpenCount(), 0u); // closed after loading
    const int32_t id = first->imageId;
    std::string name;
    ASSERT_TRUE(screen.GetImageName(id, name));
    EXPECT_EQ(name, "Images/Gem.bmp");

    cache.ReleaseImage(first);
    EXPECT_TRUE(screen.HasImage(id));
    cache.ReleaseImage(first);
    EXPECT_FALSE(screen.HasImage(id));
    // Released twice and gone: further releases of the stale pointer and of null are ignored.
    cache.ReleaseImage(first);
    cache.ReleaseImage(nullptr);
    VXImageEntry stranger;
    stranger.key = "IMAGES/GEM.BMP";
    cache.ReleaseImage(&stranger);

    VXImageEntry* again = cache.AcquireImage("Images/Gem.bmp", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->holders, 1);
    EXPECT_NE(again->imageId, id);
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 2);
}

TEST_F(ResourceCacheTest, FlagsSelectEntriesByKeySuffix) {
    struct Case {
        uint32_t flags;
        const char* imageKey;
        const char* listKey;
    };
    const Case cases[] = {
        {0, "IMAGES/GEM.BMP", "GLYPHS.IMG"},
        {VXLOAD_MIRROR, "IMAGES/GEM.BMP_H", "GLYPHS.IMG_H"},
        {VXLOAD_FLIP, "IMAGES/GEM.BMP_V", "GLYPHS.IMG_V"},
        {VXLOAD_HALVE_PALETTE, "IMAGES/GEM.BMP_HB", "GLYPHS.IMG_HB"},
        {VXLOAD_DITHER, "IMAGES/GEM.BMP", "GLYPHS.IMG_D"},
        {VXLOAD_MIRROR | VXLOAD_FLIP | VXLOAD_HALVE_PALETTE | VXLOAD_DITHER, "IMAGES/GEM.BMP_H_V_HB",
         "GLYPHS.IMG_H_V_HB_D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        VXImageEntry* image = cache.AcquireImage("Images/Gem.bmp", c.flags);
        VXImageListEntry* list = cache.AcquireImageList("Glyphs.img", c.flags);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(image->key, c.imageKey);
        EXPECT_EQ(list->key, c.listKey);
    }
    // Plain and dithered images share the first entry; the lists keep separate ones.
    VXImageEntry* plain = cache.AcquireImage("Images/Gem.bmp", 0);
    EXPECT_EQ(plain->holders, 3);
    EXPECT_EQ(plain->flags, 0u);
    EXPECT_EQ(cache.AcquireImageList("Glyphs.img", 0)->holders, 2);

    // The mirrored entry holds a mirrored picture.
    VXImage* straight = nullptr;
    VXImage* mirrored = nullptr;
    ASSERT_TRUE(screen.GetImage(plain->imageId, straight));
    ASSERT_TRUE(screen.GetImage(cache.AcquireImage("images/gem.bmp", VXLOAD_MIRROR)->imageId, mirrored));
    ASSERT_EQ(straight->pixels.size(), 2u);
    EXPECT_NE(straight->pixels[0], straight->pixels[1]);
    EXPECT_EQ(mirrored->pixels[0], straight->pixels[1]);
    EXPECT_EQ(mirrored->pixels[1], straight->pixels[0]);
}

TEST_F(ResourceCacheTest, PicturesLostWithTheScreenAreReadAgain) {
    VXImageEntry* image = cache.AcquireImage("Images/Gem.bmp", 0);
    VXImageListEntry* list = cache.AcquireImageList("Glyphs.img", 0);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(list, nullptr);
    RecreateScreen();
    ASSERT_FALSE(screen.HasImage(image->imageId));

    EXPECT_EQ(cache.AcquireImage("IMAGES/gem.bmp", 0), image);
    EXPECT_EQ(cache.AcquireImageList("glyphs.img", 0), list);
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 2);
    EXPECT_EQ(files->opens["GLYPHS.IMG"], 2);
    EXPECT_EQ(image->holders, 2);
    EXPECT_EQ(list->holders, 2);
    EXPECT_TRUE(screen.HasImage(image->imageId));
    ASSERT_EQ(list->GetFrameCount(), 2);
    for (int32_t id : list->imageIds) EXPECT_TRUE(screen.HasImage(id));

    // When the file has gone too, the entry is handed back unchanged and the log says so.
    RecreateScreen();
    files->Clear();
    const int32_t staleId = image->imageId;
    EXPECT_EQ(cache.AcquireImage("Images/Gem.bmp", 0), image);
    EXPECT_EQ(image->imageId, staleId);
    EXPECT_EQ(image->holders, 3);
    EXPECT_EQ(cache.AcquireImageList("Glyphs.img", 0), list);
    EXPECT_EQ(LogText(), "Unable to Find Image Images/Gem.bmpUnable to Find Image Glyphs.img");
}

TEST_F(ResourceCacheTest, FailuresGiveNullWithTheirLogLines) {
    VXBuffer junk;
    junk.WriteU32(0x12345678);
    junk.WriteU32(0);
    files->Put("junk.bmp", junk);
    files->Put("junk.img", junk);

    EXPECT_EQ(cache.AcquireImage("missing.bmp", 0), nullptr);
    EXPECT_EQ(cache.AcquireImageList("missing.img", 0), nullptr);
    EXPECT_EQ(cache.AcquireImage("junk.bmp", 0), nullptr); // a refused decode is silent
    EXPECT_EQ(cache.AcquireImageList("junk.img", 0), nullptr);
    EXPECT_EQ(cache.AcquireImage("throw.bmp", 0), nullptr);
    EXPECT_EQ(cache.AcquireImageList("throw.img", 0), nullptr);
    EXPECT_EQ(cache.AcquireImage("", 0), nullptr);
    EXPECT_EQ(files->OpenCount(), 0u);
    EXPECT_EQ(LogText(), "Unable to open image: missing.bmp\n"
                         "Unable to open image list: missing.img\n"
                         "An exception occured attempting to load image: throw.bmp\n"
                         "An exception occured attempting to load image list: throw.img\n");
    {
        VXScopedGlobal<VXScreen2D> noScreen(nullptr);
        EXPECT_EQ(cache.AcquireImage("Images/Gem.bmp", 0), nullptr);
        EXPECT_EQ(cache.AcquireImageList("Glyphs.img", 0), nullptr);
    }
    // A failed load leaves no entry behind: the next attempt reads the file again.
    EXPECT_EQ(cache.AcquireImage("junk.bmp", 0), nullptr);
    EXPECT_EQ(files->opens["JUNK.BMP"], 2);
}

TEST_F(ResourceCacheTest, ListFramesKeepTheirNamesAndFailedFramesStayInPlace) {
    std::vector<VXBitmap> frames(3);
    ASSERT_TRUE(VXAllocateBitmap(frames[0], 8, 2, 2));
    frames[0].name = "zero";
    frames[1].bitsPerPixel = 0; // written below as an unsupported depth
    frames[1].name = "bad";
    ASSERT_TRUE(VXAllocateBitmap(frames[2], 16, 3, 1));
    frames[2].name = "two";
    // The writer refuses unsupported depths, so the middle record is made by hand.
    std::vector<VXBitmap> good = {frames[0], frames[2]};
    VXBuffer written;
    ASSERT_TRUE(VXWriteImageList(written, good));
    std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.Tell());
    bytes[8] = 3; // three pictures
    const size_t secondRecord = 16 + 4 + 4 + 4 + 4 + 4 + 8 + 4 + 1024 + 4;
    const uint8_t bad[] = {3, 0, 0, 0, 'b', 'a', 'd', 24, 0, 0, 0, 9, 0, 0,
                           0, 9, 0, 0, 0,   0,   0,   0,  0, 0, 0, 0, 0};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(secondRecord), std::begin(bad), std::end(bad));
    files->Put("LIST.IMG", std::string(bytes.begin(), bytes.end()));

    VXImageListEntry* list = cache.AcquireImageList("list.img", 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFrameCount(), 3);
    EXPECT_EQ(list->names, (std::vector<std::string>{"zero", "bad", "two"}));
    EXPECT_EQ(list->imageIds[1], -1);
    EXPECT_EQ(list->widths, (std::vector<uint32_t>{2, 0, 3}));
    EXPECT_EQ(list->heights, (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_TRUE(screen.HasImage(list->imageIds[0]));
    EXPECT_TRUE(screen.HasImage(list->imageIds[2]));

    const std::vector<int32_t> ids = list->imageIds;
    cache.ReleaseImageList(list);
    EXPECT_FALSE(screen.HasImage(ids[0]));
    EXPECT_FALSE(screen.HasImage(ids[2]));
    cache.ReleaseImageList(list);
    cache.ReleaseImageList(nullptr);
}

TEST_F(ResourceCacheTest, AddedFramesGrowTheListOrAreRefused) {
    VXImageListEntry* list = cache.AcquireImageList("Glyphs.img", 0);
    ASSERT_NE(list, nullptr);
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(list->AddFrame(Pixels24(1, 2)), 2 + i);
    EXPECT_GE(list->imageIds.capacity(), 14u);

    auto image = std::make_unique<VXImage>();
    image->width = 1;
    image->height = 1;
    image->pixels.assign(1, 0x7FFF);
    image->name = "made";
    EXPECT_EQ(list->AddFrameImage(std::move(image)), 14);
    EXPECT_EQ(list->names.back(), "made");
    EXPECT_TRUE(screen.HasImage(list->imageIds.back()));
    EXPECT_EQ(list->heights[5], 2u);

    VXBitmap fourBits;
    fourBits.bitsPerPixel = 4;
    EXPECT_EQ(list->AddFrame(fourBits), -1);
    EXPECT_EQ(list->AddFrameImage(nullptr), -1);
    EXPECT_EQ(list->GetFrameCount(), 15);
}

TEST_F(ResourceCacheTest, SoundsAreSharedAndFreedOnceEvenWhenReleasedTooOften) {
    support::RecordingSoundManager sounds(nullptr, 5);
    VXScopedGlobal<VXSoundManager> soundScope(&sounds);
    VXBuffer wave;
    wave.WriteU32(1);
    files->Put("Sounds/Pickup.wav", wave);

    VXSoundEntry* first = cache.AcquireSound("Sounds/Pickup.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.AcquireSound("SOUNDS/pickup.WAV"), first);
    EXPECT_EQ(first->holders, 2);
    cache.ReleaseSound(first);
    EXPECT_TRUE(sounds.freed.empty());
    cache.ReleaseSound(first);
    cache.ReleaseSound(first); // already removed and freed
    cache.ReleaseSound(nullptr);
    EXPECT_EQ(sounds.freed, std::vector<int32_t>{5});

    EXPECT_EQ(cache.AcquireSound("Sounds/None.wav"), nullptr);
    EXPECT_EQ(LogText(), "Unable to open sound: Sounds/None.wav\n");
}

} // namespace
