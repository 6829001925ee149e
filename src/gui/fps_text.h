#pragma once
// "FPSText": a text that shows the frame rate while the engine's show-frame-rate switch is on, using its
// default text as the format of the number, and shows nothing otherwise.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/text.h"

// The process-wide show-frame-rate switch; off unless something turns it on.
bool VXIsFrameRateShown();
void VXSetFrameRateShown(bool show);

// Formats value with a printf-style format that may hold one integer conversion (%d, %i, %u, %x, %X, %o
// with flags, width and precision) and "%%". Any other conversion is kept as written, so a format from a
// data file can never read arguments that are not there.
std::string VXFormatInteger(const std::string& format, int32_t value);

class VXEntity2DGUIFPSText;

class VXEntity2DGUIFPSTextType : public VXEntityTypeOf<VXEntity2DGUIFPSText, VXEntity2DGUITextType> {
public:
    explicit VXEntity2DGUIFPSTextType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {}
};

class VXEntity2DGUIFPSText : public VXEntity2DGUIText {
public:
    static constexpr float kSmoothing = 0.0625f; // weight of the newest frame time

    explicit VXEntity2DGUIFPSText(VXEntityBaseType* type) : VXEntity2DGUIText(type) {}

    bool Update(float elapsedMs) override;

    float GetSmoothedFrameTime() const { return smoothedMs; }

private:
    float smoothedMs = 0.0f; // smoothed frame time in ms
};
