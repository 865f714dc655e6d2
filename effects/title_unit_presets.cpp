// Motion presets: key frames generated from a unit's play mode.
//
// Whole-unit presets write up to five key frames of the unit as one piece into the array they
// are given; the engine then composes the unit into one picture and moves that. Per-piece
// presets give every rendered piece (a character, or a tile) key frames of its own in the
// piece key buffers and a start frame of its own, so that pieces enter one after another:
// piece i starts at S + i d and has E - (n - 1) d frames, at least 2.
//
// Positions are computed in wide integers and stored in the 16-bit fields of the record
// clamped to their range, so a unit far outside the frame cannot wrap around to the other
// side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "effects/effects_globals.h"
#include "model/title_model.h"
#include "model/title_unit.h"

namespace {

// Percentage of the path covered at half time; above 50 a piece starts fast and slows down towards
// its place.
constexpr int kEase = 70;
// The per-piece generators reset this many records of each key buffer before placing keys.
constexpr int kResetKeys = 10;

// A plain cast would turn 40000 into -25536, on the far side of the frame; here it becomes 32767.
int16_t Pos(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

void SetPos(KeyFrameRecord& k, int64_t x, int64_t y) {
    k.x = Pos(x);
    k.y = Pos(y);
}

void SetScale(KeyFrameRecord& k, float s) { k.scaleX = k.scaleY = s; }

// Callers apply this to both keys of a track, so the clip interpolates from zero to zero and stays
// zero throughout.
void OwnClip(KeyFrameRecord& k) { k.clipLeft = k.clipTop = k.clipRight = k.clipBottom = 0; }

// The unit's rectangle and sizes in the names the presets use.
struct Box {
    // The constructor's initialisers run in this declaration order, and W, H, cx and cy are
    // computed from the edges, so the edges must stay declared first.
    int64_t L, T, R, B, W, H, cx, cy;
    explicit Box(const RECT& r)
        : L(r.left), T(r.top), R(r.right), B(r.bottom), W(R - L), H(B - T), cx((L + R) / 2),
          cy((T + B) / 2) {}
};

// Piece i at rest: its size, edges and centre in frame pixels.
struct Piece {
    // Order matters here too: right and bottom need left, top and the sizes, and px and py need
    // the edges.
    int64_t w, h, left, top, right, bottom, px, py;
    Piece(const CTitleUnit& u, int i)
        : w(u.m_pieceWidth[i]), h(u.m_pieceHeight[i]), left(int64_t(u.m_rect.left) + u.m_pieceX[i]),
          top(int64_t(u.m_rect.top) + u.m_pieceY[i]), right(left + w), bottom(top + h),
          px(left + w / 2), py(top + h / 2) {}
};

// Steps of one pixel per step in (ex, ey) until the unit no longer overlaps the frame; the
// offset at that step, or (0, 0) when the unit is not on screen at rest. Found directly: each
// of the overlap conditions fails first at a step count of its own.
void OffscreenOffset(CTitleUnit& u, int ex, int ey, int64_t& dx, int64_t& dy) {
    // Zeroed first, so that both early returns leave a valid offset of nothing.
    dx = dy = 0;
    if (!u.IsOnScreenAt(0, 0)) return;
    int64_t k = INT64_MAX;
    const RECT& r = u.m_rect;
    // IsOnScreenAt still counts an edge at 0 as visible, hence the + 1: right = 200 needs 201
    // steps to the left. Towards the right, left = 100 in a frame 720 wide needs 620. On a
    // diagonal the smaller count wins: with right = 200 and bottom = 90, moving up and left ends
    // after 91 steps, past the top edge.
    if (ex < 0) k = std::min<int64_t>(k, int64_t(r.right) + 1);
    if (ex > 0) k = std::min<int64_t>(k, int64_t(g_frameWidth) - r.left);
    if (ey < 0) k = std::min<int64_t>(k, int64_t(r.bottom) + 1);
    if (ey > 0) k = std::min<int64_t>(k, int64_t(g_frameHeight) - r.top);
    if (k == INT64_MAX) return;
    dx = k * ex;
    dy = k * ey;
}

}  // namespace

// ---- shared steps of the per-piece generators ----

namespace {

// Resets the first records of every piece's key buffer and the generator state; false when the
// unit has no pieces to move or the buffers are missing.
bool BeginPieces(CTitleUnit& u, int keys) {
    // The checks come before any write, so a refused unit keeps its generator state. Callers build
    // Piece objects and divide by the piece count after this call, relying on at least one piece.
    const int n = u.m_pieceCount;
    if (n <= 0 || n > kPieceKeyBuffers) return false;
    for (int i = 0; i < n; ++i)
        if (!g_pieceKeyBuffers[i]) return false;
    KeyFrameRecord rest;
    u.InitKeyFrame(&rest);
    // kResetKeys must not exceed kPieceKeyCapacity, the number of records in a buffer.
    for (int i = 0; i < n; ++i) std::fill_n(g_pieceKeyBuffers[i], kResetKeys, rest);
    // These are defaults for the generator to adjust afterwards. The frame count in particular is
    // replaced by the staggering step, so that step has to follow this call.
    u.m_anim.keyCount = keys;
    u.m_anim.framesPerPiece = std::max(u.m_effectLength, 1);
    u.m_anim.pieceCount = n;
    u.m_anim.trackMode = 0;
    u.m_anim.ease = kEase;
    return true;
}

// Start frames S + order(i) d, at most S + E - 1 so that every piece shows before the effect
// ends; frames per piece E - (n - 1) d, at least 2.
template <typename Order>
void StaggerBy(CTitleUnit& u, int64_t d, Order order) {
    // With S = 10, E = 50, five pieces and d = 6, the starts are 10, 16, 22, 28 and 34, and every
    // piece gets 50 - 24 = 26 frames. The last piece then ends on frame 59, the effect's final
    // frame.
    const int n = u.m_pieceCount;
    const int64_t S = u.m_startFrame, E = u.m_effectLength;
    const int64_t last = S + std::max<int64_t>(E, 1) - 1;
    for (int i = 0; i < n; ++i)
        u.m_pieceStartFrame[i] = static_cast<int32_t>(std::min(S + int64_t(order(i)) * d, last));
    // The upper bound is raised to 2 as well, because std::clamp requires that its lower bound not
    // exceed the upper one.
    u.m_anim.framesPerPiece =
        static_cast<int32_t>(std::clamp<int64_t>(E - int64_t(n - 1) * d, 2, std::max<int64_t>(E, 2)));
}

void Stagger(CTitleUnit& u, int64_t d) {
    StaggerBy(u, d, [](int i) { return i; });
}

// A step of 0 gives all pieces the same start and the full effect length, or 2 frames if the
// effect is shorter.
void AllAtOnce(CTitleUnit& u) { Stagger(u, 0); }

// Key frame j of piece i, reset to the default key frame and placed at (x, y).
KeyFrameRecord& KeyAt(CTitleUnit& u, int i, int j, int64_t x, int64_t y) {
    // The returned reference points into the shared buffer, so callers can set scale, alpha or
    // turn on it directly. Do that after this call, since placing the same key again resets those
    // fields.
    KeyFrameRecord& k = g_pieceKeyBuffers[i][j];
    u.InitKeyFrame(&k);
    SetPos(k, x, y);
    return k;
}

}  // namespace

// ---- whole-unit presets ----

int CTitleUnit::BuildPresetKeyFrames(KeyFrameRecord* out, int keep) {
    // Returns the number of keys written, or 0 when the mode belongs to none of the presets tried.
    // Each whole-unit preset checks the mode before it writes, so a refusal leaves the array
    // intact for the next one. A non-zero keep expects the piece key buffers to be allocated
    // already, as BuildAnimation does.
    if (!out || m_playMode == PM_STATIC) return 0;
    int k = PresetFadeOrFly(out);
    if (k == 0) k = PresetCurvedPath(out);
    if (k == 0) k = PresetSlideInBox(out);
    if (k != 0) return k;

    // The editor's call leaves the unit's generator state and start frames as it found them.
    AnimParams savedAnim = m_anim;
    int32_t* savedStarts = nullptr;
    // AllocPieceKeyBuffers deletes whatever the global buffers held, so a call with keep = 0 must
    // not come while BuildAnimation is still using them.
    if (keep == 0) {
        savedStarts = new (std::nothrow) int32_t[kUnitMaxPieces];
        if (!savedStarts) return 0;
        std::copy_n(m_pieceStartFrame, kUnitMaxPieces, savedStarts);
        if (!AllocPieceKeyBuffers()) {
            FreePieceKeyBuffers();
            delete[] savedStarts;
            return 0;
        }
    }
    const int n = std::min(PiecePathPreset(), kPieceKeyCapacity);
    if (n > 0 && g_pieceKeyBuffers[0]) {
        const Box b(m_rect);
        // The path of piece 0 stands in for that of the whole unit and is moved so that it ends at
        // the unit's centre.
        std::copy_n(g_pieceKeyBuffers[0], n, out);
        // A two-key path is shifted as a whole. If piece 0 goes from (80, 80) to (100, 50) and the
        // unit's centre is (300, 50), the unit goes from (280, 80) to (300, 50). Longer paths keep
        // their points, and just the final key is moved.
        if (n < 3) {
            const int64_t dx = b.cx - out[std::min(1, n - 1)].x;
            const int64_t dy = b.cy - out[std::min(1, n - 1)].y;
            for (int i = 0; i < n; ++i) SetPos(out[i], out[i].x + dx, out[i].y + dy);
        }
        SetPos(out[n - 1], b.cx, b.cy);
    }
    if (keep != 0) return std::max(n, 0);
    FreePieceKeyBuffers();
    m_anim = savedAnim;
    std::copy_n(savedStarts, kUnitMaxPieces, m_pieceStartFrame);
    delete[] savedStarts;
    return std::max(n, 0);
}

// Two keys: a start chosen by the mode, then the default key frame at rest. For mode 4 a unit 200
// wide starts with its centre at -100, so it spans -200 to 0, just left of the frame.
int CTitleUnit::PresetFadeOrFly(KeyFrameRecord* out) {
    const Box b(m_rect);
    int64_t x = b.cx, y = b.cy;
    switch (m_playMode) {
    case 2: break;
    case 4: x = -b.W / 2; break;
    case 11: x = g_frameWidth + b.W / 2; break;
    case 16: y = g_frameHeight + b.H / 2; break;
    case 22: y = -b.H / 2; break;
    default: return 0;
    }
    InitKeyFrame(&out[0]);
    InitKeyFrame(&out[1]);
    SetPos(out[0], x, y);
    // Both positions are equal here, so InterpolateTrack finds no path length and divides the
    // frames evenly, and the alpha climbs at a steady rate.
    if (m_playMode == 2) out[0].alpha = 0;
    return 2;
}

// The start lies one full unit size away in the direction (sx, sy). In mode 28 a unit of 100 x 40
// centred at (300, 200) starts at (200, 160).
int CTitleUnit::PresetSlideInBox(KeyFrameRecord* out) {
    int sx, sy;
    switch (m_playMode) {
    case 5: sx = -1, sy = 0; break;
    case 10: sx = 1, sy = 0; break;
    case 17: sx = 0, sy = 1; break;
    case 23: sx = 0, sy = -1; break;
    case 28: sx = -1, sy = -1; break;
    case 32: sx = 1, sy = -1; break;
    case 36: sx = 1, sy = 1; break;
    case 40: sx = -1, sy = 1; break;
    default: return 0;
    }
    const Box b(m_rect);
    InitKeyFrame(&out[0]);
    InitKeyFrame(&out[1]);
    SetPos(out[0], b.cx + sx * b.W, b.cy + sy * b.H);
    OwnClip(out[0]);
    OwnClip(out[1]);
    return 2;
}

// Writes the points before the last key, which stays at rest. UseSplinePreset runs these keys
// through the Hermite spline, which rounds the sideways offsets into a curve.
int CTitleUnit::PresetCurvedPath(KeyFrameRecord* out) {
    if (m_playMode < 49 || m_playMode > 59) return 0;
    const Box b(m_rect);
    const int64_t cx = b.cx, cy = b.cy, B = b.B, R = b.R;
    // DH and DW bring the unit's top or left edge to the frame's bottom or right edge: with a top
    // of 400 in a frame 576 high, adding 176 puts the top at 576. Subtracting B or R likewise
    // brings the opposite edge to 0.
    const int64_t DH = g_frameHeight - b.T, DW = g_frameWidth - b.L;
    int64_t p[3][2];
    auto set = [&](int i, int64_t x, int64_t y) { p[i][0] = x, p[i][1] = y; };
    switch (m_playMode) {
    // The remaining distance falls by thirds while the path sways 100 pixels to either side. With
    // B = 300 and cy = 280 the heights are -20, 80 and 180, then 280 at rest.
    case 49: set(0, cx, cy - B), set(1, cx - 100, cy - 2 * B / 3), set(2, cx + 100, cy - B / 3); break;
    case 50: set(0, cx, cy - B), set(1, cx + 100, cy - 2 * B / 3), set(2, cx - 100, cy - B / 3); break;
    case 51: set(0, cx, cy + DH), set(1, cx + 100, cy + 2 * DH / 3), set(2, cx - 100, cy + DH / 3); break;
    case 52: set(0, cx, cy + DH), set(1, cx - 100, cy + 2 * DH / 3), set(2, cx + 100, cy + DH / 3); break;
    case 53: set(0, cx - R, cy), set(1, cx - 2 * R / 3, cy - 50), set(2, cx - R / 3, cy + 50); break;
    case 54: set(0, cx - R, cy), set(1, cx - 2 * R / 3, cy + 50), set(2, cx - R / 3, cy - 50); break;
    case 55: set(0, cx + DW, cy), set(1, cx + 2 * DW / 3, cy - 50), set(2, cx + DW / 3, cy + 50); break;
    case 56: set(0, cx + DW, cy), set(1, cx + 2 * DW / 3, cy + 50), set(2, cx + DW / 3, cy - 50); break;
    case 57: set(0, cx, cy - 100), set(1, cx - 100, cy - 50), set(2, cx + 100, cy - 25); break;
    case 58: set(0, cx, cy - 100), set(1, cx + 100, cy - 50), set(2, cx - 100, cy - 25); break;
    case 59: set(0, cx, cy - b.H / 10), set(1, cx, cy + b.H / 10), set(2, cx, cy); break;
    }
    // Mode 59 has three keys, so its first two points are placed and the third key is the rest
    // position.
    const int count = m_playMode == 59 ? 3 : 4;
    for (int i = 0; i < count; ++i) InitKeyFrame(&out[i]);
    for (int i = 0; i < count - 1; ++i) SetPos(out[i], p[i][0], p[i][1]);
    if (m_playMode == 57 || m_playMode == 58) {
        SetScale(out[0], 0.1f);
        SetScale(out[1], 0.4f);
        SetScale(out[2], 0.7f);
    } else if (m_playMode == 59) {
        // Frames are shared out by path length, so the small vertical offsets also set the timing:
        // growing to 2.0 covers H / 5 and settling covers H / 10, which gives growth about two
        // thirds of the frames.
        SetScale(out[0], 0.1f);
        SetScale(out[1], 2.0f);
    }
    return count;
}

// Enters from the side (ex, ey), passes through rest at the untouched middle key and leaves on the
// opposite side. The alpha starts to fall after the middle key. A unit that is off screen at rest
// gets zero offsets and fades in place.
int CTitleUnit::PresetFlyThrough(KeyFrameRecord* out) {
    int ex, ey;
    switch (m_playMode) {
    case 8: ex = -1, ey = 0; break;
    case 14: ex = 1, ey = 0; break;
    case 20: ex = 0, ey = 1; break;
    case 26: ex = 0, ey = -1; break;
    case 30: ex = -1, ey = -1; break;
    case 34: ex = 1, ey = -1; break;
    case 38: ex = 1, ey = 1; break;
    case 42: ex = -1, ey = 1; break;
    default: return 0;
    }
    const Box b(m_rect);
    int64_t dx, dy;
    for (int i = 0; i < 3; ++i) InitKeyFrame(&out[i]);
    OffscreenOffset(*this, ex, ey, dx, dy);
    SetPos(out[0], b.cx + dx, b.cy + dy);
    OffscreenOffset(*this, -ex, -ey, dx, dy);
    SetPos(out[2], b.cx + dx, b.cy + dy);
    out[2].alpha = 0;
    return 3;
}

// Shares the entry of PresetFlyThrough but stops at rest, so the second key keeps its defaults.
int CTitleUnit::PresetDiagonalFly(KeyFrameRecord* out) {
    int ex, ey;
    switch (m_playMode) {
    case 29: ex = -1, ey = -1; break;
    case 33: ex = 1, ey = -1; break;
    case 37: ex = 1, ey = 1; break;
    case 41: ex = -1, ey = 1; break;
    default: return 0;
    }
    const Box b(m_rect);
    int64_t dx, dy;
    InitKeyFrame(&out[0]);
    InitKeyFrame(&out[1]);
    OffscreenOffset(*this, ex, ey, dx, dy);
    SetPos(out[0], b.cx + dx, b.cy + dy);
    return 2;
}

int CTitleUnit::PresetClipWipe(KeyFrameRecord* out) {
    // the clip edges of the first key frame as fractions (left, top, right, bottom) of the unit
    static const struct { int mode, f[4]; } kWipes[] = {
        {3, {0, 0, 0, 1}},  {9, {1, 0, 1, 1}},  {15, {0, 1, 1, 1}}, {21, {0, 0, 1, 0}},
        {27, {0, 0, 0, 0}}, {31, {1, 0, 1, 0}}, {35, {1, 1, 1, 1}}, {39, {0, 1, 0, 1}},
    };
    // Stays null for a mode outside the table, which tells the caller to try the next preset.
    const int* f = nullptr;
    for (const auto& w : kWipes)
        if (w.mode == m_playMode) f = w.f;
    if (!f) return 0;
    const RECT& r = m_rect;
    const int W = r.right - r.left, H = r.bottom - r.top;
    InitKeyFrame(&out[0]);
    InitKeyFrame(&out[1]);
    // A fraction of 0 is the left or top edge and 1 the opposite one. Mode 3 starts as a
    // full-height strip of no width on the left edge and opens to the right; mode 35 starts as a
    // point in the bottom right corner. The position is the same in both keys, so just the clip
    // moves.
    out[0].clipLeft = r.left + f[0] * W;
    out[0].clipTop = r.top + f[1] * H;
    out[0].clipRight = r.left + f[2] * W;
    out[0].clipBottom = r.top + f[3] * H;
    out[1].clipLeft = r.left;
    out[1].clipTop = r.top;
    out[1].clipRight = r.right;
    out[1].clipBottom = r.bottom;
    return 2;
}

int CTitleUnit::PresetStretch(KeyFrameRecord* out) {
    const Box b(m_rect);
    KeyFrameRecord k;
    InitKeyFrame(&k);
    switch (m_playMode) {
    // The centre starts a twentieth of the size in from the edge the unit grows from. With W = 200
    // in mode 43 it is L + 10, so a picture a tenth as wide, scaled about that centre, covers L to
    // L + 20.
    case 43: k.scaleX = 0.1f, SetPos(k, b.L + static_cast<int64_t>(b.W / 2 * 0.1), b.cy); break;
    case 44: k.scaleX = 0.1f, SetPos(k, b.R - static_cast<int64_t>(b.W / 2 * 0.1), b.cy); break;
    case 45: k.scaleY = 0.1f, SetPos(k, b.cx, b.B - static_cast<int64_t>(b.H / 2 * 0.1)); break;
    case 46: k.scaleY = 0.1f, SetPos(k, b.cx, b.T + static_cast<int64_t>(b.H / 2 * 0.1)); break;
    case 47: k.scaleX = 0.1f; break;
    case 48: k.scaleY = 0.1f; break;
    case 60: SetScale(k, 0.1f); break;
    case 61:
        // a unit without width has nothing to shrink from the frame's width
        if (b.W <= 0) return 0;
        // Starts as wide as the frame: a unit 180 wide in a frame of 720 begins at scale 4.
        SetScale(k, static_cast<float>(g_frameWidth) / static_cast<float>(b.W));
        break;
    default: return 0;
    }
    // Written only once a mode has matched, so a refusal leaves the caller's array unchanged.
    out[0] = k;
    InitKeyFrame(&out[1]);
    return 2;
}

// ---- per-piece presets ----

int CTitleUnit::PiecesFlyIn() {
    const int mode = m_playMode;
    if (!((mode >= 65 && mode <= 76) || mode == 160 || mode == 161)) return 0;
    if (!BeginPieces(*this, 2)) return 0;
    const Box b(m_rect);
    const int n = m_pieceCount;
    const int64_t FW = g_frameWidth, FH = g_frameHeight;
    // Safe to build only after BeginPieces has confirmed that there is a piece 0.
    const int64_t x0_160 = Piece(*this, 0).px;
    const int m = n / 2;
    const int64_t xm = Piece(*this, m).px;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        int64_t x = p.px, y = p.py;
        switch (mode) {
        // Modes 65 to 68 shift all pieces by the same amount, so the text keeps its spacing while
        // it is outside the frame.
        case 65: x = p.px - b.R; break;
        case 66: x = p.px - b.L + FW; break;
        case 67: y = p.py - b.T + FH + b.H; break;
        case 68: y = p.py - b.T - b.H; break;
        // The order within the line matters: x uses the y just computed. A sideways offset equal
        // to the vertical distance makes the path a 45 degree diagonal, for example 395 pixels
        // both ways when y moves from 200 to 595.
        case 69: y = p.py - b.T + FH - 1, x = p.px - std::llabs(p.py - y); break;
        case 70: y = p.py - b.T - b.H, x = p.px - std::llabs(p.py - y); break;
        case 71: y = p.py - b.T + FH - 1, x = p.px + std::llabs(p.py - y); break;
        case 72: y = p.py - b.T - b.H, x = p.px + std::llabs(p.py - y); break;
        // Modes 73 to 76 start all pieces at one common point, from which they fan out to their
        // places.
        case 73: x = FW / 2, y = FH + b.H; break;
        case 74: x = -b.W, y = b.cy; break;
        case 75: x = FW + b.W / 2, y = b.cy; break;
        case 76: x = FW / 2, y = -b.H / 2; break;
        // Spreads the pieces out to the right of the first one, which stays put. With x0_160 =
        // 110, FW = 720, W = 300 and five pieces the spread is 610, so the starts lie 122 pixels
        // apart.
        case 160: x = x0_160 + i * std::max(2 * b.W, FW - x0_160) / n; break;
        case 161: {
            // Spreads them to both sides of the middle piece. With five pieces, xm = 360, FW = 720
            // and W = 300, D is 720 and the starts are -120, 120, 360, 600 and 840.
            const int64_t D = 2 * std::max({b.W / 2, xm, FW - xm});
            x = xm + (i - m) * D / (m + 1);
            break;
        }
        }
        KeyAt(*this, i, 0, x, y);
        KeyAt(*this, i, 1, p.px, p.py);
    }
    // The spread pieces close up together, and an ease below 50 makes them start slowly and speed
    // up.
    if (mode == 160 || mode == 161) {
        AllAtOnce(*this);
        m_anim.ease = 40;
    } else {
        // Dividing by n + 3 leaves every piece at least four steps of its own. With E = 100 and
        // seven pieces the step is 10 and each piece moves for 40 frames.
        Stagger(*this, m_effectLength / (n + 3));
    }
    return 1;
}

int CTitleUnit::PiecesGrowIn() {
    const int mode = m_playMode;
    // The number added to n in the divisor below sets how far neighbours overlap. With extra = 0,
    // E = 100 and five pieces, the step and the frames per piece are both 20, so one piece
    // finishes as the next begins.
    int keys, extra;
    switch (mode) {
    case 62: keys = 2, extra = 0; break;
    case 63: keys = 4, extra = 3; break;
    case 64: keys = 3, extra = 5; break;
    case 77: case 80: keys = 2, extra = 3; break;
    case 78: case 79: keys = 2, extra = 1; break;
    default: return 0;
    }
    if (!BeginPieces(*this, keys)) return 0;
    const Box b(m_rect);
    const int n = m_pieceCount;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        // The final key is placed before the others because mode 63 reads it for its midpoint.
        KeyFrameRecord& last = KeyAt(*this, i, keys - 1, p.px, p.py);
        switch (mode) {
        case 62: {
            KeyFrameRecord& k = KeyAt(*this, i, 0, p.px - 100, p.py - 100);
            k.alpha = 100;
            SetScale(k, 0.2f);
            break;
        }
        case 63: {
            KeyAt(*this, i, 0, g_frameWidth / 2, int64_t(g_frameHeight) + b.H);
            const KeyFrameRecord& k1 = KeyAt(*this, i, 1, b.R + 10, p.py);
            KeyAt(*this, i, 2, (int64_t(k1.x) + last.x) / 2 + 20, (int64_t(k1.y) + last.y) / 2);
            break;
        }
        case 64:
            SetScale(KeyAt(*this, i, 0, p.px, p.py - b.H / 5), 0.1f);
            SetScale(KeyAt(*this, i, 1, p.px, p.py + b.H / 5), 1.5f);
            break;
        // The small side starts against one edge. A piece 40 high in mode 77 has its centre at top
        // + 2 and a scaled height of 4; mode 80 puts the centre at top + 38, against the bottom.
        case 77: KeyAt(*this, i, 0, p.px, p.top + p.h / 20).scaleY = 0.1f; break;
        case 78: KeyAt(*this, i, 0, p.left + p.w / 20, p.py).scaleX = 0.1f; break;
        case 79: KeyAt(*this, i, 0, p.right - p.w / 20, p.py).scaleX = 0.1f; break;
        case 80: KeyAt(*this, i, 0, p.px, p.top + 19 * p.h / 20).scaleY = 0.1f; break;
        }
    }
    const int64_t d = m_effectLength / (n + extra);
    // Mode 79 runs from the last piece to the first: with four pieces the orders are 3, 2, 1, 0.
    if (mode == 79)
        StaggerBy(*this, d, [n](int i) { return n - 1 - i; });
    else
        Stagger(*this, d);
    return 1;
}

int CTitleUnit::PiecesHop() {
    const int mode = m_playMode;
    if (mode < 81 || mode > 84) return 0;
    if (!BeginPieces(*this, 3)) return 0;
    const int n = m_pieceCount;
    // sx picks the side a piece starts from, and sy whether the hop goes up or down. In mode 81 a
    // piece of 20 x 40 at (100, 50) goes (110, 50), (105, 30), (100, 50).
    const int sx = (mode == 81 || mode == 83) ? 1 : -1;
    const int sy = mode <= 82 ? -1 : 1;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        KeyAt(*this, i, 0, p.px + sx * (p.w / 2), p.py);
        KeyAt(*this, i, 1, p.px + sx * (p.w / 4), p.py + sy * (p.h / 2));
        KeyAt(*this, i, 2, p.px, p.py);
    }
    Stagger(*this, m_effectLength / (n + 3));
    return 1;
}

int CTitleUnit::PiecesSwing() {
    const int mode = m_playMode;
    if (mode < 93 || mode > 96) return 0;
    if (!BeginPieces(*this, 4)) return 0;
    const Box b(m_rect);
    const int n = m_pieceCount;
    // 93, 95 swing out by a quarter then a half; 94, 96 the other way round
    const int64_t a = (mode == 93 || mode == 95) ? b.W / 4 : b.W / 2;
    const int64_t c = (mode == 93 || mode == 95) ? b.W / 2 : b.W / 4;
    const int sy = mode <= 94 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        // With W = 400 and H = 50, mode 93 starts 100 left and 100 above, swings to 200 right at
        // the piece's own height, then to 100 right and 50 below, growing on the way to rest.
        SetScale(KeyAt(*this, i, 0, p.px - a, p.py - sy * 2 * b.H), 0.1f);
        SetScale(KeyAt(*this, i, 1, p.px + c, p.py), 0.4f);
        SetScale(KeyAt(*this, i, 2, p.px + a, p.py + sy * b.H), 0.8f);
        KeyAt(*this, i, 3, p.px, p.py);
    }
    Stagger(*this, m_effectLength / (n + 5));
    return 1;
}

int CTitleUnit::PiecesScatter() {
    const int mode = m_playMode;
    if (mode < 97 || mode > 105) return 0;
    const int keys = mode == 99 ? 5 : 2;
    if (!BeginPieces(*this, keys)) return 0;
    const Box b(m_rect);
    const int n = m_pieceCount;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        if (mode == 97 || mode == 98) {
            // Angles run over half a circle of radius 2 H, and the alternating sign sends odd
            // pieces above the row and even ones below. With four pieces, piece 2 is at 1.57,
            // almost straight below its place.
            const double theta = i * 3.14 / n;
            const double r = 2.0 * static_cast<double>(b.H);
            const double sy = (i % 2 == 0) ? 1.0 : -1.0;
            const int64_t x = static_cast<int64_t>(static_cast<double>(p.px) - r * std::cos(theta));
            const int64_t y =
                static_cast<int64_t>(static_cast<double>(p.py) + sy * r * std::sin(theta));
            // The index of the scattered key: mode 97 gathers the pieces from the ring, mode 98
            // starts at rest and scatters them.
            const int ring = mode == 97 ? 0 : 1;
            SetScale(KeyAt(*this, i, ring, x, y), 0.1f);
            KeyAt(*this, i, 1 - ring, p.px, p.py);
        } else if (mode == 99) {
            // Advances a quarter of the unit's width per key, dipping one unit height below the
            // row and then rising as far above it.
            KeyAt(*this, i, 0, p.px + b.W, p.py);
            KeyAt(*this, i, 1, p.px + 3 * b.W / 4, p.py + b.H);
            KeyAt(*this, i, 2, p.px + b.W / 2, p.py);
            KeyAt(*this, i, 3, p.px + b.W / 4, p.py - b.H);
            KeyAt(*this, i, 4, p.px, p.py);
        } else {
            // Modes 100 to 105 do not move the pieces; the track mode set below tells them apart.
            KeyAt(*this, i, 0, p.px, p.py);
            KeyAt(*this, i, 1, p.px, p.py);
        }
    }
    if (mode == 99)
        Stagger(*this, m_effectLength / (n + 5));
    else
        AllAtOnce(*this);
    // InterpolatePieces takes a non-zero track mode as a request for the spline, but two keys are
    // interpolated straight regardless, so these numbers do not change the frame table.
    if (mode == 100) m_anim.trackMode = 9000;
    if (mode >= 101) m_anim.trackMode = mode;
    return 1;
}

// Returns the key count rather than 1, because UseUserKeyFrames stores it and BuildPresetKeyFrames
// copies that many keys.
int CTitleUnit::PiecePathPreset() {
    const int mode = m_playMode;
    if (!((mode >= 85 && mode <= 92) || mode == 106 || mode == 107 || mode == 150)) return 0;
    const int64_t E = m_effectLength;
    // Refused before BeginPieces, so an effect too short for five keys leaves the generator state
    // alone.
    if (mode == 150 && E < 5) return 0;
    const int keys = (mode == 87) ? 3 : (mode == 106 || mode == 107) ? 2 : 5;
    if (!BeginPieces(*this, keys)) return 0;
    const Box b(m_rect);
    const int n = m_pieceCount;
    const int64_t L = b.L, T = b.T, R = b.R, B = b.B, W = b.W, H = b.H, cx = b.cx, cy = b.cy;
    const int64_t FW = g_frameWidth;
    for (int i = 0; i < n; ++i) {
        const Piece p(*this, i);
        const int64_t h = p.h, w = p.w;
        // Four points are enough for the longest path, since the last key is the piece's own rest
        // position. Only the first keys - 1 entries are used.
        int64_t q[4][2] = {};
        auto set = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                       int64_t x3, int64_t y3) {
            q[0][0] = x0, q[0][1] = y0, q[1][0] = x1, q[1][1] = y1;
            q[2][0] = x2, q[2][1] = y2, q[3][0] = x3, q[3][1] = y3;
        };
        switch (mode) {
        // The points of modes 85, 86 and 88 to 92 come from the unit's rectangle, so the pieces
        // follow one another along a common path and part on the last leg.
        case 85: set(cx, T, L - W, cy, cx, B + h / 2, R + W, B); break;
        case 86: set(cx, T, R, cy, cx, B + h / 2, L, B); break;
        case 87: {
            // D carries the unit's left edge to the frame's right edge. With L = 120 and FW = 720
            // a piece starts 600 to the right, and halfway in it is 300 to the right and 200
            // lower.
            const int64_t D = FW - L;
            set(p.px + D, p.py, p.px + D / 2, p.py + D / 3, 0, 0, 0, 0);
            break;
        }
        case 88: set(R, T + H / 2, cx, T - H, L - w / 2, T + H / 2, L, B + H); break;
        case 89: set(L, T + H / 2, cx, B + H, R + w / 2, T + H / 2, R, T - H); break;
        case 90: set(L, T + H / 2, cx, T - H, R + w / 2, T + H / 2, R, B + H); break;
        case 91: set(cx, B, R + W, cy, cx, T - h / 2, L - W, T); break;
        case 92: set(cx, B, L - W, cy, cx, T - h / 2, R + W, T); break;
        case 106: set(p.px, p.py, 0, 0, 0, 0, 0, 0); break;
        case 107: set(p.px - w, p.py + h, 0, 0, 0, 0, 0, 0); break;
        case 150: {
            // For a piece at 360 in a frame of 720 the x positions are 720, 600, 540 and 480, then
            // 360, while y swings 100 up and 100 down.
            const int64_t X = p.px;
            set(FW, p.py, FW - X / 3, p.py - 100, FW - X / 2, p.py, FW - 2 * X / 3, p.py + 100);
            break;
        }
        }
        for (int j = 0; j < keys - 1; ++j) KeyAt(*this, i, j, q[j][0], q[j][1]);
        KeyAt(*this, i, keys - 1, p.px, p.py);
        if (mode == 107) SetScale(g_pieceKeyBuffers[i][0], 2.0f);
        if (mode == 150) {
            static const float kScales[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
            for (int j = 0; j < 5; ++j) SetScale(g_pieceKeyBuffers[i][j], kScales[j]);
            // InterpolatePieces looks at turn on the first key alone; this makes the piece point
            // along its path until it stands upright in the last frame.
            g_pieceKeyBuffers[i][0].turn = 1;
        }
    }
    if (mode == 106 || mode == 107) {
        // each piece shows up at its own share of the effect and plays all of it
        const int64_t S = m_startFrame;
        const int64_t last = S + std::max<int64_t>(E, 1) - 1;
        for (int i = 0; i < n; ++i) {
            // With S = 10, E = 50 and four pieces the starts are 10, 22, 35 and 47. Multiplying
            // before dividing keeps the remainder from being lost.
            int64_t start = S + E * i / n;
            // A start that works out at frame 0 moves to frame 1, unless the limit below is itself
            // 0, as in a one-frame effect starting at 0.
            if (mode == 106 && start == 0) start = 1;
            m_pieceStartFrame[i] = static_cast<int32_t>(std::min(start, last));
        }
        m_anim.framesPerPiece = static_cast<int32_t>(std::max<int64_t>(E, 1));
    } else {
        Stagger(*this, E / (n + 3));
    }
    return keys;
}

// Adapts the operator's keys, already copied to every piece by UseUserKeyFrames, to the pieces'
// own places. For other modes it returns 0, and BuildAnimation goes on to move the unit as a whole
// along the same keys.
int CTitleUnit::StaggerPieceTimes() {
    const int mode = m_playMode;
    const bool path = (mode >= 85 && mode <= 92) || mode == 150;
    if (!path && mode != 106 && mode != 107) return 0;
    const int n = m_pieceCount;
    const int K = std::min(m_keyFrameCount, kUnitMaxKeyFrames);
    if (n <= 0 || n > kPieceKeyBuffers || K < 1) return 0;
    const int64_t E = m_effectLength;
    // In modes 106 and 107 the pieces take turns: with E = 60 and four pieces the step is 15 and
    // so is the number of frames per piece.
    const int64_t d = path ? E / (n + 3) : E / n;
    const Box b(m_rect);
    for (int i = 0; i < n; ++i) {
        KeyFrameRecord* k = g_pieceKeyBuffers[i];
        if (!k) return 0;
        const Piece p(*this, i);
        SetPos(k[K - 1], p.px, p.py);
        // With two keys the start gets the piece's offset from the unit's centre, so the pieces
        // travel in parallel: a start at 100, a centre of 300 and a piece at 260 give a path from
        // 60 to 260. With three or more keys the pieces share the earlier points and separate on
        // the last segment.
        if (K < 3) SetPos(k[0], k[0].x + (p.px - b.cx), k[0].y + (p.py - b.cy));
    }
    Stagger(*this, d);
    return 1;
}
