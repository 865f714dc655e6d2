// The key-frame animation engine of a unit.
//
// Before a unit plays, BuildAnimation turns key frames (the operator's, or those a motion
// preset generates) into a frame table: for every piece and every frame of the effect one
// KeyFrameRecord. Piece p owns records [p * F, p * F + F) of the table (F frames per piece);
// record f is the piece's state at frame (start frame of p) + f.
//
// Between key frames the frames are spread over the path by length: a segment gets a share of
// the F - 1 steps in proportion to its length, so the piece moves at an even speed. Positions
// follow straight segments or a Hermite spline through the key frames; every other field is
// interpolated straight. An ease then re-times the motion along the path: the distance
// covered by frame i is A i + B i^2 / 2, chosen so that at half time the piece has covered
// the ease percentage of the path and at the end all of it. Last, a piece whose first key
// frame asks for it is turned along its direction of travel and stands upright on arrival.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "effects/effects_globals.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/image_util.h"

namespace {

// Offset that keeps spline values above the evaluator's clamp at 0.
constexpr int kSplineOffset = 500;
// The most one unit's frame table may take (a thousand pieces over four minutes at 25
// frames a second fit); a unit that would need more stands at rest.
constexpr int64_t kFrameTableBudget = int64_t(256) << 20;
constexpr int kDefaultEase = 70;

float Distance(const KeyFrameRecord& a, const KeyFrameRecord& b) {
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

// a + (b - a) * j / n in integers, truncated toward zero; wide enough for any stored value.
int32_t Step(int32_t a, int32_t b, int j, int n) {
    return static_cast<int32_t>(a + (static_cast<int64_t>(b) - a) * j / n);
}

float StepF(float a, float b, int j, int n) {
    return (b - a) * static_cast<float>(j) / static_cast<float>(n) + a;
}

// The share of the F - 1 steps that each of the K - 1 segments gets.
std::vector<int> SegmentFrames(const KeyFrameRecord* k, int K, int F) {
    std::vector<int> n(K > 1 ? K - 1 : 0);
    std::vector<float> d(n.size());
    float total = 0.0f;
    for (size_t i = 0; i < d.size(); ++i) {
        d[i] = Distance(k[i], k[i + 1]);
        total += d[i];
    }
    const float a = total / static_cast<float>(F - 1);
    for (size_t i = 0; i < n.size(); ++i)
        n[i] = a != 0.0f ? static_cast<int>(d[i] / a + 0.5f) : (F - 1) / (K - 1);
    return n;
}

// Records q .. F - 1 become the last key frame (the track ends there).
void HoldLast(const KeyFrameRecord* k, int K, KeyFrameRecord* r, int F, int q) {
    for (int i = std::min(q, F - 1); i < F; ++i) r[i] = k[K - 1];
    r[F - 1] = k[K - 1];
}

// One track of F >= 2 records from K >= 1 key frames: positions, then the other fields.
void InterpolateTrack(const KeyFrameRecord* k, int K, KeyFrameRecord* r, int F, bool spline) {
    const std::vector<int> n = SegmentFrames(k, K, F);
    int q = 0;
    if (!spline || K == 2) {
        for (int i = 0; i + 1 < K; ++i) {
            for (int j = 0; j < n[i] && q < F; ++j, ++q) {
                r[q] = k[i];
                r[q].x = static_cast<int16_t>(Step(k[i].x, k[i + 1].x, j, n[i]));
                r[q].y = static_cast<int16_t>(Step(k[i].y, k[i + 1].y, j, n[i]));
            }
        }
    } else {
        std::vector<float> vx(K), vy(K), tx(K), ty(K);
        for (int i = 0; i < K; ++i) {
            vx[i] = static_cast<float>(k[i].x + kSplineOffset);
            vy[i] = static_cast<float>(k[i].y + kSplineOffset);
        }
        CImageUtil util;
        util.SolveSplineTangents(K, vx.data(), tx.data());
        util.SolveSplineTangents(K, vy.data(), ty.data());
        r[0] = k[0];
        q = 1;
        for (int i = 0; i + 1 < K; ++i) {
            float t = 0.0f;
            for (int j = 0; j < n[i] && q < F; ++j, ++q) {
                r[q] = k[i];
                r[q].x = static_cast<int16_t>(
                    util.EvalHermite(t, k[i + 1].x + kSplineOffset, k[i].x + kSplineOffset,
                                     tx[i + 1], tx[i]) - kSplineOffset);
                r[q].y = static_cast<int16_t>(
                    util.EvalHermite(t, k[i + 1].y + kSplineOffset, k[i].y + kSplineOffset,
                                     ty[i + 1], ty[i]) - kSplineOffset);
                t += 1.0f / static_cast<float>(n[i]);
            }
        }
    }
    HoldLast(k, K, r, F, q);

    q = 0;
    for (int i = 0; i + 1 < K; ++i) {
        const KeyFrameRecord& b = k[i];
        const KeyFrameRecord& e = k[i + 1];
        for (int j = 0; j < n[i] && q < F; ++j, ++q) {
            KeyFrameRecord& o = r[q];
            o.layer = Step(b.layer, e.layer, j, n[i]);
            o.spare1 = static_cast<int16_t>(Step(b.spare1, e.spare1, j, n[i]));
            o.spare2 = static_cast<int16_t>(Step(b.spare2, e.spare2, j, n[i]));
            o.alpha = static_cast<int16_t>(Step(b.alpha, e.alpha, j, n[i]));
            o.clipLeft = Step(b.clipLeft, e.clipLeft, j, n[i]);
            o.clipTop = Step(b.clipTop, e.clipTop, j, n[i]);
            o.clipRight = Step(b.clipRight, e.clipRight, j, n[i]);
            o.clipBottom = Step(b.clipBottom, e.clipBottom, j, n[i]);
            o.scaleX = StepF(b.scaleX, e.scaleX, j, n[i]);
            o.scaleY = StepF(b.scaleY, e.scaleY, j, n[i]);
            o.turn = 0;
        }
    }
    HoldLast(k, K, r, F, q);
}

// Distance covered at frame i is A i + B i^2 / 2: e percent of L at n / 2, all of L at n.
void ComputeEaseCoefficients(int n, int e, float L, float& A, float& B) {
    const float H = static_cast<float>(n) / 2.0f;
    const float N = static_cast<float>(n);
    const float P = H * H / 2.0f;
    const float Q = -static_cast<float>(e) * L * 0.01f;
    B = (Q * N + L * H) / (N * N * H / 2.0f - P * N);
    A = -(B * P + Q) / H;
}

// Moves the inner records of one track along its own path so that the distance covered
// follows the ease; the first and last records keep their places, only x and y change.
void RetimeTrack(KeyFrameRecord* r, int F, int ease) {
    if (F < 3) return;
    std::vector<float> s(F);
    std::vector<int16_t> x(F), y(F);
    s[0] = 0.0f;
    for (int i = 0; i < F; ++i) {
        x[i] = r[i].x;
        y[i] = r[i].y;
        if (i > 0) s[i] = s[i - 1] + Distance(r[i - 1], r[i]);
    }
    const float L = s[F - 1];
    if (L == 0.0f) return;
    float A, B;
    ComputeEaseCoefficients(F, ease, L, A, B);
    int k = 0;
    for (int i = 1; i <= F - 2; ++i) {
        const float fi = static_cast<float>(i);
        const float u = A * fi + B * fi * fi / 2.0f;
        while (k < F && u > s[k]) ++k;
        if (k == F) k = F - 1;
        // an ease outside 0..100 can ask for a distance before the start
        const int hi = std::max(k, 1);
        const float span = s[hi] - s[hi - 1];
        const float f = span != 0.0f ? (u - s[hi - 1]) / span : 1.0f;
        r[i].x = static_cast<int16_t>(static_cast<int>(x[hi - 1] + (x[hi] - x[hi - 1]) * f));
        r[i].y = static_cast<int16_t>(static_cast<int>(y[hi - 1] + (y[hi] - y[hi - 1]) * f));
    }
}

int PathAngle(const KeyFrameRecord* r, int F, int f) {
    int a = f + 1, b = f - 1;
    if (f == 0) {
        a = 1;
        b = 0;
    } else if (f >= F - 1) {
        a = F - 1;
        b = F - 2;
    }
    const float dx = static_cast<float>(r[a].x - r[b].x);
    const float dy = static_cast<float>(r[a].y - r[b].y);
    // in single precision, so that a straight leftward or diagonal path gives whole degrees
    return static_cast<int>(std::atan2(dy, dx) * 57.29577950560105f);
}

// Fewer frames than key frames: the first key frames, then the last one.
void ShortTrack(const KeyFrameRecord* k, int K, KeyFrameRecord* r, int F) {
    for (int j = 0; j < F; ++j) r[j] = k[j];
    r[F - 1] = k[K - 1];
}

}  // namespace

int CTitleUnit::IsOnScreenAt(int dx, int dy) {
    return m_rect.left + dx < g_frameWidth && m_rect.right + dx >= 0 &&
                   m_rect.top + dy < g_frameHeight && m_rect.bottom + dy >= 0
               ? 1
               : 0;
}

int CTitleUnit::AllocPieceKeyBuffers() {
    const int tiles = SetupTileEffect(-1, 1000);
    const int n = std::min(std::max(m_pieceCount, tiles), kPieceKeyBuffers);
    KeyFrameRecord rest;
    InitKeyFrame(&rest);
    for (int i = 0; i < kPieceKeyBuffers; ++i) {
        delete[] g_pieceKeyBuffers[i];
        g_pieceKeyBuffers[i] = nullptr;
    }
    for (int i = 0; i < n; ++i) {
        g_pieceKeyBuffers[i] = new (std::nothrow) KeyFrameRecord[kPieceKeyCapacity];
        if (!g_pieceKeyBuffers[i]) {
            FreePieceKeyBuffers();
            return 0;
        }
        // never read uninitialised: a piece nobody places stands at the unit's centre
        std::fill_n(g_pieceKeyBuffers[i], kPieceKeyCapacity, rest);
    }
    m_anim.pieceKeyBuffers = g_pieceKeyBuffers;
    return 1;
}

void CTitleUnit::FreePieceKeyBuffers() {
    for (KeyFrameRecord*& buffer : g_pieceKeyBuffers) {
        delete[] buffer;
        buffer = nullptr;
    }
}

int CTitleUnit::UseUserKeyFrames() {
    const int k = std::min(m_keyFrameCount, kUnitMaxKeyFrames);
    if (k > 0) {
        for (int p = 0; p < std::min(m_pieceCount, kPieceKeyBuffers); ++p)
            if (g_pieceKeyBuffers[p]) std::copy_n(m_keyFrames, k, g_pieceKeyBuffers[p]);
        m_anim.keyCount = k;
    } else {
        m_anim.keyCount = PiecePathPreset();
        if (m_anim.keyCount == 0) return 0;
    }
    m_anim.pieceCount = m_pieceCount;
    m_anim.trackMode = 0;
    m_anim.ease = kDefaultEase;
    if (k == 0) return 1;
    return StaggerPieceTimes();
}

// Shared tail of the two whole-unit steps: the unit becomes one piece that follows k key
// frames of the key-frame storage.
static int UseWholeUnit(CTitleUnit& unit, int k, int track) {
    if (!unit.SplitIntoTiles(1, 1) || unit.m_pieceCount != 1) return 0;
    unit.m_anim.keyCount = k;
    unit.m_anim.pieceCount = 1;
    unit.m_anim.trackMode = track;
    unit.m_anim.ease = kDefaultEase;
    std::copy_n(unit.m_keyFrames, k, g_pieceKeyBuffers[0]);
    unit.m_pieceStartFrame[0] = unit.m_startFrame;
    return 1;
}

int CTitleUnit::UseSplinePreset() {
    int k = std::min(m_keyFrameCount, kUnitMaxKeyFrames);
    if (k == 0) k = BuildPresetKeyFrames(m_keyFrames, 1);
    if (k <= 0 || !g_pieceKeyBuffers[0]) return 0;
    return UseWholeUnit(*this, std::min(k, kUnitMaxKeyFrames), 1);
}

int CTitleUnit::UseLinearPreset() {
    int k = PresetFlyThrough(m_keyFrames);
    if (k == 0) k = PresetClipWipe(m_keyFrames);
    if (k == 0) k = PresetStretch(m_keyFrames);
    if (k == 0) k = PresetDiagonalFly(m_keyFrames);
    if (k <= 0 || !g_pieceKeyBuffers[0]) return 0;
    return UseWholeUnit(*this, std::min(k, kUnitMaxKeyFrames), 0);
}

int CTitleUnit::UsePiecePreset() {
    return PiecesFlyIn() || PiecesGrowIn() || PiecesHop() || PiecesSwing() || PiecesScatter() ||
           TilesSlide() || TilesReveal() > 0;
}

void CTitleUnit::BuildAnimation(int extent, int flag) {
    delete[] m_composedImage;
    m_composedImage = nullptr;
    if (m_playMode >= 1000) return;
    if (m_playMode == PM_FREEHAND && !(m_kind >= UK_FREEHAND_FIRST && m_kind <= UK_FREEHAND_LAST))
        m_playMode = PM_STATIC;

    // A second build starts again from the unit's own pieces and drops the earlier table.
    RestorePieces();
    delete[] m_frameTable;
    m_frameTable = nullptr;

    m_anim.keyCount = 2;
    m_anim.framesPerPiece = m_effectLength;
    m_anim.pieceCount = m_pieceCount;
    m_anim.trackMode = 0;
    m_anim.ease = 0;
    // every piece starts with the unit unless a generator staggers them
    std::fill_n(m_pieceStartFrame, kUnitMaxPieces, m_startFrame);
    if (!AllocPieceKeyBuffers()) return;

    if (flag >= 0 && extent == 0) {
        if (!UseUserKeyFrames() && !UseSplinePreset() && !UseLinearPreset() &&
            !UsePiecePreset()) {
            FreePieceKeyBuffers();
            return;
        }
    }

    const int P = m_anim.pieceCount;
    const int F = m_anim.framesPerPiece;
    // the table holds pieces x effect length records; a piece never reaches past it
    const int64_t records = static_cast<int64_t>(P) * std::max(m_effectLength, F);
    if (P >= 1 && P <= kUnitMaxPieces && F >= 1 && m_effectLength >= 1 &&
        records <= kFrameTableBudget / static_cast<int64_t>(sizeof(KeyFrameRecord))) {
        m_frameTable = new (std::nothrow) KeyFrameRecord[records];
        if (m_frameTable) InterpolatePieces(m_frameTable);
    }
    FreePieceKeyBuffers();
}

void CTitleUnit::InterpolatePieces(KeyFrameRecord* table) {
    const int K = std::clamp(m_anim.keyCount, 1, kPieceKeyCapacity);
    const int F = m_anim.framesPerPiece;
    const int P = m_anim.pieceCount;
    const bool spline = m_anim.trackMode != 0;
    KeyFrameRecord rest;
    InitKeyFrame(&rest);
    auto keysOf = [&](int p) -> const KeyFrameRecord* {
        return p < kPieceKeyBuffers && g_pieceKeyBuffers[p] ? g_pieceKeyBuffers[p] : nullptr;
    };

    const KeyFrameRecord* k0 = keysOf(0);
    if (K == 2 && P == 1 && k0 && k0[0].x == k0[1].x && k0[0].y == k0[1].y) m_anim.ease = 0;

    for (int p = 0; p < P; ++p) {
        KeyFrameRecord* r = table + static_cast<int64_t>(p) * F;
        const KeyFrameRecord* k = keysOf(p);
        if (!k) {
            std::fill_n(r, F, rest);
            continue;
        }
        if (F == 1)
            r[0] = k[K - 1];
        else if (F < K)
            ShortTrack(k, K, r, F);
        else
            InterpolateTrack(k, K, r, F, spline);
    }
    if (F == 1 || F < K) return;

    if (m_anim.ease != 0) RetimeAlongPath(table);

    for (int p = 0; p < P; ++p) {
        const KeyFrameRecord* k = keysOf(p);
        if (!k || k[0].turn == 0) continue;
        KeyFrameRecord* r = table + static_cast<int64_t>(p) * F;
        const int offset = std::abs(GetPathAngle(p, F - 1)) > 90 ? 180 : 0;
        for (int f = 0; f < F; ++f) {
            int turn = GetPathAngle(p, f) + offset;
            while (turn < 0) turn += 360;
            r[f].turn = static_cast<uint16_t>(turn);
        }
        r[F - 1].turn = 0;
    }
}

void CTitleUnit::RetimeAlongPath(KeyFrameRecord* table) {
    const int F = m_anim.framesPerPiece;
    for (int p = 0; p < m_anim.pieceCount; ++p)
        RetimeTrack(table + static_cast<int64_t>(p) * F, F, m_anim.ease);
}

int CTitleUnit::GetPathAngle(int piece, int frame) {
    const int F = m_anim.framesPerPiece;
    if (!m_frameTable || F < 2) return 0;
    return PathAngle(m_frameTable + static_cast<int64_t>(piece) * F, F, frame);
}

void CTitleUnit::InterpolateKeyFrames(const KeyFrameRecord* keys, int count, KeyFrameRecord* out,
                                      int frames) {
    if (!keys || !out || count < 1 || frames < 1) return;
    if (frames == 1) {
        out[0] = keys[0];
        return;
    }
    if (frames < count) {
        ShortTrack(keys, count, out, frames);
        return;
    }
    InterpolateTrack(keys, count, out, frames, count != 2);
    const bool still = count == 2 && keys[0].x == keys[1].x && keys[0].y == keys[1].y;
    if (!still) RetimeTrack(out, frames, kDefaultEase);
}

void CTitleUnit::EndAnimation() {
    RestorePieces();
    delete[] m_frameTable;
    m_frameTable = nullptr;
    delete[] m_composedImage;
    m_composedImage = nullptr;
}
