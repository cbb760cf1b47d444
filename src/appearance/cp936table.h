#pragma once

#include <QtGlobal>

// Code page 936 as ICU decodes it, written out at build time by tools/cp936tablegen.cpp. Reading a skin
// through the table opens no converter, so ICU's code and data stay out of a clock at rest; being read-only,
// the table costs only the pages a skin's characters fall on. A zero entry is a code whose decoding is not
// one plain character, which the decoder leaves to ICU itself.
namespace Cp936Table {

constexpr int firstLead = 0x81;
constexpr int lastLead = 0xFE;
constexpr int firstTrail = 0x40;
constexpr int lastTrail = 0xFE;
constexpr int trailCount = lastTrail - firstTrail + 1;
// Indexed by byte - 0x80; only 0x80 and 0xFF are characters of their own, the others lead two-byte codes.
constexpr int oneByteCount = 0x80;
constexpr int twoByteCount = (lastLead - firstLead + 1) * trailCount;

extern const char16_t oneByte[oneByteCount];
extern const char16_t twoByte[twoByteCount];

inline char16_t oneByteCode(uchar b)
{
    return oneByte[b - 0x80];
}

constexpr int twoByteIndex(int lead, int trail)
{
    return (lead - firstLead) * trailCount + (trail - firstTrail);
}

inline char16_t twoByteCode(uchar lead, uchar trail)
{
    return twoByte[twoByteIndex(lead, trail)];
}

} // namespace Cp936Table
