/*
 * Loads images, image lists and sounds through the screen and the sound manager, and keeps each in
 * a map keyed by an upper-cased name plus flag suffixes, with a count of holders. Every acquire
 * takes the mutex, then either raises the holder count of the existing entry or reads the file,
 * converts it and inserts a new entry with one holder. Every release lowers the count and, at
 * zero, frees the screen image or sound id and erases the entry. When the screen no longer knows
 * an entry's image, acquire reloads it into the same entry, so pointers already handed out stay
 * valid.
 */
#include "resources/resource_cache.h"

#include "base/globals.h"
#include "base/log.h"
#include "files/file.h"
#include "files/file_system.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "sound/sound_manager.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Only ASCII a to z are raised; every other byte passes unchanged, so "Ship.bmp" and "SHIP.BMP"
// share one key.
std::string UpperKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Each flag adds its suffix in a fixed order, e.g. "ship.bmp" with mirror and flip gives
// "SHIP.BMP_H_V". Flags not tested here leave the key alone, so loads that differ only in them
// share an entry and keep the first load's flags.
std::string ImageKey(const std::string& name, uint32_t flags, bool listKey) {
    std::string key = UpperKey(name);
    if (flags & VXLOAD_MIRROR) key += "_H";
    if (flags & VXLOAD_FLIP) key += "_V";
    if (flags & VXLOAD_HALVE_PALETTE) key += "_HB";
    // Single images share one entry with and without dithering: the first load decides.
    if (listKey && (flags & VXLOAD_DITHER)) key += "_D";
    return key;
}

// Frame tables grow ten entries at a time.
void ReserveFrame(VXImageListEntry& entry) {
    // Reserves only when full, raising capacity to size + 10 (0, 10, 20, ...). All four vectors
    // are reserved together because frames are pushed onto each of them in step.
    if (entry.imageIds.size() < entry.imageIds.capacity()) return;
    const size_t capacity = entry.imageIds.size() + 10;
    entry.imageIds.reserve(capacity);
    entry.widths.reserve(capacity);
    entry.heights.reserve(capacity);
    entry.names.reserve(capacity);
}

// Finds the table slot holding exactly this entry without reading through the pointer, which may
// point at an entry already released and freed.
template <typename Table, typename Entry>
typename Table::iterator FindEntry(Table& table, const Entry* entry) {
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->second.get() == entry) return it;
    }
    return table.end();
}

struct LoadedImage {
    int32_t id = -1;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The file is decoded into a bitmap and then handed to the screen. Width and height are filled in
// only after both steps succeed.
bool LoadImageFile(VXScreen2D& screen, VXFile& file, const std::string& name, uint32_t flags,
                   LoadedImage& loaded) {
    VXBitmap bitmap;
    bitmap.name = name;
    if (!LoadBitmapFile(file, bitmap, flags)) return false;
    if (!screen.LoadImage(bitmap, loaded.id, flags)) return false;
    loaded.width = bitmap.width;
    loaded.height = bitmap.height;
    return true;
}

void FreeFrames(VXScreen2D* screen, VXImageListEntry& entry) {
    // With no screen there is nothing to free the ids from, so they are left alone.
    if (screen == nullptr) return;
    for (int32_t id : entry.imageIds) {
        // Skips the -1 placeholders and any id the screen has already dropped, e.g. after the
        // screen was re-created.
        if (id >= 0 && screen->HasImage(id)) screen->FreeImage(id);
    }
}

// Converts every picture of the list into entry's frames, frame 0 first; false (and no frames) when
// frame 0 does not convert. Later failures stay as id -1, 0 x 0, so frame numbers keep matching the file.
bool LoadFrames(VXFile& file, uint32_t flags, VXImageListEntry& entry) {
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    // An empty list counts as a failure. The frame vectors are cleared only after the file
    // decodes, so a decode failure leaves entry as it was.
    if (!LoadImageList(file, count, bitmaps, flags) || bitmaps.empty()) return false;
    entry.imageIds.clear();
    entry.widths.clear();
    entry.heights.clear();
    entry.names.clear();
    // Must come before the first AddFrame, which passes entry's flags on to the screen.
    entry.flags = flags;
    if (entry.AddFrame(bitmaps[0]) < 0) return false;
    for (size_t i = 1; i < bitmaps.size(); ++i) {
        if (entry.AddFrame(bitmaps[i]) >= 0) continue;
        entry.imageIds.push_back(-1);
        entry.widths.push_back(0);
        entry.heights.push_back(0);
        entry.names.push_back(bitmaps[i].name);
    }
    return true;
}

} // namespace

// self holds a pointer to this cache. Handles keep only weak pointers to it, so once the cache and
// self are destroyed, a handle's lock() fails and its reset releases nothing.
VXResourceCache::VXResourceCache() : self(std::make_shared<VXResourceCache*>(this)) {}

VXResourceCache::~VXResourceCache() = default;

VXImageHandle VXResourceCache::HoldImage(const std::string& fileName, uint32_t flags) {
    // Hold turns a null result into an empty handle.
    return Hold(AcquireImage(fileName, flags));
}

VXImageListHandle VXResourceCache::HoldImageList(const std::string& fileName, uint32_t flags) {
    return Hold(AcquireImageList(fileName, flags));
}

VXSoundHandle VXResourceCache::HoldSound(const std::string& fileName) {
    return Hold(AcquireSound(fileName));
}

int32_t VXImageListEntry::AddFrame(const VXBitmap& bitmap) {
    VXScreen2D* screen = VXGetScreen();
    int32_t id = -1;
    // Nothing is appended when there is no screen or the screen rejects the bitmap. On success the
    // return value is the new index, e.g. 2 for the third frame.
    if (screen == nullptr || !screen->LoadImage(bitmap, id, flags)) return -1;
    ReserveFrame(*this);
    imageIds.push_back(id);
    widths.push_back(bitmap.width);
    heights.push_back(bitmap.height);
    names.push_back(bitmap.name);
    return static_cast<int32_t>(imageIds.size()) - 1;
}

int32_t VXImageListEntry::AddFrameImage(std::unique_ptr<VXImage> image) {
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr || image == nullptr) return -1;
    // Width, height and name are copied first, because the moved-from pointer is null once the
    // image has passed to the screen.
    const uint32_t width = image->width;
    const uint32_t height = image->height;
    std::string name = image->name;
    int32_t id = -1;
    if (!screen->AddImage(std::move(image), id)) return -1;
    ReserveFrame(*this);
    imageIds.push_back(id);
    widths.push_back(width);
    heights.push_back(height);
    names.push_back(std::move(name));
    return static_cast<int32_t>(imageIds.size()) - 1;
}

VXImageEntry* VXResourceCache::AcquireImage(const std::string& fileName, uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex);
    VXScreen2D* screen = VXGetScreen();
    // An empty name returns null without logging.
    if (screen == nullptr || fileName.empty()) return nullptr;
    try {
        const std::string key = ImageKey(fileName, flags, false);
        auto found = images.find(key);
        if (found == images.end()) {
            VXFileHandle file = VXOpenForReading(fileName);
            if (!file) {
                Log("Unable to open image: " + fileName + "\n");
                return nullptr;
            }
            LoadedImage loaded;
            if (!LoadImageFile(*screen, *file, fileName, flags, loaded)) return nullptr;
            auto entry = std::make_unique<VXImageEntry>();
            entry->key = key;
            // The new entry starts with one holder, which stands for this caller.
            entry->holders = 1;
            entry->imageId = loaded.id;
            entry->width = loaded.width;
            entry->height = loaded.height;
            entry->flags = flags;
            VXImageEntry* result = entry.get();
            images.emplace(key, std::move(entry));
            return result;
        }
        VXImageEntry* entry = found->second.get();
        // If reopening or converting fails, the entry keeps its old id and size and is still
        // handed out.
        if (!screen->HasImage(entry->imageId)) {
            // The screen was re-created and lost its images: read the file again.
            VXFileHandle file = VXOpenForReading(fileName);
            LoadedImage loaded;
            if (!file) {
                Log("Unable to Find Image " + fileName);
            } else if (LoadImageFile(*screen, *file, fileName, flags, loaded)) {
                entry->imageId = loaded.id;
                entry->width = loaded.width;
                entry->height = loaded.height;
                entry->flags = flags;
            }
        }
        // Every entry handed out counts as held, so each caller's release stays balanced.
        ++entry->holders;
        return entry;
    } catch (...) {
        Log("An exception occured attempting to load image: " + fileName + "\n");
        return nullptr;
    }
}

VXImageListEntry* VXResourceCache::AcquireImageList(const std::string& fileName, uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex);
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr || fileName.empty()) return nullptr;
    try {
        const std::string key = ImageKey(fileName, flags, true);
        auto found = imageLists.find(key);
        if (found == imageLists.end()) {
            VXFileHandle file = VXOpenForReading(fileName);
            if (!file) {
                Log("Unable to open image list: " + fileName + "\n");
                return nullptr;
            }
            auto entry = std::make_unique<VXImageListEntry>();
            entry->key = key;
            // Nothing is inserted on failure, and the unique_ptr deletes the unfinished entry.
            if (!LoadFrames(*file, flags, *entry)) {
                FreeFrames(screen, *entry);
                return nullptr;
            }
            entry->holders = 1;
            VXImageListEntry* result = entry.get();
            imageLists.emplace(key, std::move(entry));
            return result;
        }
        VXImageListEntry* entry = found->second.get();
        // Only frame 0 is checked. A list with no frames, or whose first frame the screen has
        // lost, is read again.
        if (entry->imageIds.empty() || !screen->HasImage(entry->imageIds[0])) {
            VXFileHandle file = VXOpenForReading(fileName);
            if (!file) {
                Log("Unable to Find Image " + fileName);
            } else {
                // Loads into a separate entry so that a failed reload leaves the existing frames
                // untouched. On success only the vectors and flags are moved over, which keeps the
                // entry's address and holder count.
                VXImageListEntry reloaded;
                reloaded.key = key;
                if (LoadFrames(*file, flags, reloaded)) {
                    FreeFrames(screen, *entry); // whatever of the old frames the screen still has
                    entry->imageIds = std::move(reloaded.imageIds);
                    entry->widths = std::move(reloaded.widths);
                    entry->heights = std::move(reloaded.heights);
                    entry->names = std::move(reloaded.names);
                    entry->flags = flags;
                } else {
                    FreeFrames(screen, reloaded);
                }
            }
        }
        ++entry->holders;
        return entry;
    } catch (...) {
        Log("An exception occured attempting to load image list: " + fileName + "\n");
        return nullptr;
    }
}

void VXResourceCache::Release(VXImageEntry* entry) {
    std::lock_guard<std::mutex> lock(mutex);
    if (entry == nullptr) return;
    auto found = FindEntry(images, entry);
    if (found == images.end()) return;
    // The count is decremented first, so a holder count of 1 reaches 0 and frees the entry. Once
    // the entry is erased, further releases of the same pointer stop at the lookup above.
    if (--entry->holders > 0) return;
    // Without a screen the id is not freed, but the entry is still erased.
    if (VXScreen2D* screen = VXGetScreen()) screen->FreeImage(entry->imageId);
    images.erase(found);
}

void VXResourceCache::Release(VXImageListEntry* entry) {
    std::lock_guard<std::mutex> lock(mutex);
    if (entry == nullptr) return;
    auto found = FindEntry(imageLists, entry);
    if (found == imageLists.end()) return;
    if (--entry->holders > 0) return;
    FreeFrames(VXGetScreen(), *entry);
    imageLists.erase(found);
}

VXSoundEntry* VXResourceCache::AcquireSound(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mutex);
    VXSoundManager* soundManager = VXGetSoundManager();
    if (soundManager == nullptr) return nullptr;
    // Sounds are keyed by the name alone, with no flags, and an empty name is not rejected. The
    // lookup comes before any file is opened, so a cached sound never touches the file system.
    const std::string key = UpperKey(fileName);
    auto found = sounds.find(key);
    if (found != sounds.end()) {
        ++found->second->holders;
        return found->second.get();
    }
    // Opening happens outside the try, so anything it throws reaches the caller.
    VXFileHandle file = VXOpenForReading(fileName);
    if (!file) {
        Log("Unable to open sound: " + fileName + "\n");
        return nullptr;
    }
    VXSoundEntry* result = nullptr;
    try {
        int32_t soundId = -1;
        // A false return from LoadSound gives null without a log line. Only std::exception is
        // caught below.
        if (soundManager->LoadSound(file.get(), &soundId)) {
            auto entry = std::make_unique<VXSoundEntry>();
            entry->key = key;
            entry->holders = 1;
            entry->soundId = soundId;
            result = entry.get();
            sounds.emplace(key, std::move(entry));
        }
    } catch (const std::exception&) {
        Log("Exception occured while opening sound: " + fileName + "\n");
        result = nullptr;
    }
    return result;
}

void VXResourceCache::ReleaseSound(VXSoundEntry* entry) {
    std::lock_guard<std::mutex> lock(mutex);
    if (entry == nullptr) return;
    auto found = FindEntry(sounds, entry);
    if (found == sounds.end()) return;
    // Same counting as the image releases: the sound manager frees the id only when the last
    // holder lets go, and the entry is erased even when there is no sound manager.
    if (--entry->holders > 0) return;
    if (VXSoundManager* soundManager = VXGetSoundManager()) soundManager->FreeSound(entry->soundId);
    sounds.erase(found);
}
