// The effect-flag word of a text or drawing unit: which of its four layers (face, edge,
// shadow, blur) are drawn and in which kind, and the alpha curve the colour functions use.
//
// Bits of the word (others are left as they are):
//   0x1 face on, 0x2 face drawn over the edge (face kind 3),
//   0x10 edge on, 0x20 edge with a colour ramp (edge kind 3),
//   0x100 shadow on, 0x200 one hard copy (kind 3), 0x400 fading (kind 4),
//   0x1000 extruded edge (kind 6), 0x2000 copies of the glyph's own codes (kind 5),
//   0x10000 blur on, 0x20000 blur at half strength (kind 3),
//   0x40000 extrude a shadow even when 0x100 is clear.
// Kinds: face 1 plain, 2 none, 3 inside the edge; edge 1 plain, 2 none, 3 ramped;
// shadow 1 none .. 6 as above; blur 1 none, 2 blur, 3 half strength; layer 4 is only stored.
#pragma once

#include <cstdint>

// Rising from 0 to 255 over indices 0..127. Partial face coverage c (1..63) uses entry 2c,
// a rim code c (129..255) entry 256 - c.
extern const uint8_t g_alphaCurve[128];

// What SetFlags(-1) gives: face, edge and shadow on.
constexpr uint32_t kEffectFlagsAllOn = 0x111;

class CEffectFlags {
public:
    enum : uint32_t {
        kFace = 0x1,
        kFaceOverEdge = 0x2,
        kEdge = 0x10,
        kEdgeRamp = 0x20,
        kShadow = 0x100,
        kShadowHard = 0x200,
        kShadowFading = 0x400,
        kShadowOutline = 0x1000,
        kShadowCopy = 0x2000,
        kBlur = 0x10000,
        kBlurHalf = 0x20000,
        kShadowForced = 0x40000,
    };
    enum { kLayerFace, kLayerEdge, kLayerShadow, kLayerBlur, kLayerExtra, kLayerCount };

    // -1 sets the word to kEffectFlagsAllOn and every kind to 1; any other word is stored and
    // decoded into the first four kinds.
    void SetFlags(uint32_t word);
    // Stores the kind of a layer (0..4) and rewrites that layer's bits; layers outside 0..4 are
    // ignored.
    void SetLayerKind(int layer, int kind);

    bool HasFace() const { return m_word & kFace; }
    bool IsFaceOverEdge() const { return m_word & kFaceOverEdge; }
    bool HasEdge() const { return m_word & kEdge; }
    bool IsEdgeRamp() const { return m_word & kEdgeRamp; }
    bool HasShadow() const { return m_word & kShadow; }
    bool IsShadowHard() const { return m_word & kShadowHard; }
    bool IsShadowFading() const { return m_word & kShadowFading; }
    bool IsShadowOutline() const { return m_word & kShadowOutline; }
    bool IsShadowCopy() const { return m_word & kShadowCopy; }

    uint32_t m_word = 0;
    uint8_t m_kinds[kLayerCount] = {};
};
