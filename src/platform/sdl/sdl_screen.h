#pragma once
// VXSDLScreen2D: the screen on an SDL2 window.
// Implements: Create, Destroy, Present, Clear, Minimise, SetHighPriority (nothing to do here), ShowCursor,
// SetCursorPos, GetCursorPos. Lock/Unlock and all drawing are VXScreen2D's, on its memory surface.
//
// The window's client area is the screen size when windowed and it is resizable; full screen is a
// desktop-sized borderless window (the display mode is never changed). Present converts the rows that
// changed into the window's own surface where VXComputeWindowMapping puts them, black around the picture,
// and shows only those parts of the window. No renderer is made: a 640 x 480 picture needs no GPU, and a
// renderer would load the whole GL stack and redraw the full window for every change. The same mapping
// turns mouse positions into screen pixels (see window_mapping.h).

#include "platform/sdl/window_mapping.h"
#include "render/screen.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

class VXSDLScreen2D : public VXScreen2D {
public:
    explicit VXSDLScreen2D(VXGame* game);
    ~VXSDLScreen2D() override;

    bool Create(VXScreenSettings* settings, const std::string& title) override;
    int32_t Destroy() override;
    bool Present() override;
    int32_t Minimise(bool minimise) override;
    void SetHighPriority(bool high) override;
    int32_t ShowCursor(bool show) override;
    void SetCursorPos(const VXPoint& point) override;
    void GetCursorPos(VXPoint& point) override;

    // Where the picture lies in the window now (from the window surface's size and the window size).
    VXWindowMapping GetMapping() const;
    // Window points (as mouse events give them) to screen pixels, through GetMapping.
    VXPoint WindowToScreen(const VXPoint& windowPoint) const;

    // The window's size in points for the next windowed Create instead of the screen size; 0 x 0 resets.
    void SetWindowSizeOverride(int32_t widthPoints, int32_t heightPoints);
    SDL_Window* GetWindow() const { return window; }
    // SDL's id of the current window; 0 while there is none. Events of older windows carry other ids.
    uint32_t GetWindowId() const;
    // How many times Present drew into the window (a Present that changed no pixel does not count).
    uint32_t GetPresentCount() const { return presentCount; }
    // The screen pixels the last counted Present drew, as rectangles of whole rows that changed.
    const std::vector<VXRect>& GetLastPresentedAreas() const { return presentedAreas; }
    // The least time between two pictures drawn into the window; changes in between wait, kept, for the
    // next Present. Set at creation from the display's refresh rate; 0 draws every Present.
    void SetPresentInterval(uint32_t milliseconds) { presentIntervalMs = milliseconds; }
    uint32_t GetPresentInterval() const { return presentIntervalMs; }
    // Marks everything for redraw and makes the next Present draw the window even if no pixel changed
    // (after a resize or an expose the window has lost its picture).
    bool Clear() override;
    // False while the last picture is too recent; the Present after a false answer then shows nothing,
    // since the caller may have skipped drawing into the cleared dirty rectangles.
    bool IsPictureDue() override;

private:
    void ReleaseWindow();
    // Compares the dirty rectangles with the picture shown and keeps, in presentedAreas, the runs of rows
    // that differ (the whole screen when forced); shown takes their pixels.
    void FindChangedAreas();
    // Puts the changed areas into the window surface where the mapping shows them; the window pixels
    // they covered go to updated. False when SDL refused one.
    bool DrawAreas(const VXWindowMapping& mapping, SDL_Surface* target, std::vector<SDL_Rect>& updated);
    // The picture in the window surface's format, for scaled output; remade when that format changes.
    SDL_Surface* FrameFor(SDL_Surface* target);

    SDL_Window* window = nullptr;  // owned; null until created
    SDL_Surface* source = nullptr; // owned header over the memory surface's pixels (not owned), RGB555
    SDL_Surface* frame = nullptr;  // owned; null until a scaled picture needs it
    std::vector<VXRect> presentedAreas;
    bool videoStarted = false; // this screen holds a reference on SDL's video subsystem
    int32_t overrideWidth = 0; // window size in points from SetWindowSizeOverride; 0: none
    int32_t overrideHeight = 0;
    uint32_t presentCount = 0;
    // The picture the window shows. The scene marks the cursor dirty on every tick even when nothing
    // moved; comparing against this lets an unchanged picture skip the costly draw into the window.
    std::vector<uint16_t> shown;
    bool forceRender = true; // the window must be drawn at the next Present
    uint32_t presentIntervalMs = 0;
    uint32_t lastRenderMs = 0;    // SDL_GetTicks of the last picture drawn into the window
    bool pictureWithheld = false; // IsPictureDue said no; the next Present waits
};
