// Splitting a unit's rendered pieces into tiles for the time of its animation, and back.
#include <algorithm>
#include <new>

#include "model/title_unit.h"
#include "render/image_util.h"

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
