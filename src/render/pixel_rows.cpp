// Row loops of the plain blits and fills: four pixels a 64-bit word everywhere, eight a register with SSE2.
#include "render/pixel_rows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define VX_HAVE_SSE2 1
#define VX_SSE2_CODE
#elif defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
// i686 does not promise SSE2: the loops are compiled for it and used only when the processor has it.
#include <emmintrin.h>
#define VX_HAVE_SSE2 1
#define VX_SSE2_AT_RUN_TIME 1
#define VX_SSE2_CODE __attribute__((target("sse2")))
#endif

namespace {

using vxrows::Block;
using Word = uint64_t;

constexpr Word Lanes(uint16_t v) {
    return Word{v} * 0x0001000100010001u;
}
Word Load(const uint16_t* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
void Store(uint16_t* p, Word w) {
    std::memcpy(p, &w, sizeof w);
}

// The rules on every 16-bit lane of a word at once; a lone pixel is a word with one lane. Lanes never
// carry into each other: every intermediate value stays below 2^16.

// All ones in each lane whose source is not the key: the add sets bit 15 for any non-zero low bits.
Word NotKey(Word s) {
    const Word set = (((s & Lanes(0x7FFF)) + Lanes(0x7FFF)) | s) & Lanes(0x8000);
    return set | (set - (set >> 15));
}

// vxpixel::Blend per lane: each channel gets a lane of its own, (s * a + d * (256 - a)) < 2^13.
Word BlendWord(Word d, Word s, Word a) {
    constexpr Word k = Lanes(31);
    const Word keep = 256 - a;
    const Word b = (((s & k) * a + (d & k) * keep) >> 8) & k;
    const Word g = ((((s >> 5) & k) * a + ((d >> 5) & k) * keep) >> 8) & k;
    const Word r = ((((s >> 10) & k) * a + ((d >> 10) & k) * keep) >> 8) & k;
    return b | g << 5 | r << 10;
}

#if VX_HAVE_SSE2
VX_SSE2_CODE __m128i Load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
VX_SSE2_CODE void Store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
VX_SSE2_CODE __m128i KeyLanes(__m128i s) {
    return _mm_cmpeq_epi16(s, _mm_setzero_si128());
}
VX_SSE2_CODE __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
VX_SSE2_CODE __m128i Mix(__m128i sc, __m128i dc, __m128i a, __m128i keep) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sc, a), _mm_mullo_epi16(dc, keep)), 8);
}
VX_SSE2_CODE __m128i BlendLanes(__m128i d, __m128i s, __m128i a, __m128i keep) {
    const __m128i k = _mm_set1_epi16(31);
    const __m128i b = Mix(_mm_and_si128(s, k), _mm_and_si128(d, k), a, keep);
    const __m128i g =
        Mix(_mm_and_si128(_mm_srli_epi16(s, 5), k), _mm_and_si128(_mm_srli_epi16(d, 5), k), a, keep);
    const __m128i r =
        Mix(_mm_and_si128(_mm_srli_epi16(s, 10), k), _mm_and_si128(_mm_srli_epi16(d, 10), k), a, keep);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 10), _mm_slli_epi16(g, 5)), b);
}
#endif

// The operations once per register width: a word of four lanes (and lone pixels), and SSE2's eight.
// The key is 0, so s can be or-ed in whole: only d needs masking.
struct CopyKeyedOp {
    Word operator()(Word d, Word s) const { return s | (d & ~NotKey(s)); }
};

struct BlendOp {
    int32_t a;
    Word operator()(Word d, Word s) const { return BlendWord(d, s, static_cast<Word>(a)); }
#if VX_HAVE_SSE2
    VX_SSE2_CODE __m128i operator()(__m128i d, __m128i s) const {
        return BlendLanes(d, s, _mm_set1_epi16(static_cast<int16_t>(a)),
                          _mm_set1_epi16(static_cast<int16_t>(256 - a)));
    }
#endif
};

struct BlendKeyedOp {
    int32_t a;
    Word operator()(Word d, Word s) const {
        const Word m = NotKey(s);
        return (BlendWord(d, s, static_cast<Word>(a)) & m) | (d & ~m);
    }
#if VX_HAVE_SSE2
    VX_SSE2_CODE __m128i operator()(__m128i d, __m128i s) const {
        return Select(KeyLanes(s), d,
                      BlendLanes(d, s, _mm_set1_epi16(static_cast<int16_t>(a)),
                                 _mm_set1_epi16(static_cast<int16_t>(256 - a))));
    }
#endif
};

// Rows are found by index, so a source walked upward never forms a pointer before its first row.
uint16_t* DestRow(const Block& b, size_t row) {
    return b.d + static_cast<ptrdiff_t>(row) * b.dStride;
}
const uint16_t* SourceRow(const Block& b, size_t row) {
    return b.s + static_cast<ptrdiff_t>(row) * b.sStride;
}

template <typename Op> void WordRow(uint16_t* d, const uint16_t* s, size_t n, Op op) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) Store(d + i, op(Load(d + i), Load(s + i)));
    for (; i < n; ++i) d[i] = static_cast<uint16_t>(op(Word{d[i]}, Word{s[i]}));
}

template <typename Op> void WordRows(const Block& block, Op op) {
    const Block b = block; // a copy the stores cannot alias
    for (size_t row = 0; row < b.rows; ++row) WordRow(DestRow(b, row), SourceRow(b, row), b.width, op);
}

void WordFill(const Block& block, uint16_t pixel) {
    const Block b = block; // a copy the stores cannot alias
    const Word w = Lanes(pixel);
    for (size_t row = 0; row < b.rows; ++row) {
        uint16_t* d = DestRow(b, row);
        size_t i = 0;
        for (; i + 4 <= b.width; i += 4) Store(d + i, w);
        for (; i < b.width; ++i) d[i] = pixel;
    }
}

const vxrows::Loops kPortable{
    [](const Block& b) { WordRows(b, CopyKeyedOp{}); },
    [](const Block& b, int32_t a) { WordRows(b, BlendOp{a}); },
    [](const Block& b, int32_t a) { WordRows(b, BlendKeyedOp{a}); },
    WordFill,
};

#if VX_HAVE_SSE2
// A row's last, partial eight is done as the eight ending at the row's end, worked out from the pixels as
// they were before the row was touched: the lanes it shares with the last whole eight get the same values.
template <typename Op> VX_SSE2_CODE void Sse2Rows(const Block& block, Op op) {
    const Block b = block; // a copy the stores cannot alias
    const size_t n = b.width;
    for (size_t row = 0; row < b.rows; ++row) {
        uint16_t* d = DestRow(b, row);
        const uint16_t* s = SourceRow(b, row);
        if (n < 8) {
            WordRow(d, s, n, op);
            continue;
        }
        const bool partial = n % 8 != 0;
        const __m128i last = partial ? op(Load8(d + n - 8), Load8(s + n - 8)) : _mm_setzero_si128();
        size_t i = 0;
        // Two eights a turn: -O2 does not unroll, and the loop's own steps would cost as much as the work.
        for (; i + 16 <= n; i += 16) {
            const __m128i first = op(Load8(d + i), Load8(s + i));
            const __m128i second = op(Load8(d + i + 8), Load8(s + i + 8));
            Store8(d + i, first);
            Store8(d + i + 8, second);
        }
        if (i + 8 <= n) Store8(d + i, op(Load8(d + i), Load8(s + i)));
        if (partial) Store8(d + n - 8, last);
    }
}

// Fills bigger than this go straight to memory, past the caches they would flush anyway.
constexpr size_t kStreamedFillBytes = 256 * 1024;

VX_SSE2_CODE void Sse2Fill(const Block& block, uint16_t pixel) {
    const Block b = block; // a copy the stores cannot alias
    const __m128i p = _mm_set1_epi16(static_cast<int16_t>(pixel));
    const size_t n = b.width;
    if (b.rows == 1 && n * 2 >= kStreamedFillBytes) {
        uint16_t* d = b.d;
        size_t i = 0;
        for (; (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = pixel;
        for (; i + 8 <= n; i += 8) _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), p);
        for (; i < n; ++i) d[i] = pixel;
        _mm_sfence();
        return;
    }
    for (size_t row = 0; row < b.rows; ++row) {
        uint16_t* d = DestRow(b, row);
        if (n < 8) {
            for (size_t i = 0; i < n; ++i) d[i] = pixel;
            continue;
        }
        for (size_t i = 0; i + 8 <= n; i += 8) Store8(d + i, p);
        Store8(d + n - 8, p);
    }
}

// Shapes are mostly whole eights of key, which leave the destination alone. Doing an eight twice gives what
// doing it once does, so a row's partial end is simply the eight ending there.
VX_SSE2_CODE void CopyKeyed8(uint16_t* d, const uint16_t* s) {
    const __m128i sv = Load8(s), key = KeyLanes(sv);
    if (_mm_movemask_epi8(key) == 0xFFFF) return;
    Store8(d, _mm_or_si128(sv, _mm_and_si128(key, Load8(d))));
}

VX_SSE2_CODE void Sse2CopyKeyed(const Block& block) {
    const Block b = block; // a copy the stores cannot alias
    const size_t n = b.width;
    for (size_t row = 0; row < b.rows; ++row) {
        uint16_t* d = DestRow(b, row);
        const uint16_t* s = SourceRow(b, row);
        if (n < 8) {
            WordRow(d, s, n, CopyKeyedOp{});
            continue;
        }
        for (size_t i = 0; i + 8 <= n; i += 8) CopyKeyed8(d + i, s + i);
        if (n % 8 != 0) CopyKeyed8(d + n - 8, s + n - 8);
    }
}

const vxrows::Loops kSse2{
    Sse2CopyKeyed,
    [](const Block& b, int32_t a) { Sse2Rows(b, BlendOp{a}); },
    [](const Block& b, int32_t a) { Sse2Rows(b, BlendKeyedOp{a}); },
    Sse2Fill,
};
#endif

} // namespace

const vxrows::Loops& vxrows::Portable() {
    return kPortable;
}

const vxrows::Loops* vxrows::Sse2() {
#if VX_SSE2_AT_RUN_TIME
    static const bool present = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return present ? &kSse2 : nullptr;
#elif VX_HAVE_SSE2
    return &kSse2;
#else
    return nullptr;
#endif
}

const vxrows::Loops& vxrows::Best() {
    static const Loops& best = Sse2() != nullptr ? *Sse2() : Portable();
    return best;
}
