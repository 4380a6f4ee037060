// A nibble run-length code: 4-bit nibbles, the first in the low half of a
// byte. A non-zero nibble stands for itself; 0 followed by k stands for
// k + 1 zero nibbles (1 to 16); three zero nibbles end the stream. Trailing
// zero nibbles are not encoded: the decoder's destination must be cleared to
// the original length.
#pragma once
#include <cstddef>
#include <cstdint>

// Room the encoding of `n` source bytes can take at most.
constexpr size_t NibbleRleEncodeBound(size_t n) { return (3 * n) / 2 + 3; }

// Encodes `n` bytes; returns the encoded length, or 0 when `capacity` is
// below NibbleRleEncodeBound(n).
size_t NibbleRleEncode(const uint8_t* source, uint8_t* destination, size_t n, size_t capacity);
// Decodes up to the end mark (or the end of the input, or of the room);
// returns the whole bytes decoded (nibbles written / 2).
size_t NibbleRleDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* destination, size_t capacity);
