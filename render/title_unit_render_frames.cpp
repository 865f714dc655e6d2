// Reading a unit's animation frame table: the record of a piece at a frame, and the unit's
// depth. The table is built by the animation engine (effects/); the drawing routines of this
// folder read it here, so the reader sits below both.
#include <algorithm>
#include <cstdint>

#include "model/title_unit.h"

int CTitleUnit::GetPieceFrame(int frame, int piece, KeyFrameRecord* out) {
    const bool half = frame >= 10000;
    if (half) frame -= 10000;
    const int g = frame;
    const int S = m_startFrame;
    const int E = m_effectLength;
    const int F = m_anim.framesPerPiece;
    if (frame < S) return 0;
    // a piece the table does not hold (rendered after the build) stands at rest
    if (!m_frameTable || piece < 0 || piece >= m_anim.pieceCount || F < 1) return -1;
    const int s = m_pieceStartFrame[piece];
    if (frame < s) return 0;
    if (frame >= S + E) frame = S + E - 1;

    const KeyFrameRecord* r = m_frameTable + static_cast<int64_t>(piece) * F;
    const int f = frame - s;
    if (f >= F - 1) {
        *out = r[F - 1];
    } else {
        *out = r[f];
        if (half) {
            const KeyFrameRecord& b = r[f + 1];
            out->x = static_cast<int16_t>((b.x - out->x) / 2 + out->x);
            out->y = static_cast<int16_t>((b.y - out->y) / 2 + out->y);
            out->layer = static_cast<int32_t>((static_cast<int64_t>(b.layer) - out->layer) / 2 +
                                              out->layer);
            out->alpha = static_cast<int16_t>((b.alpha - out->alpha) / 2 + out->alpha);
            out->scaleX = (b.scaleX - out->scaleX) * 0.5f + out->scaleX;
            out->scaleY = (b.scaleY - out->scaleY) * 0.5f + out->scaleY;
        }
    }

    const int track = m_anim.trackMode;
    if (track >= 9000) return g - s >= E ? -1 : f + 9000;
    if (track == 0 || track == 1) return 1;
    const int q = f / 5;
    return (q % 2 == 1 && f < F - 1 && g - s < E) ? track + 8000 : -1;
}

int CTitleUnit::GetDepthAtFrame(int frame) {
    if (!m_frameTable || frame - m_startFrame < 0 || m_effectLength < 1) return 0;
    const int f = std::min(frame - m_startFrame, m_effectLength - 1);
    return m_frameTable[f].layer;
}
