// Our drawing against SDL2's software blitter. Both sides work on the very same memory: SDL's surfaces
// wrap the screen's surface and the images' pixels, so the only difference is the code doing the work. The
// run-length cases are the exception: SDL encodes its own copy of the image, as it would in a game.
// Benchmarks come in pairs named Ours_<case> and Sdl_<case>; bench/run prints the ratios.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/memory_screen.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Lets a unique_ptr release an SDL surface through SDL_FreeSurface; for surfaces made over caller
// memory, SDL frees only its own header and leaves the pixels to their owner.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Builds an SDL surface over existing 16-bit RGB555 pixels without copying them; the pitch of
// width * 2 bytes assumes rows packed with no padding. The surface must not outlive the pixels,
// and SDL returns null on failure.
SurfacePtr Wrap(uint16_t* pixels, int32_t width, int32_t height) {
    return SurfacePtr(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 16, width * 2, SDL_PIXELFORMAT_RGB555));
}

// A picture with some texture, never the key unless asked for.
std::unique_ptr<VXImage> Picture(uint32_t width, uint32_t height) {
    auto image = std::make_unique<VXImage>();
    image->width = width;
    image->height = height;
    // Widening to size_t before multiplying keeps width * height from wrapping in 32 bits.
    image->pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image->pixels[y * width + x] = static_cast<uint16_t>(((x * 7 + y * 13) & 0x7FFF) | 0x0421);
    return image;
}

// About 30 % key pixels, scattered.
std::unique_ptr<VXImage> Speckled(uint32_t width, uint32_t height) {
    auto image = Picture(width, height);
    // A linear congruential generator with a fixed seed makes the same speckle on every run; the
    // upper bits of the state are used because the low bits of such a generator repeat quickly.
    uint32_t state = 12345;
    for (uint16_t& p : image->pixels) {
        state = state * 1103515245u + 12345u;
        if ((state >> 16) % 100 < 30) p = 0;
    }
    return image;
}

// An upward triangle filling its box, the key outside it: the shape of a board cell.
std::unique_ptr<VXImage> Triangle(uint32_t width, uint32_t height) {
    auto image = Picture(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        // Half-width of the kept span in row y, growing from the top row to the bottom. For
        // Triangle(32, 28): row 0 gives 32 / 56 = 0, so the row is all key; row 13 gives 14 * 32 /
        // 56 = 8, keeping x 8 to 23; row 27 gives 16, keeping the whole row.
        const uint32_t half = (y + 1) * width / (2 * height);
        for (uint32_t x = 0; x < width; ++x)
            if (x + half < width / 2 || x >= width / 2 + half) image->pixels[y * width + x] = 0;
    }
    return image;
}

// A round gem filling its box, the key outside the circle.
std::unique_ptr<VXImage> Jewel(uint32_t size) {
    auto image = Picture(size, size);
    const int32_t r2 = static_cast<int32_t>(size * size) / 4;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Doubled coordinates measured from the pixel centre keep the test in integers: dx is
            // twice the horizontal distance from the image centre. Jewel(24) corner: dx = dy =
            // -23, and 1058 > 4 * 144 = 576, so it is keyed; (0, 11): dx = -23, dy = -1, and 530
            // is within, so it is kept.
            const int32_t dx = 2 * static_cast<int32_t>(x) + 1 - static_cast<int32_t>(size);
            const int32_t dy = 2 * static_cast<int32_t>(y) + 1 - static_cast<int32_t>(size);
            if (dx * dx + dy * dy > 4 * r2) image->pixels[y * size + x] = 0;
        }
    return image;
}

// A line of text-like glyphs: each cell holds a few strokes two pixels thick (stems, bars, a dot) chosen
// by the glyph's number, on the key.
std::unique_ptr<VXImage> GlyphRun(uint32_t glyphs, uint32_t cellWidth, uint32_t height) {
    auto image = Picture(glyphs * cellWidth, height);
    const uint32_t width = image->width;
    for (uint32_t g = 0; g < glyphs; ++g) {
        // Multiplying by a large odd constant and keeping the top eight bits spreads consecutive
        // glyph numbers over varied bit patterns; bits 0 to 5 pick the strokes. Glyph 0 gets shape
        // 0, so its whole cell is key.
        const uint32_t shape = (g * 2654435761u) >> 24;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < cellWidth; ++x) {
                const bool leftStem = (shape & 1) != 0 && x >= 1 && x < 3 && y >= 2;
                // Two columns at cellWidth - 4 and cellWidth - 3; for a cell width of 10 these are
                // x = 6 and 7, from row 4 down.
                const bool rightStem = (shape & 2) != 0 && x + 4 >= cellWidth && x + 2 < cellWidth && y >= 4;
                const bool top = (shape & 4) != 0 && y >= 2 && y < 4 && x >= 1 && x + 2 < cellWidth;
                const bool middle =
                    (shape & 8) != 0 && y * 2 >= height && y * 2 < height + 4 && x >= 1 && x + 2 < cellWidth;
                const bool bottom =
                    (shape & 16) != 0 && y + 2 < height && y + 4 >= height && x >= 1 && x + 2 < cellWidth;
                // For a cell width of 10 this keeps columns 4 and 5 in every row.
                const bool centre = (shape & 32) != 0 && x * 2 + 2 >= cellWidth && x * 2 < cellWidth + 2;
                if (!(leftStem || rightStem || top || middle || bottom || centre))
                    image->pixels[y * width + g * cellWidth + x] = 0;
            }
    }
    return image;
}

class Fixture {
public:
    Fixture() {
        VXScreenSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        screen.Create(&settings, "bench");
        screen.ClearDirtyRegion();
        screen.AddDirtyRect(VXRect{0, kWidth, 0, kHeight}, false);
        target = Wrap(screen.GetSurfacePixels(), kWidth, kHeight);
    }
    VXMemoryScreen2D screen;
    SurfacePtr target;
};

// A function-local static builds the screen once, on first use, and all benchmarks share it. Each
// case therefore draws over whatever the one before it left.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The image is declared before the surface, so the surface is destroyed first and never outlives
// the pixels it wraps.
struct Source {
    std::unique_ptr<VXImage> image;
    SurfacePtr surface;
};

Source MakeSource(std::unique_ptr<VXImage> image) {
    Source s;
    // The image is moved in before wrapping. Its pixel vector is never resized afterwards, so the
    // wrapped pointer stays valid.
    s.image = std::move(image);
    s.surface = Wrap(s.image->pixels.data(), static_cast<int32_t>(s.image->width),
                     static_cast<int32_t>(s.image->height));
    // Plain copy: without this SDL might blend. Sdl_Alpha64 switches the mode back to blending.
    SDL_SetSurfaceBlendMode(s.surface.get(), SDL_BLENDMODE_NONE);
    return s;
}

// ---- opaque ----

void Ours_Opaque64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(64, 64));
    // The keyed cases differ from this one only in the final argument, true.
    for (auto _ : state) f.screen.BlitImage(*src.image, 100, 100, 0, 0, -1, -1, false);
    // Counting source pixels per iteration makes the two sides of a pair report comparable pixels
    // per second.
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
void Sdl_Opaque64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(64, 64));
    for (auto _ : state) {
        // The rectangle is rebuilt on every iteration because SDL_BlitSurface writes the clipped
        // rectangle back into it.
        SDL_Rect at{100, 100, 64, 64};
        SDL_BlitSurface(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

void Ours_Opaque640(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(kWidth, kHeight));
    for (auto _ : state) f.screen.BlitImage(*src.image, 0, 0, 0, 0, -1, -1, false);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void Sdl_Opaque640(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(kWidth, kHeight));
    for (auto _ : state) {
        SDL_Rect at{0, 0, kWidth, kHeight};
        SDL_BlitSurface(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// ---- colour key ----

void Ours_Keyed64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Speckled(64, 64));
    for (auto _ : state) f.screen.BlitImage(*src.image, 100, 100, 0, 0, -1, -1, true);
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
void Sdl_Keyed64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Speckled(64, 64));
    // Key 0 matches the pixels Speckled zeroed; Picture never produces 0 elsewhere.
    SDL_SetColorKey(src.surface.get(), SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_Rect at{100, 100, 64, 64};
        SDL_BlitSurface(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

void Ours_KeyedTriangle(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Triangle(32, 28));
    for (auto _ : state) f.screen.BlitImage(*src.image, 200, 150, 0, 0, -1, -1, true);
    state.SetItemsProcessed(state.iterations() * 32 * 28);
}
void Sdl_KeyedTriangle(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Triangle(32, 28));
    SDL_SetColorKey(src.surface.get(), SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_Rect at{200, 150, 32, 28};
        SDL_BlitSurface(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * 32 * 28);
}

// ---- colour key against SDL's run-length encoding, on the game's own shapes ----

// SDL's own copy of the image, keyed and run-length encoded by a first blit.
SurfacePtr RleCopy(const VXImage& image, SDL_Surface* target) {
    // SDL owns this surface's pixels, and its pitch may be wider than width * 2, so the image is
    // copied one row at a time below.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), 16, SDL_PIXELFORMAT_RGB555));
    // A null surface goes back to SdlRle, which reports the failure.
    if (!surface) return surface;
    for (uint32_t y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    image.pixels.data() + static_cast<size_t>(y) * image.width, image.width * 2);
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    SDL_SetColorKey(surface.get(), SDL_TRUE, 0);
    // Requesting RLE only marks the surface; SDL encodes at the next blit, which is why one
    // untimed blit follows.
    SDL_SetSurfaceRLE(surface.get(), 1);
    // SDL_BlitSurface reads only x and y from the destination rectangle, so the zero size here is
    // ignored; the first blit lands at the top left of the screen.
    SDL_Rect at{0, 0, 0, 0};
    SDL_BlitSurface(surface.get(), nullptr, target, &at);
    return surface;
}

// Needs no SDL surface, so the image is taken directly rather than through a Source.
void OursKeyed(benchmark::State& state, std::unique_ptr<VXImage> image, int32_t x, int32_t y) {
    Fixture& f = Shared();
    for (auto _ : state) f.screen.BlitImage(*image, x, y, 0, 0, -1, -1, true);
    state.SetItemsProcessed(state.iterations() * image->width * image->height);
}
void SdlRle(benchmark::State& state, std::unique_ptr<VXImage> image, int32_t x, int32_t y) {
    Fixture& f = Shared();
    SurfacePtr surface = RleCopy(*image, f.target.get());
    // SDL sets SDL_RLEACCEL only once the encoding has happened. Without this check, a plain keyed
    // blit would be timed under an RLE name.
    if (!surface || (surface->flags & SDL_RLEACCEL) == 0) {
        state.SkipWithError("SDL did not run-length encode the image");
        return;
    }
    for (auto _ : state) {
        SDL_Rect at{x, y, surface->w, surface->h};
        SDL_BlitSurface(surface.get(), nullptr, f.target.get(), &at);
    }
    // Counts the whole box, key pixels included, the same count OursKeyed uses.
    state.SetItemsProcessed(state.iterations() * image->width * image->height);
}

void Ours_RleTriangle(benchmark::State& state) {
    OursKeyed(state, Triangle(32, 28), 200, 150);
}
void Sdl_RleTriangle(benchmark::State& state) {
    SdlRle(state, Triangle(32, 28), 200, 150);
}
void Ours_RleJewel(benchmark::State& state) {
    OursKeyed(state, Jewel(24), 300, 200);
}
void Sdl_RleJewel(benchmark::State& state) {
    SdlRle(state, Jewel(24), 300, 200);
}
void Ours_RleGlyphs(benchmark::State& state) {
    OursKeyed(state, GlyphRun(24, 10, 16), 50, 400);
}
void Sdl_RleGlyphs(benchmark::State& state) {
    SdlRle(state, GlyphRun(24, 10, 16), 50, 400);
}

// ---- constant alpha ----

void Ours_Alpha64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(64, 64));
    for (auto _ : state) f.screen.BlitImageAlpha(*src.image, 100, 100, 0, 0, -1, -1, 128, false);
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
void Sdl_Alpha64(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(64, 64));
    // Blend mode plus an alpha modulation of 128 gives SDL a constant half alpha, the same 128
    // passed on our side.
    SDL_SetSurfaceBlendMode(src.surface.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(src.surface.get(), 128);
    for (auto _ : state) {
        SDL_Rect at{100, 100, 64, 64};
        SDL_BlitSurface(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}

// ---- fill ----

void Ours_FillScreen(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) f.screen.FillRect(VXRect{0, kWidth, 0, kHeight}, VXColour(0xFF336699u));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void Sdl_FillScreen(benchmark::State& state) {
    Fixture& f = Shared();
    // The colour is mapped to the target's RGB555 format once, outside the loop, so only the fill
    // is timed.
    const Uint32 pixel = SDL_MapRGB(f.target->format, 0x33, 0x66, 0x99);
    // A null rectangle fills the whole surface.
    for (auto _ : state) SDL_FillRect(f.target.get(), nullptr, pixel);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// ---- scaled ----

void Ours_Scaled320To640(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(320, 240));
    // 320×240 is stretched to the full 640×480 screen, so every destination pixel is written once
    // per iteration; items therefore count destination pixels, not source pixels.
    for (auto _ : state) f.screen.BlitImageScaled(*src.image, 0, 0, kWidth, kHeight, 0, 0, -1, -1, false);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void Sdl_Scaled320To640(benchmark::State& state) {
    Fixture& f = Shared();
    Source src = MakeSource(Picture(320, 240));
    for (auto _ : state) {
        SDL_Rect at{0, 0, kWidth, kHeight};
        SDL_BlitScaled(src.surface.get(), nullptr, f.target.get(), &at);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

// Each Ours case is registered right beside its Sdl twin.
BENCHMARK(Ours_Opaque64);
BENCHMARK(Sdl_Opaque64);
BENCHMARK(Ours_Opaque640);
BENCHMARK(Sdl_Opaque640);
BENCHMARK(Ours_Keyed64);
BENCHMARK(Sdl_Keyed64);
BENCHMARK(Ours_KeyedTriangle);
BENCHMARK(Sdl_KeyedTriangle);
BENCHMARK(Ours_RleTriangle);
BENCHMARK(Sdl_RleTriangle);
BENCHMARK(Ours_RleJewel);
BENCHMARK(Sdl_RleJewel);
BENCHMARK(Ours_RleGlyphs);
BENCHMARK(Sdl_RleGlyphs);
BENCHMARK(Ours_Alpha64);
BENCHMARK(Sdl_Alpha64);
BENCHMARK(Ours_FillScreen);
BENCHMARK(Sdl_FillScreen);
BENCHMARK(Ours_Scaled320To640);
BENCHMARK(Sdl_Scaled320To640);

BENCHMARK_MAIN();
