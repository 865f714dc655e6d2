// Tile effects: the unit's rendered pieces are composed into one picture of its rectangle and
// cut into a grid of tiles that take the pieces' place for the time of the animation; the
// tiles then move, grow or pop in like pieces of their own. The unit's own pieces are set
// aside in a table of their own and come back when the animation ends.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "effects/effects_globals.h"
#include "model/title_unit.h"
#include "render/image_util.h"

namespace {

constexpr int kFirstTileMode = 120;
constexpr int kLastTileMode = 143;
constexpr int kEase = 70;

// Rows and columns of a tile mode's grid for an effect of E frames over a W x H unit.
void TileGrid(int mode, int E, int W, int H, int& rows, int& columns) {
    static const int kGrid[24][2] = {
        {5, 1}, {1, 5}, {2, 1}, {1, 2}, {4, 1}, {4, 1}, {1, 4}, {1, 4},
        {2, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {2, 2},
        {2, 2}, {10, 1}, {10, 1}, {2, 2}, {0, 1}, {0, 1}, {1, 0}, {1, 0},
    };
    rows = kGrid[mode - kFirstTileMode][0];
    columns = kGrid[mode - kFirstTileMode][1];
    if ((mode == 137 || mode == 138) && E <= 20) rows = E / 2;
    // one tile per row or column, in steps of the effect length
    const int lines = E >= 100 ? 100 : E >= 50 ? 50 : E;
    if (mode == 140 || mode == 141) rows = std::max(0, std::min(lines, H));
    if (mode == 142 || mode == 143) columns = std::max(0, std::min(lines, W));
}

int16_t Pos(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Tile t at rest: size, edges and centre in frame pixels.
struct Tile {
    int64_t w, h, left, top, right, bottom, px, py;
    Tile(const CTitleUnit& u, int t)
        : w(u.m_pieceWidth[t]), h(u.m_pieceHeight[t]), left(int64_t(u.m_rect.left) + u.m_pieceX[t]),
          top(int64_t(u.m_rect.top) + u.m_pieceY[t]), right(left + w), bottom(top + h),
          px(left + w / 2), py(top + h / 2) {}
};

enum Clip { CLIP_FULL, CLIP_BOX, CLIP_OWN };

// Key frame j of tile t: the default key frame at (x, y) with the mode's clip.
KeyFrameRecord& TileKey(CTitleUnit& u, int t, int j, int64_t x, int64_t y, Clip clip) {
    KeyFrameRecord& k = g_pieceKeyBuffers[t][j];
    u.InitKeyFrame(&k);
    k.x = Pos(x);
    k.y = Pos(y);
    if (clip == CLIP_BOX) {
        k.clipLeft = u.m_rect.left;
        k.clipTop = u.m_rect.top;
        k.clipRight = u.m_rect.right;
        k.clipBottom = u.m_rect.bottom;
    } else if (clip == CLIP_OWN) {
        k.clipLeft = k.clipTop = k.clipRight = k.clipBottom = 0;
    }
    return k;
}

// Generator state for n tiles of K key frames, all starting with the unit.
bool BeginTiles(CTitleUnit& u, int keys, int track) {
    const int n = u.m_pieceCount;
    if (n <= 0 || n > kPieceKeyBuffers) return false;
    for (int t = 0; t < n; ++t)
        if (!g_pieceKeyBuffers[t]) return false;
    u.m_anim.keyCount = keys;
    u.m_anim.framesPerPiece = std::max(u.m_effectLength, 1);
    u.m_anim.pieceCount = n;
    u.m_anim.trackMode = track;
    u.m_anim.ease = kEase;
    std::fill_n(u.m_pieceStartFrame, n, u.m_startFrame);
    return true;
}

// Tile t starts at S + position(t) d, never after the effect's last frame; every tile has
// E - (n - 1) d frames, at least 2.
void StaggerTiles(CTitleUnit& u, int64_t d, const std::vector<int>& position) {
    const int n = u.m_pieceCount;
    const int64_t S = u.m_startFrame, E = u.m_effectLength;
    const int64_t last = S + std::max<int64_t>(E, 1) - 1;
    for (int t = 0; t < n; ++t)
        u.m_pieceStartFrame[t] = static_cast<int32_t>(std::min(S + position[t] * d, last));
    u.m_anim.framesPerPiece = static_cast<int32_t>(
        std::clamp<int64_t>(E - int64_t(n - 1) * d, 2, std::max<int64_t>(E, 2)));
}

std::vector<int> InOrder(int n) {
    std::vector<int> p(n);
    for (int t = 0; t < n; ++t) p[t] = t;
    return p;
}

}  // namespace

int CTitleUnit::SetupTileEffect(int firstMode, int lastMode) {
    const int mode = m_playMode;
    if (mode < firstMode || mode > lastMode || mode < kFirstTileMode || mode > kLastTileMode)
        return 0;
    int rows, columns;
    TileGrid(mode, m_effectLength, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, rows,
             columns);
    if (firstMode < 0) return rows * columns;
    // a grid without tiles leaves the unit at rest
    if (rows < 1 || columns < 1) return 0;
    return SplitIntoTiles(rows, columns) && m_pieceCount == rows * columns ? 1 : 0;
}

int CTitleUnit::TilesSlide() {
    if (!SetupTileEffect(120, 129)) return 0;
    const int mode = m_playMode;
    if (!BeginTiles(*this, 2, 0)) return 0;
    const int n = m_pieceCount;
    const int64_t L = m_rect.left, T = m_rect.top, R = m_rect.right, B = m_rect.bottom;
    const Clip clip = mode == 128 || mode == 129 ? CLIP_OWN : CLIP_BOX;
    for (int t = 0; t < n; ++t) {
        const Tile p(*this, t);
        const bool even = t % 2 == 0;
        int64_t x = p.px, y = p.py;
        switch (mode) {
        case 120: case 122: x = even ? L - p.w / 2 : R + p.w / 2; break;
        case 121: case 123: y = even ? T - p.h / 2 : B + p.h / 2; break;
        case 124: x = R + p.w / 2; break;
        case 125: x = L - p.w / 2; break;
        case 126: y = T - p.h / 2; break;
        case 127: y = B + p.h / 2; break;
        case 128: y = even ? p.top + 3 * p.h / 2 : p.top - p.h / 2; break;
        case 129: x = even ? p.left + 3 * p.w / 2 : p.left - p.w / 2; break;
        }
        TileKey(*this, t, 0, x, y, clip);
        TileKey(*this, t, 1, p.px, p.py, clip);
    }
    if (mode >= 124 && mode <= 127) {
        const int64_t m = std::max<int64_t>(m_effectLength / n, 2);
        StaggerTiles(*this, 2 * m / 3, InOrder(n));
    }
    return 1;
}

int CTitleUnit::TilesReveal() {
    if (!SetupTileEffect(130, 143)) return 0;
    const int mode = m_playMode;
    const int keys = (mode >= 131 && mode <= 134) ? 3 : 2;
    if (!BeginTiles(*this, keys, 1)) return 0;
    const int n = m_pieceCount;
    const int64_t L = m_rect.left, T = m_rect.top, B = m_rect.bottom;
    const Clip clip = (mode == 130 || mode == 139 || mode >= 140) ? CLIP_FULL : CLIP_BOX;
    for (int t = 0; t < n; ++t) {
        const Tile p(*this, t);
        const bool even = t % 2 == 0;
        const bool upper = t < 2;
        KeyFrameRecord& rest = TileKey(*this, t, keys - 1, p.px, p.py, clip);
        switch (mode) {
        case 130: {
            KeyFrameRecord& k = TileKey(*this, t, 0, p.px, p.py, clip);
            k.scaleX = k.scaleY = even ? 0.1f : 1.5f;
            break;
        }
        case 131: case 132: {
            const KeyFrameRecord& k0 =
                TileKey(*this, t, 0, even ? L - p.w / 2 : p.left + 3 * p.w / 2, p.py, clip);
            const bool overTop = (mode == 131) == even;
            TileKey(*this, t, 1, (int64_t(k0.x) + rest.x) / 2, overTop ? T : B, clip);
            break;
        }
        case 133: case 134: {
            const bool fromAbove = (mode == 133) == even;
            const KeyFrameRecord& k0 = TileKey(
                *this, t, 0, p.px, fromAbove ? p.top - p.h / 2 : p.top + 3 * p.h / 2, clip);
            TileKey(*this, t, 1, even ? p.left : p.right, (int64_t(k0.y) + rest.y) / 2, clip);
            break;
        }
        case 135:
            TileKey(*this, t, 0, even ? p.left - p.w / 2 : p.left + 3 * p.w / 2,
                    upper ? p.top - p.h / 2 : p.top + 3 * p.h / 2, clip);
            break;
        case 136: {
            KeyFrameRecord& k = TileKey(*this, t, 0, even ? p.left : p.right,
                                        upper ? p.top : p.bottom, clip);
            k.scaleX = k.scaleY = 0.1f;
            break;
        }
        case 137: TileKey(*this, t, 0, p.px, B + p.h / 2, clip); break;
        case 138: TileKey(*this, t, 0, p.px, T - p.h / 2, clip); break;
        case 139: {
            KeyFrameRecord& k = TileKey(*this, t, 0, p.px, p.py, clip);
            k.scaleX = k.scaleY = 0.1f;
            break;
        }
        default: TileKey(*this, t, 0, p.px, p.py, clip); break;
        }
    }
    if (mode == 137 || mode == 138) {
        std::vector<int> order = InOrder(n);
        // 138 brings the bottom row in first
        if (mode == 138)
            for (int t = 0; t < n; ++t) order[t] = n - 1 - t;
        StaggerTiles(*this, std::max<int64_t>(m_effectLength / n, 2), order);
    } else if (mode >= 140) {
        // even lines first, then the odd lines back from the far end; 141 and 143 mirrored
        std::vector<int> sequence;
        for (int t = 0; t < n; t += 2) sequence.push_back(t);
        for (int t = n - 1; t >= 0; --t)
            if (t % 2 == 1) sequence.push_back(t);
        std::vector<int> position(n);
        for (int s = 0; s < n; ++s) {
            const int t = (mode == 141 || mode == 143) ? n - 1 - sequence[s] : sequence[s];
            position[t] = s;
        }
        // a single tile has no spacing to divide
        StaggerTiles(*this, n > 1 ? m_effectLength / (n - 1) : 0, position);
    }
    return 1;
}

int CTitleUnit::SplitIntoTiles(int rows, int columns) {
    if (m_pieceCount <= 0 || rows < 1 || columns < 1 || rows * columns > kUnitMaxPieces)
        return 0;
    // a unit split before is split again from its own pieces
    RestorePieces();
    const int W = m_rect.right - m_rect.left;
    const int H = m_rect.bottom - m_rect.top;
    const int count = rows * columns;
    if (W < columns || H < rows) return 0;
    // slots past the unit's own pieces may hold images of their own (a clock's digits, the
    // sung copies of a karaoke line): tiles never take them
    for (int i = m_pieceCount; i < count; ++i)
        if (m_pieceImage[i]) return 0;
    // tile t: its top-left and size in the composed picture; each row or column starts one
    // below the previous one's last, which is H (r + 1) / rows - 1
    auto cut = [&](int t, int& left, int& top, int& w, int& h) {
        const int r = t / columns, c = t % columns;
        top = H * r / rows;
        left = W * c / columns;
        h = H * (r + 1) / rows - top;
        w = W * (c + 1) / columns - left;
    };
    uint32_t* composed = new (std::nothrow) uint32_t[static_cast<size_t>(W) * H]();
    if (!composed) return 0;
    CImageUtil util;
    // behind mode: where pieces overlap the earlier one stays in front
    for (int i = 0; i < m_pieceCount; ++i)
        if (m_pieceImage[i])
            util.ArgbBlendBlit(m_pieceImage[i], m_pieceX[i], m_pieceY[i], m_pieceWidth[i],
                               m_pieceHeight[i], composed, W, H, 1, 0);

    uint32_t* tiles[kUnitMaxPieces] = {};
    if (count > 1) {
        for (int t = 0; t < count; ++t) {
            int left, top, w, h;
            cut(t, left, top, w, h);
            tiles[t] = new (std::nothrow) uint32_t[static_cast<size_t>(w) * h];
            if (!tiles[t]) {
                for (uint32_t* tile : tiles) delete[] tile;
                delete[] composed;
                return 0;
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(composed + static_cast<size_t>(top + y) * W + left, w,
                            tiles[t] + static_cast<size_t>(y) * w);
        }
    }

    m_savedPieceCount = m_pieceCount;
    for (int i = 0; i < m_pieceCount; ++i) {
        m_savedPieceImage[i] = m_pieceImage[i];
        m_savedPieceX[i] = m_pieceX[i];
        m_savedPieceY[i] = m_pieceY[i];
        m_savedPieceWidth[i] = m_pieceWidth[i];
        m_savedPieceHeight[i] = m_pieceHeight[i];
        m_pieceImage[i] = nullptr;
    }
    m_pieceCount = count;
    if (count == 1) {
        m_pieceImage[0] = composed;
        m_pieceX[0] = m_pieceY[0] = 0;
        m_pieceWidth[0] = W;
        m_pieceHeight[0] = H;
        return 1;
    }
    for (int t = 0; t < count; ++t) {
        m_pieceImage[t] = tiles[t];
        cut(t, m_pieceX[t], m_pieceY[t], m_pieceWidth[t], m_pieceHeight[t]);
    }
    delete[] composed;
    return 1;
}

void CTitleUnit::RestorePieces() {
    if (m_savedPieceCount == 0) return;
    for (int i = 0; i < m_pieceCount; ++i) {
        delete[] m_pieceImage[i];
        m_pieceImage[i] = nullptr;
    }
    for (int i = 0; i < m_savedPieceCount; ++i) {
        m_pieceImage[i] = m_savedPieceImage[i];
        m_pieceX[i] = m_savedPieceX[i];
        m_pieceY[i] = m_savedPieceY[i];
        m_pieceWidth[i] = m_savedPieceWidth[i];
        m_pieceHeight[i] = m_savedPieceHeight[i];
        m_savedPieceImage[i] = nullptr;
    }
    m_pieceCount = m_savedPieceCount;
    m_savedPieceCount = 0;
}
