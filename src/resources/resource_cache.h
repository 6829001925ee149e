#pragma once
// Turns a file name into a loaded image, image list or sound exactly once, however many types ask for it,
// and counts the holders so the resource is freed when the last one lets go. Keys are the upper-cased
// name plus suffixes for the load flags. Files open through the calling thread's file system.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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

class VXResourceCache {
public:
    VXResourceCache() = default;
    ~VXResourceCache();
    VXResourceCache(const VXResourceCache&) = delete;
    VXResourceCache& operator=(const VXResourceCache&) = delete;

    VXImageEntry* AcquireImage(const std::string& fileName, uint32_t flags);
    VXImageListEntry* AcquireImageList(const std::string& fileName, uint32_t flags);
    VXSoundEntry* AcquireSound(const std::string& fileName);
    void ReleaseImage(VXImageEntry* entry);
    void ReleaseImageList(VXImageListEntry* entry);
    void ReleaseSound(VXSoundEntry* entry);

private:
    std::map<std::string, std::unique_ptr<VXImageEntry>> images;
    std::map<std::string, std::unique_ptr<VXImageListEntry>> imageLists;
    std::map<std::string, std::unique_ptr<VXSoundEntry>> sounds;
    // The loading thread fills the cache while the main thread may use it; one lock per operation.
    std::mutex mutex;
};
