#include "platform/pixel_lookup.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12 takes the deliberately undefined register inside its own AVX-512
// intrinsics for an uninitialised variable of ours.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define FROSTO_X86 1
#endif

namespace platform {

namespace {

void plainRow(const std::uint8_t* from, int width, const PixelTable& table, std::uint32_t* to) {
    for (int x = 0; x < width; ++x) to[x] = table[from[x]];
}

#ifdef FROSTO_X86

__attribute__((target("avx2"))) void avx2Row(const std::uint8_t* from, int width, const PixelTable& table,
                                             std::uint32_t* to) {
    const auto* entries = reinterpret_cast<const int*>(table.data());
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i indices =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + x)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_i32gather_epi32(entries, indices, 4));
    }
    plainRow(from + x, width - x, table, to + x);
}

#define FROSTO_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Byte k of every table entry, in entry order.
FROSTO_AVX512 void splitIntoBytes(const PixelTable& table, std::uint8_t (&planes)[4][256]) {
    for (int part = 0; part < 16; ++part) {
        const __m512i entries = _mm512_loadu_si512(table.data() + 16 * part);
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[k] + 16 * part),
                             _mm512_cvtepi32_epi8(_mm512_srli_epi32(entries, 8 * k)));
        }
    }
}

// One plane as four registers of 64 bytes.
struct BytePlane {
    __m512i quarter[4];
};

// Byte k of the entries of 64 indices: the low seven bits pick among 128 bytes
// of each half of the plane, the top bit picks the half.
FROSTO_AVX512 __m512i lookUpBytes(const BytePlane& plane, __m512i indices, __mmask64 upperHalf) {
    const __m512i lower = _mm512_permutex2var_epi8(plane.quarter[0], indices, plane.quarter[1]);
    const __m512i upper = _mm512_permutex2var_epi8(plane.quarter[2], indices, plane.quarter[3]);
    return _mm512_mask_blend_epi8(upperHalf, lower, upper);
}

// Up to 64 pixels; `count` below 64 only at the end of a row, loaded and stored under a mask.
// Planes whose bit is set in `unused` are all zero (the byte no channel uses).
FROSTO_AVX512 void avx512Step(const BytePlane (&planes)[4], unsigned unused, const std::uint8_t* from,
                              int count, std::uint32_t* to) {
    const __mmask64 present = count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
    const __m512i indices = _mm512_maskz_loadu_epi8(present, from);
    const __mmask64 upperHalf = _mm512_movepi8_mask(indices);
    __m512i bytes[4];
    for (int k = 0; k < 4; ++k)
        bytes[k] =
            (unused & 1 << k) != 0 ? _mm512_setzero_si512() : lookUpBytes(planes[k], indices, upperHalf);
    // Bytes to 32-bit pixels; the unpacks work within 128-bit lanes, so lane L of
    // these holds pixels 16L + 0..3, 4..7, 8..11 and 12..15.
    const __m512i low01 = _mm512_unpacklo_epi8(bytes[0], bytes[1]);
    const __m512i high01 = _mm512_unpackhi_epi8(bytes[0], bytes[1]);
    const __m512i low23 = _mm512_unpacklo_epi8(bytes[2], bytes[3]);
    const __m512i high23 = _mm512_unpackhi_epi8(bytes[2], bytes[3]);
    const __m512i first = _mm512_unpacklo_epi16(low01, low23);
    const __m512i second = _mm512_unpackhi_epi16(low01, low23);
    const __m512i third = _mm512_unpacklo_epi16(high01, high23);
    const __m512i fourth = _mm512_unpackhi_epi16(high01, high23);
    // The 4 x 4 lanes transposed into pixel order.
    const __m512i lanes01of12 = _mm512_shuffle_i64x2(first, second, 0x44);
    const __m512i lanes01of34 = _mm512_shuffle_i64x2(third, fourth, 0x44);
    const __m512i lanes23of12 = _mm512_shuffle_i64x2(first, second, 0xee);
    const __m512i lanes23of34 = _mm512_shuffle_i64x2(third, fourth, 0xee);
    const __m512i out[4] = {_mm512_shuffle_i64x2(lanes01of12, lanes01of34, 0x88),
                            _mm512_shuffle_i64x2(lanes01of12, lanes01of34, 0xdd),
                            _mm512_shuffle_i64x2(lanes23of12, lanes23of34, 0x88),
                            _mm512_shuffle_i64x2(lanes23of12, lanes23of34, 0xdd)};
    for (int part = 0; part < 4; ++part) {
        const int left = count - 16 * part;
        if (left <= 0) break;
        const __mmask16 stored = left >= 16 ? __mmask16{0xffff} : static_cast<__mmask16>((1u << left) - 1);
        _mm512_mask_storeu_epi32(to + 16 * part, stored, out[part]);
    }
}

FROSTO_AVX512 void avx512Row(const std::uint8_t (&bytes)[4][256], unsigned unused, const std::uint8_t* from,
                             int width, std::uint32_t* to) {
    BytePlane planes[4];
    for (int k = 0; k < 4; ++k)
        for (int q = 0; q < 4; ++q) planes[k].quarter[q] = _mm512_load_si512(bytes[k] + 64 * q);
    // A first short step brings the stores to whole cache lines, where they are cheapest.
    const auto misalignment = static_cast<int>(reinterpret_cast<std::uintptr_t>(to) % 64 / 4);
    int step = misalignment == 0 || reinterpret_cast<std::uintptr_t>(to) % 4 ? 64 : 16 - misalignment;
    for (int x = 0; x < width; x += step, step = 64)
        avx512Step(planes, unused, from + x, width - x < step ? width - x : step, to + x);
}

#endif

std::vector<LookupWay> waysOfThisProcessor() {
    std::vector<LookupWay> ways{LookupWay::Plain};
#ifdef FROSTO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) ways.push_back(LookupWay::Avx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi")) {
        ways.push_back(LookupWay::Avx512);
    }
#endif
    return ways;
}

}  // namespace

const std::vector<LookupWay>& lookupWays() {
    static const std::vector<LookupWay> ways = waysOfThisProcessor();
    return ways;
}

RowLookup::RowLookup(const PixelTable& table, LookupWay way) : table_(table), way_(way) {
#ifdef FROSTO_X86
    // Made for every present: only the way that reads the planes pays for them.
    if (way_ != LookupWay::Avx512) return;
    splitIntoBytes(table_, planes_);
    for (int k = 0; k < 4; ++k) {
        bool zero = true;
        for (const std::uint32_t entry : table_) zero = zero && (entry >> 8 * k & 0xff) == 0;
        if (zero) unusedPlanes_ |= 1u << k;
    }
#endif
}

void RowLookup::operator()(const std::uint8_t* from, int width, std::uint32_t* to) const {
    if (width <= 0) return;
    switch (way_) {
#ifdef FROSTO_X86
        case LookupWay::Avx2:
            return avx2Row(from, width, table_, to);
        case LookupWay::Avx512:
            return avx512Row(planes_, unusedPlanes_, from, width, to);
#endif
        default:
            return plainRow(from, width, table_, to);
    }
}

}  // namespace platform
