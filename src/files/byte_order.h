/*
 * Converts 1-, 2-, 4- and 8-byte scalars, integer or floating point, to and from little-endian
 * bytes by shifting through an unsigned integer of the same width, so the bytes match on any host.
 */
#pragma once
// Little-endian encoding of scalars, byte by byte, so the layout never depends on the host.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename T> T VXLoadLE(const uint8_t* bytes) {
    using U = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U value = 0;
    // Each byte is widened to U before the shift, so shifts of up to 56 bits happen in 64-bit
    // width.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return std::bit_cast<T>(value);
}

template <typename T> void VXStoreLE(T value, uint8_t* bytes) {
    using U = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U bits = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}
