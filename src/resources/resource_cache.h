#pragma once
// Turns a file name into a loaded image, image list or sound exactly once, however many types ask for it,
// and counts the holders so the resource is freed when the last one lets go. Keys are the upper-cased
// name plus suffixes for the load flags. Files open through the calling thread's file system.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct VXBitmap;
struct VXImage;

struct VXImageEntry {
    std::string key;
    int32_t holders = 0;
    int32_t imageId = -1; // the screen's image id
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t flags = 0;
};

struct VXImageListEntry {
    std::string key;
    int32_t holders = 0;
    std::vector<int32_t> imageIds; // one per frame; -1 for a frame that failed to convert
    std::vector<uint32_t> widths;
    std::vector<uint32_t> heights;
    std::vector<std::string> names; // frame names from the list file
    uint32_t flags = 0;

    int32_t GetFrameCount() const { return static_cast<int32_t>(imageIds.size()); }
    // Register one more frame with the screen; its index, or -1 when the screen refuses.
    int32_t AddFrame(const VXBitmap& bitmap);
    int32_t AddFrameImage(std::unique_ptr<VXImage> image);
};

struct VXSoundEntry {
    std::string key;
    int32_t holders = 0;
    int32_t soundId = -1; // the sound manager's id
};

class VXResourceCache;

// One hold on a cache entry, let go when the handle is reset, assigned over or destroyed. Only the cache
// makes them. A handle outliving its cache lets go of nothing, as the cache freed its entries already.
template <typename Entry> class VXCacheHandle {
public:
    VXCacheHandle() = default;
    ~VXCacheHandle() { reset(); }
    VXCacheHandle(const VXCacheHandle&) = delete;
    VXCacheHandle& operator=(const VXCacheHandle&) = delete;
    VXCacheHandle(VXCacheHandle&& other) noexcept
        : owner(std::move(other.owner)), entry(std::exchange(other.entry, nullptr)) {}
    VXCacheHandle& operator=(VXCacheHandle&& other) noexcept {
        if (this != &other) {
            reset();
            owner = std::move(other.owner);
            entry = std::exchange(other.entry, nullptr);
        }
        return *this;
    }

    void reset();
    Entry* get() const { return entry; }
    Entry* operator->() const { return entry; }
    Entry& operator*() const { return *entry; }
    explicit operator bool() const { return entry != nullptr; }
    friend bool operator==(const VXCacheHandle& handle, std::nullptr_t) { return handle.entry == nullptr; }

private:
    friend class VXResourceCache;
    VXCacheHandle(std::weak_ptr<VXResourceCache*> owner, Entry* entry)
        : owner(std::move(owner)), entry(entry) {}

    std::weak_ptr<VXResourceCache*> owner; // expires with the cache
    Entry* entry = nullptr;                // null: holds nothing
};

using VXImageHandle = VXCacheHandle<VXImageEntry>;
using VXImageListHandle = VXCacheHandle<VXImageListEntry>;
using VXSoundHandle = VXCacheHandle<VXSoundEntry>;

class VXResourceCache {
public:
    VXResourceCache();
    ~VXResourceCache();
    VXResourceCache(const VXResourceCache&) = delete;
    VXResourceCache& operator=(const VXResourceCache&) = delete;

    // An empty handle when the file cannot be loaded.
    VXImageHandle HoldImage(const std::string& fileName, uint32_t flags);
    VXImageListHandle HoldImageList(const std::string& fileName, uint32_t flags);
    VXSoundHandle HoldSound(const std::string& fileName);

private:
    template <typename Entry> friend class VXCacheHandle;

    // The counting underneath the handles: each acquire is paired with one release by its handle.
    VXSoundEntry* AcquireSound(const std::string& fileName);
    void ReleaseSound(VXSoundEntry* entry);
    VXImageEntry* AcquireImage(const std::string& fileName, uint32_t flags);
    VXImageListEntry* AcquireImageList(const std::string& fileName, uint32_t flags);
    void Release(VXImageEntry* entry);
    void Release(VXImageListEntry* entry);
    void Release(VXSoundEntry* entry) { ReleaseSound(entry); }
    template <typename Entry> VXCacheHandle<Entry> Hold(Entry* entry) {
        return entry != nullptr ? VXCacheHandle<Entry>(self, entry) : VXCacheHandle<Entry>();
    }

    std::map<std::string, std::unique_ptr<VXImageEntry>> images;
    std::map<std::string, std::unique_ptr<VXImageListEntry>> imageLists;
    std::map<std::string, std::unique_ptr<VXSoundEntry>> sounds;
    // The loading thread fills the cache while the main thread may use it; one lock per operation.
    std::mutex mutex;
    // Handles watch this to know whether the cache is still there to release into.
    std::shared_ptr<VXResourceCache*> self;
};

template <typename Entry> void VXCacheHandle<Entry>::reset() {
    Entry* held = std::exchange(entry, nullptr);
    if (held != nullptr) {
        if (std::shared_ptr<VXResourceCache*> cache = owner.lock()) (*cache)->Release(held);
    }
    owner.reset();
}
