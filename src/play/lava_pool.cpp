#include "play/lava_pool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/globals.h"
#include "game/options.h"
#include "play/noise.h"
#include "render/screen.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFullTurn = 6.28318f;
constexpr float kColumnScale = 0.02841f;
constexpr float kRowScale = 0.106818f;
// A slope of this many height steps per two pixels bends the sample by one pixel.
constexpr int32_t kRefraction = 16;
constexpr uint32_t kOutside = 50; // red, green and blue of a sample off the screen

uint32_t Toward(uint32_t sample, uint32_t colour, int32_t weight) {
    const int32_t s = static_cast<int32_t>(sample);
    return static_cast<uint32_t>(s + (static_cast<int32_t>(colour) - s) * weight / 256);
}

// The screen's channels summed over the rows [top, bottom] for the columns [left, right].
void SumColumns(const VXLockInfo& info, const VXPixelFormat format, int32_t top, int32_t bottom, int32_t left,
                int32_t right, MQLavaSample* sums) {
    const auto count = static_cast<size_t>(right - left + 1);
    std::fill(sums, sums + count, MQLavaSample{});
    for (int32_t py = top; py <= bottom; ++py) {
        const auto* row = reinterpret_cast<const uint16_t*>(info.bits + static_cast<size_t>(py) * info.pitch);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = row[static_cast<size_t>(left) + i];
            sums[i].r += format.Red(p);
            sums[i].g += format.Green(p);
            sums[i].b += format.Blue(p);
        }
    }
}

// The screen around each (sx, sy) of one screen row, sx in [left, right] (on the screen), averaged over more
// pixels the higher the mode: mode 0 the pixel itself, mode 1 the 2 x 2 block from it, mode 2 the 3 x 3
// block around it; at the screen's edge, what is on it.
template <int Mode>
void AverageRow(const VXLockInfo& info, const VXPixelFormat& format, int32_t sy, int32_t left, int32_t right,
                std::vector<MQLavaSample>& columns, MQLavaSample* out) {
    const auto w = static_cast<int32_t>(info.width), h = static_cast<int32_t>(info.height);
    constexpr int32_t from = Mode == 2 ? -1 : 0, to = Mode == 0 ? 0 : 1;
    const int32_t top = std::max(sy + from, 0), bottom = std::min(sy + to, h - 1);
    const int32_t first = std::max(left + from, 0), last = std::min(right + to, w - 1);
    columns.resize(static_cast<size_t>(last - first + 1));
    SumColumns(info, format, top, bottom, first, last, columns.data());
    if constexpr (Mode == 0) {
        std::copy(columns.begin(), columns.end(), out);
        return;
    }
    const auto rows = static_cast<uint32_t>(bottom - top + 1);
    constexpr int32_t full = to - from + 1;
    auto sum = [](const MQLavaSample* c, int32_t n) {
        MQLavaSample s{};
        for (int32_t i = 0; i < n; ++i) {
            s.r += c[i].r;
            s.g += c[i].g;
            s.b += c[i].b;
        }
        return s;
    };
    for (int32_t sx = left; sx <= right; ++sx) {
        const int32_t l = std::max(sx + from, 0), r = std::min(sx + to, w - 1);
        const MQLavaSample* c = &columns[static_cast<size_t>(l - first)];
        MQLavaSample& o = out[sx - left];
        // Away from the screen's edge the block is whole: a constant count, so the compiler multiplies.
        if (rows == full && r - l + 1 == full) {
            const MQLavaSample s = sum(c, full);
            constexpr auto count = static_cast<uint32_t>(full * full);
            o = {s.r / count, s.g / count, s.b / count};
        } else {
            const MQLavaSample s = sum(c, r - l + 1);
            const uint32_t count = rows * static_cast<uint32_t>(r - l + 1);
            o = {s.r / count, s.g / count, s.b / count};
        }
    }
}

} // namespace

// Every pool pixel: the scene at its sample point blended toward its colour. Neighbouring pool pixels sample
// overlapping blocks, so each screen row sampled is averaged once, over the columns sampled on it, first.
// The format and the corner are copies and the buffers read through local pointers: the stores below could
// otherwise alias them and have them reloaded for every pixel.
template <int Mode> void MQEntityLavaPool::RenderRows(const VXLockInfo& info, const VXPixelFormat format) {
    MQEntityLavaPoolType& lava = *GetLavaType();
    const auto w = static_cast<int32_t>(info.width), h = static_cast<int32_t>(info.height);
    const int32_t width = lava.GetWidth(), height = lava.GetHeight();
    const int32_t left = x, top = y;
    // The column span sampled on each screen row; empty where its left is past its right.
    spanLeft.assign(static_cast<size_t>(h), w);
    spanRight.assign(static_cast<size_t>(h), -1);
    int32_t* lefts = spanLeft.data();
    int32_t* rights = spanRight.data();
    for (int32_t row = 0; row < height; ++row) {
        const MQLavaPixel* pixels = &lava.At(0, row);
        for (int32_t col = 0; col < width; ++col) {
            const MQLavaPixel& p = pixels[col];
            const int32_t sx = left + col + p.dx + p.shimmer, sy = top + row + p.dy;
            if (p.tint == 0 || sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            lefts[sy] = std::min(lefts[sy], sx);
            rights[sy] = std::max(rights[sy], sx);
        }
    }
    // Each screen row's averages start at rowStart[sy] in samples, at its span's left column.
    rowStart.resize(static_cast<size_t>(h));
    size_t total = 0;
    for (size_t sy = 0; sy < static_cast<size_t>(h); ++sy) {
        rowStart[sy] = total;
        if (lefts[sy] <= rights[sy]) total += static_cast<size_t>(rights[sy] - lefts[sy] + 1);
    }
    samples.resize(total);
    for (int32_t sy = 0; sy < h; ++sy) {
        if (lefts[sy] <= rights[sy])
            AverageRow<Mode>(info, format, sy, lefts[sy], rights[sy], columnSums,
                             &samples[rowStart[static_cast<size_t>(sy)]]);
    }

    // Each channel packed into the screen's format by table rather than by variable shifts.
    std::array<uint16_t, 256> reds{}, greens{}, blues{};
    for (uint32_t v = 0; v < 256; ++v) {
        reds[v] = static_cast<uint16_t>(format.Pack(v, 0, 0));
        greens[v] = static_cast<uint16_t>(format.Pack(0, v, 0));
        blues[v] = static_cast<uint16_t>(format.Pack(0, 0, v));
    }
    const MQLavaSample* averages = samples.data();
    const size_t* starts = rowStart.data();
    const auto& colours = lava.GetColours();
    VXBitmap& bitmap = lava.GetBitmap();
    for (int32_t row = 0; row < height; ++row) {
        const MQLavaPixel* pixels = &lava.At(0, row);
        uint8_t* out = bitmap.Row(static_cast<uint32_t>(row));
        for (int32_t col = 0; col < width; ++col) {
            const MQLavaPixel& p = pixels[col];
            uint32_t value = 0;
            if (p.tint != 0) {
                const int32_t sx = left + col + p.dx + p.shimmer, sy = top + row + p.dy;
                MQLavaSample s{kOutside, kOutside, kOutside};
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    s = averages[starts[sy] + static_cast<size_t>(sx - lefts[sy])];
                const VXBitmapPaletteEntry& c = colours[p.colour];
                const int32_t weight = 255 - p.tint;
                value = static_cast<uint32_t>(reds[Toward(s.r, c.red, weight)] |
                                              greens[Toward(s.g, c.green, weight)] |
                                              blues[Toward(s.b, c.blue, weight)]);
            }
            out[2 * col] = static_cast<uint8_t>(value & 0xFFu); // rows hold little-endian pixels
            out[2 * col + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
}

MQEntityLavaPoolType::MQEntityLavaPoolType(VXEntityDefinition& definition)
    : MQEntityPoolTypeOf(definition, kPaletteFile) {}

VXBitmapPaletteEntry MQEntityLavaPoolType::FallbackColour(int32_t i) const {
    const auto v = static_cast<uint8_t>(i);
    return {v, v, v, 255};
}

MQEntityLavaPool::MQEntityLavaPool(VXEntityBaseType* type) : MQEntityPool(type) {}

void MQEntityLavaPool::DisturbHalf(float x, float y, float amplitude, float delayMs) {
    const int32_t points = MQGetOptions().lavaRingPoints;
    if (points > 0) AddRing(x, y, amplitude, delayMs, kPi, kPi / static_cast<float>(points));
}

void MQEntityLavaPool::DisturbRing(float x, float y, float amplitude, float delayMs) {
    const int32_t points = MQGetOptions().lavaRingPoints;
    if (points > 0)
        AddRing(x, y, amplitude, delayMs, kFullTurn, kFullTurn / (1.5f * static_cast<float>(points)));
}

void MQEntityLavaPool::AddRing(float x, float y, float amplitude, float delayMs, float endAngle, float step) {
    MQEntityLavaPoolType* lava = GetLavaType();
    if (lava == nullptr) return;
    MQRippleRing ring;
    ring.limitX = static_cast<float>(lava->GetWidth() - 1);
    ring.limitY = static_cast<float>(lava->GetHeight() - 1);
    ring.delayMs = delayMs;
    // Half as fast downward: the surface is seen at a slant.
    for (int32_t k = 0; static_cast<float>(k) * step < endAngle; ++k) {
        const float a = static_cast<float>(k) * step;
        ring.points.push_back({x, y, std::cos(a), 0.5f * std::sin(a), kRingSpeed, amplitude});
    }
    rings.push_back(std::move(ring));
}

bool MQEntityLavaPool::Update(float elapsedMs) {
    MQEntityLavaPoolType* lava = GetLavaType();
    if (!visible || lava == nullptr) return VXEntity2DGUIElement::Update(elapsedMs);
    lava->LoadResources(false);
    if (!lava->GetCells().empty()) {
        // A level surface with no ring to lift it relaxes and shades to exactly what it is: skip both.
        if (!calm || !rings.empty()) {
            calm = Relax(elapsedMs) && rings.empty();
            Shade();
        }
        Shimmer(elapsedMs);
        MoveRings(elapsedMs);
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool MQEntityLavaPool::Relax(float elapsedMs) {
    const float step = kRelaxRate * elapsedMs;
    bool level = true;
    for (MQLavaPixel& p : GetLavaType()->GetCells()) {
        if (p.height > MQEntityLavaPoolType::kRestHeight) {
            p.height = std::max(MQEntityLavaPoolType::kRestHeight, p.height - step);
        } else if (p.height < MQEntityLavaPoolType::kRestHeight) {
            p.height = std::min(MQEntityLavaPoolType::kRestHeight, p.height + step);
        }
        level = level && p.height == MQEntityLavaPoolType::kRestHeight;
        p.colour = static_cast<uint8_t>(p.height);
    }
    return level;
}

// Slopes facing the light from the upper left take the high colours, those turned away the low ones; the
// steeper the slope, the more of the scene shows through and the further its sample is bent.
void MQEntityLavaPool::Shade() {
    MQEntityLavaPoolType& lava = *GetLavaType();
    const int32_t width = lava.GetWidth(), height = lava.GetHeight();
    for (int32_t row = 0; row < height; ++row) {
        MQLavaPixel* pixels = &lava.At(0, row);
        const bool inner = row >= 1 && row < height - 1;
        for (int32_t col = 0; col < width; ++col) {
            MQLavaPixel& p = pixels[col];
            p.tint = 128;
            p.dx = 0;
            p.dy = 0;
            if (!inner || col < 1 || col >= width - 1 || p.height == MQEntityLavaPoolType::kRestHeight)
                continue;
            const float gx = pixels[col + 1].height - pixels[col - 1].height;
            const float gy = pixels[col + width].height - pixels[col - width].height;
            const float length = std::sqrt(gx * gx + gy * gy);
            if (length <= 0.0f) continue; // the level top of a lifted block keeps its height's colour
            p.colour = static_cast<uint8_t>(std::acos((-0.707f * gx - 0.707f * gy) / length) / kPi * 255.0f);
            p.tint = static_cast<uint8_t>(length / 360.0f * 128.0f + 128.0f); // heights stay in 128..255
            p.dx = static_cast<int16_t>(static_cast<int32_t>(gx) / kRefraction);
            p.dy = static_cast<int16_t>(static_cast<int32_t>(gy) / kRefraction);
        }
    }
}

// Medium detail spreads the rows over three updates (all of them on the first), high does all each time.
void MQEntityLavaPool::Shimmer(float elapsedMs) {
    const int32_t detail = MQGetOptions().detail;
    if (detail < 1) return;
    MQEntityLavaPoolType& lava = *GetLavaType();
    lava.time += elapsedMs / 1500.0f;
    const int32_t rows = lava.GetHeight();
    if (detail >= 2) {
        // Every row follows the time alone, so they are worked out when a picture is drawn: the game
        // ticks more often than the window shows pictures.
        shimmerDue = true;
        return;
    }
    switch (phase) {
    case 1:
        ShimmerRows(0, 19);
        phase = 2;
        break;
    case 2:
        ShimmerRows(19, 39);
        phase = 3;
        break;
    default:
        ShimmerRows(phase == 0 ? 0 : 39, rows);
        phase = 1;
        break;
    }
}

void MQEntityLavaPool::ShimmerRows(int32_t first, int32_t end) {
    MQEntityLavaPoolType& lava = *GetLavaType();
    end = std::min(end, lava.GetHeight());
    const int32_t width = lava.GetWidth();
    noiseRow.resize(static_cast<size_t>(width));
    for (int32_t row = first; row < end; ++row) {
        MQLavaPixel* pixels = &lava.At(0, row);
        MQFractalNoiseRow(noiseRow.data(), width, kColumnScale, static_cast<float>(row) * kRowScale,
                          lava.time, 1);
        for (int32_t col = 0; col < width; ++col)
            pixels[col].shimmer = std::abs(static_cast<int32_t>(10.0f * noiseRow[static_cast<size_t>(col)]));
    }
}

void MQEntityLavaPool::MoveRings(float elapsedMs) {
    for (auto ring = rings.begin(); ring != rings.end();) {
        if (ring->delayMs > 0.0f) {
            ring->delayMs -= elapsedMs;
            ++ring;
            continue;
        }
        const float limitX = ring->limitX, limitY = ring->limitY;
        std::erase_if(ring->points, [&](MQRipplePoint& p) {
            p.x += p.dx * elapsedMs * p.speed;
            p.y += p.dy * elapsedMs * p.speed;
            // The rim throws points back; the bottom edge lets them go.
            if (p.x < 0.0f) {
                p.x = -p.x;
                p.dx = -p.dx;
            } else if (p.x > limitX) {
                p.x = limitX - (p.x - limitX);
                p.dx = -p.dx;
            }
            if (p.y < 0.0f) {
                p.y = -p.y;
                p.dy = -p.dy;
            }
            if (p.y > limitY) return true;
            p.amplitude -= kAmplitudeFade * elapsedMs;
            return p.amplitude < 0.0f;
        });
        if (ring->points.empty()) {
            ring = rings.erase(ring);
            continue;
        }
        Raise(*ring);
        ++ring;
    }
}

void MQEntityLavaPool::Raise(const MQRippleRing& ring) {
    MQEntityLavaPoolType& lava = *GetLavaType();
    for (const MQRipplePoint& p : ring.points) {
        if (!(p.x > 1.0f && p.x < ring.limitX - 1.0f && p.y > 1.0f && p.y < ring.limitY - 1.0f)) continue;
        const auto cx = static_cast<int32_t>(p.x), cy = static_cast<int32_t>(p.y);
        for (int32_t row = cy - 1; row <= cy + 1; ++row)
            for (int32_t col = cx - 1; col <= cx + 1; ++col) {
                float& h = lava.At(col, row).height;
                h = std::min(255.0f, h + p.amplitude);
            }
    }
}

bool MQEntityLavaPool::Draw() {
    VXScreen2D* screen = VXGetScreen();
    MQEntityLavaPoolType* lava = GetLavaType();
    if (screen == nullptr || lava == nullptr || lava->GetCells().empty()) return true;
    if (shimmerDue) ShimmerRows(0, lava->GetHeight());
    shimmerDue = false;
    Render();
    DrawBitmap(false);
    return true;
}

void MQEntityLavaPool::Render() {
    VXScreen2D* screen = VXGetScreen();
    VXLockInfo info;
    if (!screen->Lock(&info)) return;
    const VXPixelFormat& format = screen->GetPixelFormat();
    switch (MQGetOptions().lavaSamplingMode) {
    case 0:
        RenderRows<0>(info, format);
        break;
    case 1:
        RenderRows<1>(info, format);
        break;
    default:
        RenderRows<2>(info, format);
        break;
    }
    screen->Unlock();
}
