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

// Upper-cases only the ASCII letters a to z and leaves every other byte alone, so any spelling of
// a name folds to one stored key, e.g. "images/GEM.bmp" becomes "IMAGES/GEM.BMP".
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
    // Both Put overloads store under the upper-cased name, so the keys read back through opens and
    // entry keys are always upper-case.
    void Put(const std::string& name, VXBuffer& written) { MemoryFileManager::Put(Upper(name), written); }
    void Put(const std::string& name, const std::string& contents) {
        MemoryFileManager::Put(Upper(name), contents);
    }
    // Any open mode other than read-only and untranslated fails the test. The throw check compares
    // the name as given, before upper-casing, so only those exact spellings throw; every other
    // name is looked up upper-cased.
    VXFile* OpenFile(const std::string& name, uint32_t mode) override {
        EXPECT_EQ(mode, uint32_t{VXOPEN_READ | VXOPEN_UNTRANSLATED});
        if (name == "throw.bmp" || name == "throw.img") throw std::runtime_error("broken medium");
        return MemoryFileManager::OpenFile(Upper(name), mode);
    }
};

// Fills each byte with 40 + 8 * i, wrapped to a byte, so neighbouring pixels differ; the mirror
// check further down relies on the two pixels of a 2 x 1 picture being unequal.
VXBitmap Pixels24(uint32_t width, uint32_t height) {
    VXBitmap bitmap;
    EXPECT_TRUE(VXAllocateBitmap(bitmap, 24, width, height));
    for (size_t i = 0; i < bitmap.data.size(); ++i) bitmap.data[i] = static_cast<uint8_t>(40 + 8 * i);
    return bitmap;
}

class ResourceCacheTest : public ::testing::Test {
protected:
    // Settings come first, then the memory files. The file system takes ownership of the manager,
    // and files keeps a raw pointer that stays valid only while fileSystem lives. The screen is
    // created before any test holds an image, because loading puts pictures on it.
    void SetUp() override {
        settings = std::make_unique<support::TempSettings>();
        auto manager = std::make_unique<MemoryFiles>();
        files = manager.get();
        fileSystem.AddManager(std::move(manager), "");
        ASSERT_TRUE(screen.Create(&screenSettings, "cache"));

        VXBuffer bmp;
        // The bitmap file is 2 x 1, which the sharing test reads back as the entry's width and
        // height.
        ASSERT_TRUE(VXWriteBitmapFile(bmp, Pixels24(2, 1)));
        files->Put("Images/Gem.bmp", bmp);
        std::vector<VXBitmap> frames;
        frames.push_back(Pixels24(1, 1));
        frames[0].bitsPerPixel = 15; // 15-bit frames from the same bytes
        // Two bytes hold the one 15-bit pixel of a 1 x 1 frame.
        frames[0].data.resize(2);
        // The copy is taken before the names are set, so each frame ends up with its own name.
        frames.push_back(frames[0]);
        frames[0].name = "first";
        frames[1].name = "second";
        VXBuffer list;
        ASSERT_TRUE(VXWriteImageList(list, frames));
        files->Put("Glyphs.img", list);
    }
    // Settings are dropped here, before the members are destroyed in reverse order of declaration,
    // which would otherwise make settings go last.
    void TearDown() override { settings.reset(); }
    std::string LogText() { return settings->LogText(); }
    // Creating the screen again drops every picture it held while the cache's entries remain,
    // which is how the tests lose pictures with the screen.
    void RecreateScreen() { ASSERT_TRUE(screen.Create(&screenSettings, "cache")); }

    std::unique_ptr<support::TempSettings> settings;
    VXFileSystem fileSystem;
    // Installs fileSystem as the global file system for the fixture's lifetime, so the cache reads
    // from the memory files.
    VXScopedFileSystem fileSystemScope{&fileSystem};
    MemoryFiles* files = nullptr;
    VXScreenSettings screenSettings;
    VXMemoryScreen2D screen;
    // The screen is installed as the global 2D screen. The cache is declared after it, so the
    // cache is destroyed first, while this screen is still installed.
    VXScopedGlobal<VXScreen2D> screenScope{&screen};
    VXResourceCache cache;
};

TEST_F(ResourceCacheTest, SpellingsOfOneNameShareAnEntryUntilTheLastRelease) {
    VXImageHandle first = cache.HoldImage("Images/Gem.bmp", 0);
    VXImageHandle second = cache.HoldImage("images/GEM.bmp", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first->holders, 2);
    EXPECT_EQ(first->key, "IMAGES/GEM.BMP");
    EXPECT_EQ(first->width, 2u);
    EXPECT_EQ(first->height, 1u);
    // One open serves both spellings, because the second hold is answered from the existing entry.
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 1);
    EXPECT_EQ(files->OpenCount(), 0u); // closed after loading
    const int32_t id = first->imageId;
    std::string name;
    ASSERT_TRUE(screen.GetImageName(id, name));
    // The screen keeps the name as first spelled, while the entry key is the upper-cased form.
    EXPECT_EQ(name, "Images/Gem.bmp");

    // Resetting drops holders from 2 to 1, so the picture stays on the screen.
    first.reset();
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(screen.HasImage(id));
    {
        // A moved hold is let go once, by the handle it moved to.
        VXImageHandle moved = std::move(second);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(moved->holders, 1);
    }
    // Destroying moved releases the last holder, which removes the picture from the screen.
    EXPECT_FALSE(screen.HasImage(id));
    // Gone: resetting empty handles releases nothing more.
    first.reset();
    second.reset();

    // Once the last holder has gone the entry is gone too, so this hold reads the file a second
    // time and gets a new picture id.
    VXImageHandle again = cache.HoldImage("Images/Gem.bmp", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->holders, 1);
    EXPECT_NE(again->imageId, id);
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 2);

    // Assigning over a handle lets go of what it held.
    VXImageHandle other = cache.HoldImage("Images/Gem.bmp", VXLOAD_MIRROR);
    // The mirrored hold is a separate entry under its own key, and other is its only holder.
    const int32_t otherId = other->imageId;
    other = std::move(again);
    // Overwriting other released the mirrored entry's last hold, so its picture was removed.
    EXPECT_FALSE(screen.HasImage(otherId));
    EXPECT_TRUE(screen.HasImage(other->imageId));
    EXPECT_EQ(other->holders, 1);
}

TEST_F(ResourceCacheTest, HandlesOutlivingTheirCacheLetGoOfNothing) {
    VXImageHandle image;
    int32_t id = -1;
    {
        // A cache that goes out of scope while one of its handles is still held.
        VXResourceCache shortLived;
        image = shortLived.HoldImage("Images/Gem.bmp", 0);
        ASSERT_NE(image, nullptr);
        id = image->imageId;
    }
    // The entry went with its cache, which leaves the screen's pictures alone.
    image.reset();
    // Resetting the handle after its cache is gone must leave the picture on the screen.
    EXPECT_TRUE(screen.HasImage(id));
}

TEST_F(ResourceCacheTest, FlagsSelectEntriesByKeySuffix) {
    struct Case {
        uint32_t flags;
        const char* imageKey;
        const char* listKey;
    };
    // Suffixes are added in a fixed order, _H, _V, _HB, then _D. Images ignore the dither flag, so
    // their key never gets _D; lists do get it.
    const Case cases[] = {
        {0, "IMAGES/GEM.BMP", "GLYPHS.IMG"},
        {VXLOAD_MIRROR, "IMAGES/GEM.BMP_H", "GLYPHS.IMG_H"},
        {VXLOAD_FLIP, "IMAGES/GEM.BMP_V", "GLYPHS.IMG_V"},
        {VXLOAD_HALVE_PALETTE, "IMAGES/GEM.BMP_HB", "GLYPHS.IMG_HB"},
        {VXLOAD_DITHER, "IMAGES/GEM.BMP", "GLYPHS.IMG_D"},
        {VXLOAD_MIRROR | VXLOAD_FLIP | VXLOAD_HALVE_PALETTE | VXLOAD_DITHER, "IMAGES/GEM.BMP_H_V_HB",
         "GLYPHS.IMG_H_V_HB_D"},
    };
    std::vector<VXImageHandle> images;
    std::vector<VXImageListHandle> lists;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        images.push_back(cache.HoldImage("Images/Gem.bmp", c.flags));
        lists.push_back(cache.HoldImageList("Glyphs.img", c.flags));
        ASSERT_NE(images.back(), nullptr);
        ASSERT_NE(lists.back(), nullptr);
        EXPECT_EQ(images.back()->key, c.imageKey);
        EXPECT_EQ(lists.back()->key, c.listKey);
    }
    // Plain and dithered images share the first entry; the lists keep separate ones.
    VXImageHandle plain = cache.HoldImage("Images/Gem.bmp", 0);
    // Three holders: the flags-0 case, the dither case that shares its key, and plain.
    EXPECT_EQ(plain->holders, 3);
    // The shared entry keeps flags 0 from the first hold, even though the dithered hold joined it.
    EXPECT_EQ(plain->flags, 0u);
    // Two: the flags-0 list from the loop, and this temporary handle, which is released at the end
    // of the statement.
    EXPECT_EQ(cache.HoldImageList("Glyphs.img", 0)->holders, 2);

    // The mirrored entry holds a mirrored picture.
    VXImage* straight = nullptr;
    VXImage* mirrored = nullptr;
    ASSERT_TRUE(screen.GetImage(plain->imageId, straight));
    // This mirrored hold joins the _H entry from the loop. Its temporary handle goes after the
    // statement, but images still holds that entry, so the picture remains.
    ASSERT_TRUE(screen.GetImage(cache.HoldImage("images/gem.bmp", VXLOAD_MIRROR)->imageId, mirrored));
    ASSERT_EQ(straight->pixels.size(), 2u);
    EXPECT_NE(straight->pixels[0], straight->pixels[1]);
    // Mirroring a 2 x 1 picture swaps its two pixels.
    EXPECT_EQ(mirrored->pixels[0], straight->pixels[1]);
    EXPECT_EQ(mirrored->pixels[1], straight->pixels[0]);
}

TEST_F(ResourceCacheTest, PicturesLostWithTheScreenAreReadAgain) {
    VXImageHandle imageHandle = cache.HoldImage("Images/Gem.bmp", 0);
    VXImageListHandle listHandle = cache.HoldImageList("Glyphs.img", 0);
    VXImageEntry* image = imageHandle.get();
    VXImageListEntry* list = listHandle.get();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(list, nullptr);
    RecreateScreen();
    // The entries survive the new screen, but their pictures do not.
    ASSERT_FALSE(screen.HasImage(image->imageId));

    // A hold whose picture has gone reloads into the same entry, not a new one, which is why the
    // file opens a second time.
    VXImageHandle imageAgain = cache.HoldImage("IMAGES/gem.bmp", 0);
    VXImageListHandle listAgain = cache.HoldImageList("glyphs.img", 0);
    EXPECT_EQ(imageAgain.get(), image);
    EXPECT_EQ(listAgain.get(), list);
    EXPECT_EQ(files->opens["IMAGES/GEM.BMP"], 2);
    EXPECT_EQ(files->opens["GLYPHS.IMG"], 2);
    // Two holders: the handle from before the screen was lost and this one.
    EXPECT_EQ(image->holders, 2);
    EXPECT_EQ(list->holders, 2);
    EXPECT_TRUE(screen.HasImage(image->imageId));
    ASSERT_EQ(list->GetFrameCount(), 2);
    // Every frame of the list is reloaded, not only the first.
    for (int32_t id : list->imageIds) EXPECT_TRUE(screen.HasImage(id));

    // When the file has gone too, the entry is handed back unchanged and the log says so.
    RecreateScreen();
    // With every file removed, the reload cannot find the file.
    files->Clear();
    const int32_t staleId = image->imageId;
    VXImageHandle imageThird = cache.HoldImage("Images/Gem.bmp", 0);
    EXPECT_EQ(imageThird.get(), image);
    // The entry keeps its stale picture id, and the hold is still counted.
    EXPECT_EQ(image->imageId, staleId);
    EXPECT_EQ(image->holders, 3);
    EXPECT_EQ(cache.HoldImageList("Glyphs.img", 0).get(), list);
    // Neither of these two log lines ends in a newline, unlike the failure lines in the next test.
    EXPECT_EQ(LogText(), "Unable to Find Image Images/Gem.bmpUnable to Find Image Glyphs.img");
}

TEST_F(ResourceCacheTest, FailuresGiveNullWithTheirLogLines) {
    // Eight bytes that neither the bitmap reader nor the image-list reader accepts.
    VXBuffer junk;
    junk.WriteU32(0x12345678);
    junk.WriteU32(0);
    files->Put("junk.bmp", junk);
    files->Put("junk.img", junk);

    EXPECT_EQ(cache.HoldImage("missing.bmp", 0), nullptr);
    EXPECT_EQ(cache.HoldImageList("missing.img", 0), nullptr);
    EXPECT_EQ(cache.HoldImage("junk.bmp", 0), nullptr); // a refused decode is silent
    EXPECT_EQ(cache.HoldImageList("junk.img", 0), nullptr);
    EXPECT_EQ(cache.HoldImage("throw.bmp", 0), nullptr);
    EXPECT_EQ(cache.HoldImageList("throw.img", 0), nullptr);
    // An empty name gives null, and no log line is expected for it.
    EXPECT_EQ(cache.HoldImage("", 0), nullptr);
    // Files opened for failed or throwing loads are all closed again.
    EXPECT_EQ(files->OpenCount(), 0u);
    // Only the missing files and the thrown exceptions are logged; the refused decodes and the
    // empty name add nothing.
    EXPECT_EQ(LogText(), "Unable to open image: missing.bmp\n"
                         "Unable to open image list: missing.img\n"
                         "An exception occured attempting to load image: throw.bmp\n"
                         "An exception occured attempting to load image list: throw.img\n");
    {
        // With no screen installed, even files that load elsewhere give null.
        VXScopedGlobal<VXScreen2D> noScreen(nullptr);
        EXPECT_EQ(cache.HoldImage("Images/Gem.bmp", 0), nullptr);
        EXPECT_EQ(cache.HoldImageList("Glyphs.img", 0), nullptr);
    }
    // A failed load leaves no entry behind: the next attempt reads the file again.
    EXPECT_EQ(cache.HoldImage("junk.bmp", 0), nullptr);
    // Two opens: the earlier junk.bmp attempt and this one.
    EXPECT_EQ(files->opens["JUNK.BMP"], 2);
}

TEST_F(ResourceCacheTest, ListFramesKeepTheirNamesAndFailedFramesStayInPlace) {
    std::vector<VXBitmap> frames(3);
    // The good frames are 8-bit 2 x 2 and 16-bit 3 x 1, which the width and height checks below
    // read back.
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
    // Copies only the bytes written so far, up to Tell(), not the whole buffer.
    std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.Tell());
    bytes[8] = 3; // three pictures
    // The offset in the written list where the second good record begins; the hand-made record is
    // inserted there, so it becomes the middle frame.
    const size_t secondRecord = 16 + 4 + 4 + 4 + 4 + 4 + 8 + 4 + 1024 + 4;
    const uint8_t bad[] = {3, 0, 0, 0, 'b', 'a', 'd', 24, 0, 0, 0, 9, 0, 0,
                           0, 9, 0, 0, 0,   0,   0,   0,  0, 0, 0, 0, 0};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(secondRecord), std::begin(bad), std::end(bad));
    files->Put("LIST.IMG", std::string(bytes.begin(), bytes.end()));

    // A lower-case name finds "LIST.IMG", because lookups are upper-cased.
    VXImageListHandle list = cache.HoldImageList("list.img", 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFrameCount(), 3);
    EXPECT_EQ(list->names, (std::vector<std::string>{"zero", "bad", "two"}));
    // A frame that fails keeps its name and its place, with id -1 and zero width and height, so
    // later frames keep their indexes.
    EXPECT_EQ(list->imageIds[1], -1);
    EXPECT_EQ(list->widths, (std::vector<uint32_t>{2, 0, 3}));
    EXPECT_EQ(list->heights, (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_TRUE(screen.HasImage(list->imageIds[0]));
    EXPECT_TRUE(screen.HasImage(list->imageIds[2]));

    const std::vector<int32_t> ids = list->imageIds;
    // Releasing the list's last hold removes each loaded frame from the screen.
    list.reset();
    EXPECT_FALSE(screen.HasImage(ids[0]));
    EXPECT_FALSE(screen.HasImage(ids[2]));
}

TEST_F(ResourceCacheTest, AddedFramesGrowTheListOrAreRefused) {
    VXImageListHandle list = cache.HoldImageList("Glyphs.img", 0);
    ASSERT_NE(list, nullptr);
    // Each added frame returns its new index. Indexes start at 2, after the two frames of
    // Glyphs.img, so the twelve additions get 2 to 13.
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(list->AddFrame(Pixels24(1, 2)), 2 + i);
    EXPECT_GE(list->imageIds.capacity(), 14u);

    auto image = std::make_unique<VXImage>();
    image->width = 1;
    image->height = 1;
    image->pixels.assign(1, 0x7FFF);
    image->name = "made";
    // The image frame comes right after them, at 14.
    EXPECT_EQ(list->AddFrameImage(std::move(image)), 14);
    EXPECT_EQ(list->names.back(), "made");
    EXPECT_TRUE(screen.HasImage(list->imageIds.back()));
    // Index 5 is one of the added 1 x 2 frames, so its height is 2.
    EXPECT_EQ(list->heights[5], 2u);

    VXBitmap fourBits;
    fourBits.bitsPerPixel = 4;
    // A 4-bit bitmap and a null image are both refused with -1, and neither grows the list, so the
    // count stays at 15.
    EXPECT_EQ(list->AddFrame(fourBits), -1);
    EXPECT_EQ(list->AddFrameImage(nullptr), -1);
    EXPECT_EQ(list->GetFrameCount(), 15);
}

TEST_F(ResourceCacheTest, SoundsAreSharedAndFreedOnceWhenTheLastHolderLetsGo) {
    // The manager is installed as the global sound manager; the expected freed list below is built
    // from the same value 5.
    support::RecordingSoundManager sounds(nullptr, 5);
    VXScopedGlobal<VXSoundManager> soundScope(&sounds);
    VXBuffer wave;
    wave.WriteU32(1);
    files->Put("Sounds/Pickup.wav", wave);

    VXSoundHandle first = cache.HoldSound("Sounds/Pickup.wav");
    ASSERT_NE(first.get(), nullptr);
    // A different spelling of the same path shares the first entry.
    VXSoundHandle second = cache.HoldSound("SOUNDS/pickup.WAV");
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first->holders, 2);
    first.reset();
    // The first release leaves the sound alive, because second still holds it.
    EXPECT_TRUE(sounds.freed.empty());
    second.reset();
    second.reset(); // holds nothing any more
    // The sound is freed exactly once, on the last release.
    EXPECT_EQ(sounds.freed, std::vector<int32_t>{5});

    // A missing sound gives an empty handle and one newline-ended log line.
    EXPECT_FALSE(cache.HoldSound("Sounds/None.wav"));
    EXPECT_EQ(LogText(), "Unable to open sound: Sounds/None.wav\n");
}

} // namespace
