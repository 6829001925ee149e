/*
 * Keeps the process-wide frame-rate switch and turns frame times into the FPS text. Each Update
 * blends the new frame time into a running average and converts it to frames per second. It
 * formats the rate with VXFormatInteger, using the type's default text as the format, or "%d"
 * without a type. While the switch is off the wanted text is empty. The text is replaced only when
 * it changes, and then the base text update runs.
 */
#include "gui/fps_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool frameRateShown = false; // main thread only

} // namespace

bool VXIsFrameRateShown() {
    return frameRateShown;
}

void VXSetFrameRateShown(bool show) {
    frameRateShown = show;
}

// Copies format as it stands, except the first integer conversion. That conversion is cut out as a
// spec of its own and handed to snprintf with value. For example, "FPS %5d" with 60 gives "FPS"
// followed by four spaces and "60".
std::string VXFormatInteger(const std::string& format, int32_t value) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // Flags, width and precision, then the conversion letter.
        size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ #0", format[end]) != nullptr) ++end;
        // Width and precision take at most three digits each. In "%1234d" the fourth digit is not
        // a conversion letter, so the whole spec is copied as plain text.
        size_t digits = 0;
        while (end < format.size() && format[end] >= '0' && format[end] <= '9' && digits < 3) ++end, ++digits;
        if (end < format.size() && format[end] == '.') {
            ++end;
            digits = 0;
            while (end < format.size() && format[end] >= '0' && format[end] <= '9' && digits < 3)
                ++end, ++digits;
        }
        const bool integer = end < format.size() && std::strchr("diuxXo", format[end]) != nullptr;
        // Any later integer conversion, or any other letter after '%', puts out a plain '%'. The
        // characters after it are then copied as text, so value is formatted at most once.
        if (!integer || used) {
            out.push_back('%');
            continue;
        }
        const std::string conversion = format.substr(i, end - i + 1);
        char buffer[64];
        const int written = std::snprintf(buffer, sizeof(buffer), conversion.c_str(), value);
        if (written > 0)
            out.append(buffer, std::min<size_t>(static_cast<size_t>(written), sizeof(buffer) - 1));
        used = true;
        i = end;
    }
    return out;
}

bool VXEntity2DGUIFPSText::Update(float elapsedMs) {
    std::string shown;
    if (VXIsFrameRateShown()) {
        // Exponential average with weight 1/16, run only while shown. From 0, one 16 ms frame
        // gives smoothedMs 1, so the first frame shows 1000 and later frames settle toward 62.
        smoothedMs = smoothedMs * (1.0f - kSmoothing) + elapsedMs * kSmoothing;
        int32_t rate = 0;
        // No frame time yet (or a broken one) shows 0 rather than dividing by zero.
        if (smoothedMs > 0.0f && std::isfinite(smoothedMs)) {
            const float perSecond = 1000.0f / smoothedMs;
            // Clamped before the cast, because converting a float at or above the int32 range is
            // undefined.
            rate = perSecond >= static_cast<float>(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : static_cast<int32_t>(perSecond);
        }
        VXEntity2DGUITextType* textType = GetTextType();
        shown = VXFormatInteger(textType != nullptr ? textType->GetDefaultText() : std::string("%d"), rate);
    }
    // Leaves equal text alone, so an unchanged rate, or the switch staying off, costs no SetText.
    if (shown != GetText()) SetText(shown);
    return VXEntity2DGUIText::Update(elapsedMs);
}
