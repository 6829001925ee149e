#include "platform/sdl/sdl_screen.h"

#include "base/log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kIconSize = 32;

// The game's icon: a bevelled ruby triangle, painted here so the window has an icon without any file.
SDL_Surface* PaintIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return nullptr;
    auto* pixels = static_cast<uint32_t*>(icon->pixels);
    const int stride = icon->pitch / 4;
    const auto shade = [](uint32_t r, uint32_t g, uint32_t b, int light) {
        const auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
        return 0xFF000000u | (clamp(int(r) + light) << 16) | (clamp(int(g) + light) << 8) |
               clamp(int(b) + light);
    };
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            uint32_t colour = 0; // transparent
            // Up-pointing triangle: apex at (16, 2), base on row 29.
            const int half = (y - 2) / 2 + 1;
            const int dx = x - 16;
            const bool inUp = y >= 2 && y <= 29 && dx >= -half && dx < half;
            if (inUp) {
                const bool edgeLeft = dx <= -half + 1;
                const bool edgeRight = dx >= half - 2;
                const bool edgeBottom = y >= 28;
                int light = 20 - y * 2;
                if (edgeLeft) light = 70;
                if (edgeRight || edgeBottom) light = -70;
                colour = shade(200, 30, 50, light);
            }
            pixels[y * stride + x] = colour;
        }
    }
    return icon;
}

// Milliseconds since the process started (Linux's start time in /proc, on the boot clock); -1 elsewhere.
long long MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The fields after the name in parentheses, which may hold spaces; the start time is field 22.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n) {}
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (field.empty() || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const long long startMs = std::strtoll(field.c_str(), nullptr, 10) * 1000 / ticks;
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - startMs;
}

// The time to the first picture is what a player waits through; the wall clock lets a script compare it
// with its own start.
void LogFirstPicture() {
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    Log("First picture on screen at %lld ms wall clock, %lld ms after the process started",
        static_cast<long long>(wallMs), MillisecondsSinceProcessStart());
}

} // namespace

VXSDLScreen2D::VXSDLScreen2D(VXGame* game) : VXScreen2D(game) {}

VXSDLScreen2D::~VXSDLScreen2D() {
    VXScreen2D::Destroy();
    ReleaseWindow();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void VXSDLScreen2D::ReleaseWindow() {
    if (frame != nullptr) SDL_FreeSurface(frame);
    if (source != nullptr) SDL_FreeSurface(source);
    if (window != nullptr) SDL_DestroyWindow(window);
    frame = nullptr;
    source = nullptr;
    window = nullptr;
}

void VXSDLScreen2D::SetWindowSizeOverride(int32_t widthPoints, int32_t heightPoints) {
    overrideWidth = widthPoints > 0 && heightPoints > 0 ? widthPoints : 0;
    overrideHeight = widthPoints > 0 && heightPoints > 0 ? heightPoints : 0;
}

uint32_t VXSDLScreen2D::GetWindowId() const {
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

bool VXSDLScreen2D::Create(VXScreenSettings* settings, const std::string& newTitle) {
    if (lockCount > 0 || settings == nullptr) return false;
    Trace("CreateSDLScreen2D - Entered Function");
    if (created || window != nullptr) Destroy();

    if (!videoStarted) {
        // The game minimises and restores itself; SDL must not do it behind its back on focus loss.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The window surface goes straight to the window system; through a texture SDL would load GL for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log("CreateSDLScreen2D - Failed Creating Window: %s", SDL_GetError());
            return false;
        }
        videoStarted = true;
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.format != SDL_PIXELFORMAT_UNKNOWN &&
        SDL_BITSPERPIXEL(desktop.format) < 15) {
        settings->fullScreen = true; // a window on a palette desktop would show wrong colours
    }

    const bool full = settings->fullScreen;
    int windowWidth = settings->width;
    int windowHeight = settings->height;
    if (!full && overrideWidth > 0) {
        windowWidth = overrideWidth;
        windowHeight = overrideHeight;
    }
    SDL_Rect bounds;
    if (full && SDL_GetDisplayBounds(0, &bounds) == 0) {
        // Asked for at the desktop's size, so the window covers the display even where no window
        // manager applies the full-screen state.
        windowWidth = bounds.w;
        windowHeight = bounds.h;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(newTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                              windowHeight, flags);
    if (window == nullptr) {
        Log("CreateSDLScreen2D - Failed Creating Window: %s", SDL_GetError());
        return false;
    }
    Trace("CreateSDLScreen2D - Window Created");
    SDL_SetWindowMinimumSize(window, 160, 120);
    if (SDL_Surface* icon = PaintIcon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    // The game ticks 100 times a second, a display shows about 60 pictures: drawing the window more often
    // than the display refreshes costs a whole window's redraw for pictures nobody sees.
    SDL_DisplayMode mode;
    const int refresh =
        SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    presentIntervalMs = static_cast<uint32_t>(1000 / refresh) - 1;
    if (!CreateSurface(settings->width, settings->height, settings->pixelFormat.bitsPerPixel)) {
        Log("CreateSDLScreen2D - Unsupported Screen Format %dx%d, %u bits", settings->width, settings->height,
            settings->pixelFormat.bitsPerPixel);
        ReleaseWindow();
        return false;
    }
    source = SDL_CreateRGBSurfaceWithFormatFrom(surface.data(), width, height, 16,
                                                static_cast<int>(GetSurfacePitch()), SDL_PIXELFORMAT_RGB555);
    if (source == nullptr) {
        Log("CreateSDLScreen2D - Failed Creating Surface: %s", SDL_GetError());
        ReleaseSurface();
        ReleaseWindow();
        return false;
    }
    Trace("CreateSDLScreen2D - Created Surface");
    SDL_ShowWindow(window);
    Trace("CreateSDLScreen2D - Showed Window");

    fullScreen = full;
    settings->pixelFormat = pixelFormat;
    title = newTitle;
    created = true;
    Clear();
    Trace("CreateSDLScreen2D - Exiting Function");
    return true;
}

int32_t VXSDLScreen2D::Destroy() {
    VXScreen2D::Destroy();
    ReleaseWindow();
    return 1;
}

VXWindowMapping VXSDLScreen2D::GetMapping() const {
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    if (window != nullptr) {
        SDL_GetWindowSizeInPixels(window, &drawableWidth, &drawableHeight);
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    }
    return VXComputeWindowMapping(drawableWidth, drawableHeight, windowWidth, windowHeight,
                                  fullScreen ? VXWindowMode::FullScreen : VXWindowMode::Windowed,
                                  width > 0 ? width : 640, height > 0 ? height : 480);
}

VXPoint VXSDLScreen2D::WindowToScreen(const VXPoint& windowPoint) const {
    return VXWindowToScreen(GetMapping(), windowPoint);
}

void VXSDLScreen2D::FindChangedAreas() {
    presentedAreas.clear();
    if (forceRender) {
        std::memcpy(shown.data(), surface.data(), shown.size() * sizeof(uint16_t));
        presentedAreas.push_back(VXRect{0, width, 0, height});
        return;
    }
    for (int32_t i = 0; i < dirtyRegion.count; ++i) {
        const VXRect& dirty = dirtyRegion.rects[i];
        const int32_t left = std::max(dirty.left, 0);
        const int32_t right = std::min(dirty.right, width);
        const int32_t bottom = std::min(dirty.bottom, height);
        if (right <= left) continue;
        const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
        // The scene marks the cursor's box on every tick and redraws it unchanged, so most dirty rows
        // are the same as shown; only the runs that differ go to the window.
        int32_t runTop = -1;
        for (int32_t y = std::max(dirty.top, 0); y <= bottom; ++y) {
            bool differs = false;
            if (y < bottom) {
                const size_t at =
                    static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(left);
                differs = std::memcmp(shown.data() + at, surface.data() + at, rowBytes) != 0;
                if (differs) std::memcpy(shown.data() + at, surface.data() + at, rowBytes);
            }
            if (differs && runTop < 0) runTop = y;
            if (!differs && runTop >= 0) {
                presentedAreas.push_back(VXRect{left, right, runTop, y});
                runTop = -1;
            }
        }
    }
}

SDL_Surface* VXSDLScreen2D::FrameFor(SDL_Surface* target) {
    if (frame != nullptr && frame->format->format == target->format->format) return frame;
    if (frame != nullptr) SDL_FreeSurface(frame);
    frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, target->format->BitsPerPixel,
                                           target->format->format);
    // Made from scratch, it holds none of the picture yet.
    if (frame != nullptr && SDL_BlitSurface(source, nullptr, frame, nullptr) != 0) {
        SDL_FreeSurface(frame);
        frame = nullptr;
    }
    return frame;
}

bool VXSDLScreen2D::DrawAreas(const VXWindowMapping& mapping, SDL_Surface* target,
                              std::vector<SDL_Rect>& updated) {
    const VXRect& d = mapping.destination;
    if (d.IsEmpty()) return true;
    if (d.Width() == width && d.Height() == height) {
        for (const VXRect& area : presentedAreas) {
            SDL_Rect from{area.left, area.top, area.Width(), area.Height()};
            SDL_Rect to{d.left + area.left, d.top + area.top, 0, 0};
            if (SDL_BlitSurface(source, &from, target, &to) != 0) return false;
            updated.push_back(to);
        }
        return true;
    }
    // Scaled, the areas go through the frame in the window's format, where the stretching works.
    SDL_Surface* picture = FrameFor(target);
    if (picture == nullptr) return false;
    const bool sharp = d.Width() % width == 0 && d.Height() % height == 0;
    for (const VXRect& area : presentedAreas) {
        SDL_Rect from{area.left, area.top, area.Width(), area.Height()};
        SDL_Rect converted = from;
        if (SDL_BlitSurface(source, &from, picture, &converted) != 0) return false;
        if (!sharp) continue;
        // Whole multiples stay sharp, and each area covers whole window pixels of its own.
        const int32_t scaleX = d.Width() / width;
        const int32_t scaleY = d.Height() / height;
        SDL_Rect to{d.left + area.left * scaleX, d.top + area.top * scaleY, area.Width() * scaleX,
                    area.Height() * scaleY};
        if (SDL_SoftStretch(picture, &from, target, &to) != 0) return false;
        updated.push_back(to);
    }
    if (sharp) return true;
    // Other sizes are smoothed rather than drawn with uneven pixels; a smoothed pixel mixes its
    // neighbours, so the whole picture is stretched again (on 32-bit windows; others stay sharp).
    SDL_Rect to{d.left, d.top, d.Width(), d.Height()};
    const int result = picture->format->BytesPerPixel == 4
                           ? SDL_SoftStretchLinear(picture, nullptr, target, &to)
                           : SDL_SoftStretch(picture, nullptr, target, &to);
    if (result != 0) return false;
    updated.push_back(to);
    return true;
}

bool VXSDLScreen2D::Present() {
    if (lockCount > 0 || !created || window == nullptr || source == nullptr || surface.empty()) return false;
    const bool withheld = pictureWithheld;
    pictureWithheld = false;
    if (dirtyRegion.count == 0 && !forceRender) return true; // nothing changed: the window keeps its picture
    // Too soon after the last picture, or not drawn for that reason: the dirty region stays, so the next
    // Present shows these changes.
    if (withheld || (!forceRender && SDL_GetTicks() - lastRenderMs < presentIntervalMs)) return true;
    // Asked for each time: SDL makes a new one when the window's size changed.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return false;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (shown.size() != pixels) {
        shown.assign(pixels, 0);
        forceRender = true;
    }
    FindChangedAreas();
    ClearDirtyRegion();
    if (presentedAreas.empty()) return true;

    const VXWindowMapping mapping = GetMapping();
    std::vector<SDL_Rect> updated;
    const bool whole = forceRender;
    if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (!DrawAreas(mapping, target, updated)) {
        // What SDL refused is drawn whole next time.
        forceRender = true;
        return false;
    }
    forceRender = false;
    const int result =
        whole ? SDL_UpdateWindowSurface(window)
              : SDL_UpdateWindowSurfaceRects(window, updated.data(), static_cast<int>(updated.size()));
    if (result != 0) {
        forceRender = true;
        return false;
    }
    lastRenderMs = SDL_GetTicks();
    if (++presentCount == 1) LogFirstPicture();
    return true;
}

bool VXSDLScreen2D::IsPictureDue() {
    pictureWithheld = !forceRender && SDL_GetTicks() - lastRenderMs < presentIntervalMs;
    return !pictureWithheld;
}

bool VXSDLScreen2D::Clear() {
    forceRender = true;
    return VXScreen2D::Clear();
}

int32_t VXSDLScreen2D::Minimise(bool minimise) {
    if (fullScreen && window != nullptr) {
        if (minimise) {
            SDL_MinimizeWindow(window);
        } else {
            SDL_RestoreWindow(window);
        }
    }
    return 1;
}

void VXSDLScreen2D::SetHighPriority(bool high) {
    (void)high; // the scheduler serves a game well enough here; raising priority needs privileges
}

int32_t VXSDLScreen2D::ShowCursor(bool show) {
    if (show == cursorHidden) {
        cursorHidden = !show;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    return 1;
}

void VXSDLScreen2D::SetCursorPos(const VXPoint& point) {
    if (window == nullptr) return;
    const VXPoint target = VXScreenToWindow(GetMapping(), point);
    SDL_WarpMouseInWindow(window, target.x, target.y);
}

void VXSDLScreen2D::GetCursorPos(VXPoint& point) {
    if (window == nullptr) return;
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(&x, &y);
    } else {
        // Outside the window the position is still wanted, relative to the window as a captured mouse.
        int windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
    point = WindowToScreen(VXPoint{x, y});
}
