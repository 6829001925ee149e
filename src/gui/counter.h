#pragma once
// "Counter": an unsigned number shown with a fixed number of digits (leading zeros included), each drawn
// from an image list whose frames 0-9 are the digit pictures. The type holds the pictures and their
// optional alpha maps, shared by every counter of the type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/definition.h"
#include "gui/element.h"
#include "render/types.h"
#include "resources/resource_cache.h"

class VXEntity2DGUICounter;

class VXEntity2DGUICounterType : public VXEntityTypeOf<VXEntity2DGUICounter, VXEntity2DGUIElementType> {
public:
    // More digits than this would only ever show zeros; the limit keeps a bad definition from asking for
    // a huge digit array.
    static constexpr int32_t kMaxDigits = 32;

    explicit VXEntity2DGUICounterType(VXEntityDefinition& definition);
    ~VXEntity2DGUICounterType() override;

    VXImageListEntry* GetImageList() const { return imageList.get(); }
    // The alpha map of a digit picture, or null when there is none for it.
    const VXBitmap* GetAlphaMap(uint32_t frame) const;
    bool IsTransparent() const { return transparent; }
    int32_t GetDigitCount() const { return digitCount; }
    int32_t GetSpacing() const { return spacing; }
    // Size of the first digit picture; 0 without pictures.
    uint32_t GetDigitWidth() const;
    uint32_t GetDigitHeight() const;

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    std::string imageFile;           // "image": image list of the ten digits
    std::string alphaImageFile;      // "AlphaImage": image list of 8-bit maps, one per digit
    VXImageListHandle imageList;     // while loaded
    std::vector<VXBitmap> alphaMaps; // one per frame of the alpha list; empty: none
    bool transparent = false;        // "transparent"
    int32_t digitCount = 0;          // "numdigits", 0..kMaxDigits
    int32_t spacing = 0;             // "Spacing": extra pixels between digits, may be negative
};

class VXEntity2DGUICounter : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyValue = 2561;
    static constexpr int32_t kPropertyDigitWidth = 769;
    static constexpr int32_t kPropertyDigitHeight = 770;

    explicit VXEntity2DGUICounter(VXEntityBaseType* type);

    bool SetInt(int32_t id, int32_t value) override;
    bool GetInt(int32_t id, int32_t* out) override;
    bool GetUInt(int32_t id, uint32_t* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    void Invalidate() override;

    uint32_t GetValue() const { return value; }
    // The digits as of the last update, units first.
    const std::vector<uint8_t>& GetDigits() const { return digits; }
    VXEntity2DGUICounterType* GetCounterType() const { return static_cast<VXEntity2DGUICounterType*>(type); }

private:
    // One pass over the digits; false when a drawing call failed.
    bool DrawDigits();

    uint32_t value = 0;
    std::vector<uint8_t> digits; // units first, one per shown digit
};
