#pragma once
// The base of every visible widget and game object placed in a scene: rectangle, visibility, enabled
// state, alpha and colour, plus the behaviours every widget gets for free: timed fades, alpha pulsing
// and hover tooltips. Registered itself as "2DGUIElement", an invisible placeholder element.

#include <cstdint>
#include <memory>
#include <string>

#include "entity/entity.h"
#include "render/types.h"

// The key codes dialogs and scenes answer (keys arrive as their character codes).
inline constexpr int32_t kVXKeyEnter = 13;
inline constexpr int32_t kVXKeyEscape = 27;

class VXEntity2DGUIElement;
class VXEntityDefinition;

// Reads the tooltip keys every widget definition may carry; widget types call this constructor first.
class VXEntity2DGUIElementType : public VXEntityTypeOf<VXEntity2DGUIElement, VXEntityBaseType> {
public:
    explicit VXEntity2DGUIElementType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    const std::string& GetTooltip() const { return tooltip; }
    void SetTooltip(const std::string& text) { tooltip = text; }
    VXPoint GetTooltipOffset() const { return tooltipOffset; }
    bool IsTooltipRelative() const { return tooltipRelative; }
    bool GetDither() const { return dither; }
    VXColour GetStartColour() const { return startColour; }

protected:
    std::string tooltip;           // "tooltip"; empty: no tooltip. Shared by every element of the type
    VXPoint tooltipOffset{12, 24}; // "tooltippos"
    bool tooltipRelative = true;   // "tooltiprelative": offset from the mouse, else absolute
    bool dither = false;           // "dither": widget images load with dithering
    VXColour startColour;          // "colour": each new element's colour; default opaque black
};

class VXEntity2DGUIElement : public VXEntityBase {
public:
    explicit VXEntity2DGUIElement(VXEntityBaseType* type);

    // Property ids of the colour bytes and the tooltip text.
    static constexpr int32_t kPropertyTooltip = 1;
    static constexpr int32_t kPropertyAlpha = 2;
    static constexpr int32_t kPropertyRed = 3;
    static constexpr int32_t kPropertyBlue = 4;
    static constexpr int32_t kPropertyGreen = 5;

    bool SetInt(int32_t id, int32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool GetInt(int32_t id, int32_t* out) override;
    bool GetString(int32_t id, std::string* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;

    virtual void SetPos(const VXPoint& point);
    virtual void GetPos(VXPoint* out);
    virtual void GetRect(VXRect* out);
    virtual void SetSize(int32_t newWidth, int32_t newHeight);
    virtual void SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    virtual void StartPulse(float periodMs);
    virtual bool IsPulsing();
    // The third argument is accepted for the interface and ignored.
    virtual void SetPulseState(float value, float rate, int32_t unused);
    virtual void FadeIn(float durationMs);
    virtual void FadeOut(float durationMs);
    virtual void SetVisible(bool show);
    virtual bool IsVisible();
    virtual void SetDisabled(bool disable);
    virtual bool IsDisabled();
    virtual void SetAlpha(int32_t newAlpha);
    virtual int32_t GetAlpha();
    virtual bool Click(const VXPoint& point);
    virtual bool IsOver(const VXPoint& point);
    virtual void Invalidate();
    // Text widgets answer their font entity (not owned); null here.
    virtual VXEntity2DGUIElement* GetFont();

    VXColour GetColour() const { return colour; }
    void SetColour(VXColour value) { colour = value; }
    float GetFadeRate() const { return fadeRate; }
    float GetPulseRate() const { return pulseRate; }
    float GetPulseValue() const { return pulseValue; }
    float GetHoverTime() const { return hoverTime; }
    // Null only for an element made without a type.
    VXEntity2DGUIElementType* GetElementType() const { return static_cast<VXEntity2DGUIElementType*>(type); }

protected:
    void FadeStep(float elapsedMs);
    void PulseStep(float elapsedMs);
    void HoverStep(float elapsedMs);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool disabled = false;
    bool visible = true;
    int32_t alpha = 255;    // 0..255
    float fadeRate = 0.0f;  // alpha per ms; 0: no fade running
    float hoverTime = 0.0f; // ms the mouse has rested strictly inside
    VXColour colour;        // glyph tint; alpha byte 0 means "do not tint"; default opaque black
    float pulseRate = 0.0f; // alpha per ms; 0: not pulsing
    float pulseValue = 0.0f;
    float pulseMaximum = 255.0f;
    float pulseMinimum = 160.0f;
};

// A click on the element as a player sees it: only a shown, enabled element takes one (a toggle then
// advances its state). False for a null element.
bool VXAcceptsClick(VXEntity2DGUIElement* element, const VXPoint& point);
