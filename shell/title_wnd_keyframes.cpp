// The title window's key-frame tool (8): the motion path of one unit. Its key frames show as
// numbered markers joined by the path the unit's frames take; the current key frame has a box
// of the unit's size there with four corner handles. The operator moves and scales key
// frames, adds and deletes them and sets their layer value and transparency. A unit with no
// key frames of its own shows those of its play mode's preset, which become its own at the
// first change.
//
// The path and the box are inverted on the window and on the memory copy, so drawing either
// again takes it off. Key frames, markers and the box are scene points; they are drawn less
// the view origin.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/param_bar.h"
#include "shell/shape_geometry.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// The tool works on its own copy of one unit's key frames: LoadKeyFrames fills it,
// BuildKeyFramePath derives the markers and path points from it, and CommitKeyFrames writes it
// back to the unit. A drag changes only the copy; the unit follows on release. Since drawing again
// is what erases, an edit that alters the picture first draws the box and path with the old
// values, then changes them, then draws anew. A value changed before that first drawing would
// leave stray figures on both surfaces. The press stores a hit code that the drag and the release
// then act on.
constexpr int kKeyFrameTool = 8;
constexpr int kMargin = 4;
constexpr int kHandle = 8;
constexpr int kStampSize = 17;
// Deletion is refused below three, so two key frames always remain after it, the fewest from which
// a path is built.
constexpr int kMinKeptKeyFrames = 3;
// The longest unit whose whole path is interpolated; the point buffer shows its first frames.
constexpr int kMaxPathFrames = 90000;
constexpr COLORREF kStampFill = 0xFF2020, kStampInk = 0xFFFF00;
constexpr UINT kInsideCursor = 163, kMarkerCursor = 211;

// Key-frame coordinates are 16 bits wide, so values are held at the limits instead of wrapping:
// 40000 becomes 32767.
int16_t Fit16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }
int Fit32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// round(size x scale), half up, kept to what a frame could ever show.
int Scaled(int size, float scale) {
    // A size of 101 at scale 0.5 gives 50.5 and so 51. Negative results become 0, and so does a
    // product that is not finite.
    const double v = std::floor(double(size) * double(scale) + 0.5);
    return std::isfinite(v) ? int(std::clamp(v, 0.0, 1e6)) : 0;
}

int Digits(int number) { return number >= 10 ? 2 : 1; }

// The right and bottom edges are excluded, so the box and the handles that touch its corners never
// claim the same point.
bool InBox(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The point where the line from an outside point a to an inside point b leaves the margin
// box (l, t)-(r, b) of the frame.
POINT ClipToMargin(POINT a, POINT b, int l, int t, int r, int bottom) {
    // Finds where the line crosses a horizontal border and accepts it only within the box's width.
    // From (100, -96) to (200, 104) with the border at 4, x is 100 + 100 * 100 / 200 = 150. A
    // level line has no such crossing, and the early return also avoids dividing by zero.
    auto onBorderY = [&](int border, POINT& out) {
        if (a.y == b.y) return false;
        const int64_t x = a.x + (int64_t(b.x) - a.x) * (int64_t(border) - a.y) / (int64_t(b.y) - a.y);
        out = POINT{Fit32(x), border};
        return x >= l && x <= r;
    };
    auto onBorderX = [&](int border, POINT& out) {
        if (a.x == b.x) return false;
        const int64_t y = a.y + (int64_t(b.y) - a.y) * (int64_t(border) - a.x) / (int64_t(b.x) - a.x);
        out = POINT{border, Fit32(y)};
        return y >= t && y <= bottom;
    };
    // Borders are tried only on the sides where the point lies outside. Beyond a corner, a
    // crossing with the top or bottom that falls outside the width is refused and the left or
    // right border is tried next.
    POINT p = a;
    if (a.y < t && onBorderY(t, p)) return p;
    if (a.y >= bottom && onBorderY(bottom, p)) return p;
    if (a.x < l && onBorderX(l, p)) return p;
    if (a.x >= r && onBorderX(r, p)) return p;
    return a;
}

}  // namespace

// ---- the editor's key frames ----

CTitleUnit* CTitleWnd::KeyFrameUnitPtr() const {
    // The index is checked against the table at each use, so one that no longer fits gives null
    // instead of a bad read.
    return m_kfUnit >= 0 && m_kfUnit < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[m_kfUnit] : nullptr;
}

bool CTitleWnd::IsInsideMargin(int x, int y) const {
    // In a frame of 720 by 576 this accepts x from 4 to 714 and y from 4 to 570.
    return x >= kMargin && x < g_frameWidth - 5 && y >= kMargin && y < g_frameHeight - 5;
}

// m_kfUnit must already name this unit, because the path is built from that member and not from
// the argument. An index without a unit leaves the editor as it was.
void CTitleWnd::LoadKeyFrames(int index) {
    CTitleUnit* unit = index >= 0 && index < std::clamp(g_unitCount, 0, kMaxUnits) ? g_unitTable[index] : nullptr;
    if (!unit) return;
    int count = unit->m_keyFrameCount;
    if (count >= 1) {
        count = std::min(count, kMaxKeyFrames);
        std::memcpy(m_keyFrames, unit->m_keyFrames, sizeof(KeyFrameRecord) * size_t(count));
    } else {
        // the preset goes into the editor only: the unit's key-frame storage may hold other
        // things (a karaoke unit's extra layers, a cue group's times) until it has key frames
        count = std::clamp(unit->BuildPresetKeyFrames(m_keyFrames, 0), 0, kMaxKeyFrames);
    }
    m_kfCount = count;
    BuildKeyFramePath();
}

void CTitleWnd::BuildKeyFramePath() {
    const int n = std::clamp(m_kfCount, 0, kMaxKeyFrames);
    const int l = kMargin, t = kMargin, r = g_frameWidth - 5, b = g_frameHeight - 5;
    // Every point is judged by its true position before any marker is moved, so a clipped
    // neighbour is not mistaken for one inside.
    bool inside[kMaxKeyFrames] = {};
    for (int i = 0; i < n; ++i) {
        m_markers[i] = POINT{m_keyFrames[i].x, m_keyFrames[i].y};
        inside[i] = IsInsideMargin(m_markers[i].x, m_markers[i].y);
    }
    for (int i = 0; i < n; ++i) {
        if (inside[i]) continue;
        // The next key frame is preferred as the inside end of the line, then the previous one.
        // With neither inside, the marker stays at its true place outside the margin.
        const int j = i + 1 < n && inside[i + 1] ? i + 1 : i > 0 && inside[i - 1] ? i - 1 : -1;
        if (j < 0) continue;
        m_markers[i] = ClipToMargin(POINT{m_keyFrames[i].x, m_keyFrames[i].y},
                                    POINT{m_keyFrames[j].x, m_keyFrames[j].y}, l, t, r, b);
    }
    m_pathCount = 0;
    const CTitleUnit* unit = KeyFrameUnitPtr();
    const int frames = unit ? std::min(unit->m_effectLength, kMaxPathFrames) : 0;
    if (n < 2 || frames < 1) return;
    // The path is interpolated from a copy holding the marker positions, so it meets the drawn
    // markers while the true coordinates of key frames outside the frame are kept.
    KeyFrameRecord keys[kMaxKeyFrames];
    for (int i = 0; i < n; ++i) {
        keys[i] = m_keyFrames[i];
        keys[i].x = Fit16(m_markers[i].x);
        keys[i].y = Fit16(m_markers[i].y);
    }
    static std::vector<KeyFrameRecord> out;
    out.assign(size_t(frames) + 10, KeyFrameRecord{});
    KeyFrameUnitPtr()->InterpolateKeyFrames(keys, n, out.data(), frames);
    // The path has one point per frame, up to what the point buffer holds.
    m_pathCount = std::min(frames, kPointBufferPoints);
    for (int f = 0; f < m_pathCount; ++f) m_points[f] = POINT{out[size_t(f)].x, out[size_t(f)].y};
}

// After this a shown preset belongs to the unit, and LoadKeyFrames will read it back from there.
// It sends no undo or change notice; that is left to the callers.
void CTitleWnd::CommitKeyFrames(CTitleUnit& unit) {
    const int n = std::clamp(m_kfCount, 0, kMaxKeyFrames);
    std::memcpy(unit.m_keyFrames, m_keyFrames, sizeof(KeyFrameRecord) * size_t(n));
    unit.m_keyFrameCount = n;
}

// Any earlier box and path must already be off the screen, and LoadKeyFrames or BuildKeyFramePath
// must have run. A k of -1 shows the path with no box.
void CTitleWnd::ShowKeyFrameUnit(int unit, int k) {
    m_kfCurrent = k;
    m_kfUnit = unit;
    DrawKeyFramePath(-1);
    DrawKeyFrameBox(k);
}

void CTitleWnd::ShowKeyFrameFields() {
    // These values are shown when no key frame is current.
    int alpha = 255, layer = 0;
    const CTitleUnit* unit = KeyFrameUnitPtr();
    if (unit && m_kfCurrent >= 0 && m_kfCurrent < m_kfCount) {
        // as the unit holds it; a preset not yet made the unit's own shows the editor's
        const KeyFrameRecord& k =
            unit->m_keyFrameCount > m_kfCurrent ? unit->m_keyFrames[m_kfCurrent] : m_keyFrames[m_kfCurrent];
        alpha = k.alpha;
        layer = k.layer;
    }
    ShowKeyFrameValues(alpha, layer);
}

void CTitleWnd::LeaveKeyFrames() {
    // Both figures are taken off first, while the members still describe them; once cleared, the
    // drawing calls would return early and leave them on the screen.
    DrawKeyFrameBox(m_kfCurrent);
    DrawKeyFramePath(-1);
    m_kfUnit = -1;
    m_kfCount = 0;
    m_kfCurrent = -1;
    m_pathCount = 0;
}

void CTitleWnd::ReloadKeyFrames() {
    if (g_currentTool != kKeyFrameTool || !KeyFrameUnitPtr()) return;
    const int unit = m_kfUnit, current = m_kfCurrent;
    DrawKeyFrameBox(m_kfCurrent);
    DrawKeyFramePath(-1);
    LoadKeyFrames(unit);
    // The current key frame is kept if the reloaded set still reaches that far; otherwise none is
    // current.
    ShowKeyFrameUnit(unit, current < m_kfCount ? current : -1);
    ShowKeyFrameFields();
    m_modified = 0;
}

void CTitleWnd::PrevKeyFrame() {
    if (!KeyFrameUnitPtr() || m_kfCurrent <= 0 || m_kfCurrent >= m_kfCount) return;
    DrawKeyFrameBox(m_kfCurrent);
    // The old box went off with the old index; the step happens only now, between the two
    // drawings. The first key frame is the stop, with no wrap to the last.
    DrawKeyFrameBox(--m_kfCurrent);
    ShowKeyFrameFields();
}

void CTitleWnd::NextKeyFrame() {
    if (!KeyFrameUnitPtr() || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount - 1) return;
    DrawKeyFrameBox(m_kfCurrent);
    DrawKeyFrameBox(++m_kfCurrent);
    ShowKeyFrameFields();
}

// Returns the index at which a new key frame goes and sets share to how far along the span the
// point lies, in percent. The first pair whose bounding rectangle holds the point wins, edges
// included; 0 means no pair did.
int CTitleWnd::FindKeyFrameSlot(int x, int y, int& share) {
    share = 50;
    const int n = std::clamp(m_kfCount, 0, kMaxKeyFrames);
    for (int i = 1; i < n; ++i) {
        const KeyFrameRecord &a = m_keyFrames[i - 1], &b = m_keyFrames[i];
        const RECT span{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (x < span.left || x > span.right || y < span.top || y > span.bottom) continue;
        const double d1 = std::sqrt(double(SquaredDistance(POINT{x, y}, POINT{a.x, a.y})));
        const double d2 = std::sqrt(double(SquaredDistance(POINT{x, y}, POINT{b.x, b.y})));
        // Between (0, 0) and (100, 0) the point (30, 0) gives 30. When both ends lie on the point,
        // the sum is 0 and share stays 50, which avoids the division by zero.
        if (d1 + d2 >= 1) share = int(100 * d1 / (d1 + d2));
        return i;
    }
    return 0;
}

void CTitleWnd::AddKeyFrame() {
    CTitleUnit* unit = KeyFrameUnitPtr();
    if (!unit) return;
    if (m_kfCount >= kMaxKeyFrames) {
        MessageBox("Too many key frames", nullptr, MB_OK);
        return;
    }
    int p = 50;
    const int k = FindKeyFrameSlot(m_contextPoint.x, m_contextPoint.y, p);
    const int q = 100 - p;
    DrawKeyFrameBox(m_kfCurrent);
    DrawKeyFramePath(-1);
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_EDITED, m_kfUnit);
    // With no key frames at all, the unit supplies the record that the new one is built from.
    if (m_kfCount == 0) unit->InitKeyFrame(&m_keyFrames[0]);
    // Both neighbours are copied before the shift below overwrites their slots.
    const KeyFrameRecord next = m_keyFrames[k];
    const KeyFrameRecord prev = m_keyFrames[k > 0 ? k - 1 : 0];
    // Moving from the end backwards keeps each record from being overwritten before it has been
    // copied on.
    for (int i = m_kfCount; i > k; --i) m_keyFrames[i] = m_keyFrames[i - 1];
    KeyFrameRecord& added = m_keyFrames[k];
    added = next;
    // The weight p belongs to the next key frame: at 30 percent, between alpha 200 and 100, the
    // new one gets (200 * 70 + 100 * 30) / 100 = 170. In front of the first key frame both
    // neighbours are the same record, so its value is kept.
    added.alpha = int16_t((int64_t(prev.alpha) * q + int64_t(next.alpha) * p) / 100);
    if (k == 0) {
        added.x = Fit16(m_contextPoint.x);
        added.y = Fit16(m_contextPoint.y);
    } else {
        // Between two key frames the new one is placed on the straight line joining them, which
        // need not be the exact point pressed.
        added.x = Fit16((int64_t(prev.x) * q + int64_t(next.x) * p) / 100);
        added.y = Fit16((int64_t(prev.y) * q + int64_t(next.y) * p) / 100);
    }
    added.layer = Fit32((int64_t(prev.layer) * q + int64_t(next.layer) * p) / 100);
    added.scaleX = float((p * double(next.scaleX) + q * double(prev.scaleX)) * 0.01);
    added.scaleY = float((p * double(next.scaleY) + q * double(prev.scaleY)) * 0.01);
    ++m_kfCount;
    CommitKeyFrames(*unit);
    BuildKeyFramePath();
    // No key frame is current afterwards, so the path appears without a box.
    ShowKeyFrameUnit(m_kfUnit, -1);
    ShowKeyFrameFields();
    SendOwner(WM_MODEL_CHANGED, CHANGE_KEYFRAMES);
}

void CTitleWnd::DeleteKeyFrame() {
    CTitleUnit* unit = KeyFrameUnitPtr();
    if (!unit || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount || m_kfCount < kMinKeptKeyFrames) return;
    // The question comes before anything is drawn or changed, so a refusal needs nothing undone.
    if (MessageBox("确定删除吗?", "关键帧删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    DrawKeyFrameBox(m_kfCurrent);
    DrawKeyFramePath(-1);
    // The unit still has its old key frames here; they are replaced only by the commit below.
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_EDITED, m_kfUnit);
    for (int i = m_kfCurrent; i + 1 < m_kfCount; ++i) m_keyFrames[i] = m_keyFrames[i + 1];
    --m_kfCount;
    CommitKeyFrames(*unit);
    SendOwner(WM_MODEL_CHANGED, CHANGE_KEYFRAMES);
    BuildKeyFramePath();
    // Cleared before the path is drawn, as the old index now names the following key frame or lies
    // past the end.
    m_kfCurrent = -1;
    DrawKeyFramePath(-1);
}

void CTitleWnd::SetKeyFrameLayer(int value, int relative) {
    CTitleUnit* unit = KeyFrameUnitPtr();
    // While ShowKeyFrameValues fills the fields, their notices arrive here and must be dropped, or
    // showing a preset would make it the unit's own.
    if (m_showingFields || !unit || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount) return;
    int32_t& layer = m_keyFrames[m_kfCurrent].layer;
    // A relative change is added in 64 bits and held at the int limits; otherwise the value
    // replaces the layer.
    layer = relative ? Fit32(int64_t(layer) + value) : value;
    CommitKeyFrames(*unit);
}

void CTitleWnd::SetKeyFrameAlpha(int value) {
    CTitleUnit* unit = KeyFrameUnitPtr();
    if (m_showingFields || !unit || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount) return;
    // Held to 0 to 255 before it is narrowed to 16 bits.
    m_keyFrames[m_kfCurrent].alpha = int16_t(std::clamp(value, 0, 255));
    CommitKeyFrames(*unit);
}

// ---- drawing ----

bool CTitleWnd::MakeMarkerStamps() {
    if (m_stampDC) return true;
    HDC screen = ::GetDC(nullptr);
    m_stampDC = CreateCompatibleDC(screen);
    // One strip holds the stamps side by side; key frame i is at x = i * 17.
    m_stampBitmap = CreateCompatibleBitmap(screen, kStampSize * kMaxKeyFrames, kStampSize);
    ::ReleaseDC(nullptr, screen);
    if (!m_stampDC || !m_stampBitmap) return false;
    m_stampReplaced = HBITMAP(SelectObject(m_stampDC, m_stampBitmap));
    // The stamps are put down with an exclusive or, under which black changes nothing, so only the
    // ellipse and its number show.
    PatBlt(m_stampDC, 0, 0, kStampSize * kMaxKeyFrames, kStampSize, BLACKNESS);
    HPEN pen = CreatePen(PS_SOLID, 1, kStampInk);
    HBRUSH brush = CreateSolidBrush(kStampFill);
    HGDIOBJ oldPen = SelectObject(m_stampDC, pen), oldBrush = SelectObject(m_stampDC, brush);
    SetTextColor(m_stampDC, kStampInk);
    SetBkMode(m_stampDC, TRANSPARENT);
    for (int i = 0; i < kMaxKeyFrames; ++i) {
        const int left = i * kStampSize, d = Digits(i + 1);
        // each stamp is cut to its own 17 x 17 cell
        HRGN cell = CreateRectRgn(left, 0, left + kStampSize, kStampSize);
        SelectClipRgn(m_stampDC, cell);
        Ellipse(m_stampDC, left, 2, left + (6 * d + 2) * 2, kStampSize);
        char text[4];
        std::snprintf(text, sizeof text, "%d", i + 1);
        TextOutA(m_stampDC, left + 4, 2, text, int(std::strlen(text)));
        SelectClipRgn(m_stampDC, nullptr);
        DeleteObject(cell);
    }
    // The pen and brush must be out of the DC before they are deleted, since GDI objects may not
    // be deleted while selected.
    SelectObject(m_stampDC, oldPen);
    SelectObject(m_stampDC, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return true;
}

void CTitleWnd::DrawKeyFramePathOn(HDC dc, int k) {
    const int ox = g_viewOriginX, oy = g_viewOriginY;
    const int mode = SetROP2(dc, R2_NOT);
    if (m_pathCount >= 2) {
        static std::vector<POINT> path;
        path.resize(size_t(m_pathCount));
        // The points are shifted into a separate buffer, so the stored scene points stay right
        // when the view origin changes.
        for (int f = 0; f < m_pathCount; ++f) path[size_t(f)] = POINT{m_points[f].x - ox, m_points[f].y - oy};
        Polyline(dc, path.data(), m_pathCount);
    }
    SetROP2(dc, mode);
    if (!MakeMarkerStamps()) return;
    // A negative k draws every marker, otherwise only that one; the path itself is drawn in both
    // cases.
    for (int i = k < 0 ? 0 : k; i < (k < 0 ? m_kfCount : k + 1) && i < m_kfCount; ++i) {
        const int d = Digits(i + 1);
        // The offset is half the ellipse's width, which centres it on the marker: at x 100, number
        // 9 starts at 92 and number 10 at 86. The exclusive or makes a second identical copy
        // restore the pixels.
        BitBlt(dc, m_markers[i].x - ox - (6 * d + 2), m_markers[i].y - oy - 10, kStampSize, kStampSize, m_stampDC,
               i * kStampSize, 0, SRCINVERT);
    }
}

void CTitleWnd::DrawKeyFramePath(int k) {
    // A single key frame shows neither path nor marker.
    if (!KeyFrameUnitPtr() || m_kfCount < 2 || k >= m_kfCount) return;
    if (m_dc) DrawKeyFramePathOn(m_dc, k);
    // Both surfaces get the same figure, so that a later call takes it off both.
    if (g_titleMemDC) DrawKeyFramePathOn(g_titleMemDC, k);
}

void CTitleWnd::DrawKeyFrameBoxOn(HDC dc) {
    const int ox = g_viewOriginX, oy = g_viewOriginY;
    const RECT b{m_kfBox.left - ox, m_kfBox.top - oy, m_kfBox.right - ox, m_kfBox.bottom - oy};
    const int mode = SetROP2(dc, R2_NOT);
    Rectangle(dc, b.left, b.top, b.right, b.bottom);
    // The handles go clockwise from the top left, in the order of hit codes 1 to 4. They touch the
    // box only at its corners; an overlap would be inverted twice and vanish.
    Rectangle(dc, b.left - kHandle, b.top - kHandle, b.left, b.top);
    Rectangle(dc, b.right, b.top - kHandle, b.right + kHandle, b.top);
    Rectangle(dc, b.right, b.bottom, b.right + kHandle, b.bottom + kHandle);
    Rectangle(dc, b.left - kHandle, b.bottom, b.left, b.bottom + kHandle);
    SetROP2(dc, mode);
}

void CTitleWnd::DrawKeyFrameBox(int k) {
    const CTitleUnit* unit = KeyFrameUnitPtr();
    if (!unit || k < 0 || k >= m_kfCount) return;
    // The box is worked out anew from the scale, the marker and the unit's rectangle on each call,
    // so to take it off these must still be as they were when it was drawn.
    const int w = Scaled(unit->m_rect.right - unit->m_rect.left, m_keyFrames[k].scaleX);
    const int h = Scaled(unit->m_rect.bottom - unit->m_rect.top, m_keyFrames[k].scaleY);
    const POINT m = m_markers[k];
    // The box is kept for the hit test and the release. Its centre is the marker, not the true
    // position, so a key frame beyond the margin has its box at the border. Halving rounds down: a
    // width of 51 is drawn 50 wide.
    m_kfBox = RECT{m.x - w / 2, m.y - h / 2, m.x + w / 2, m.y + h / 2};
    if (m_dc) DrawKeyFrameBoxOn(m_dc);
    if (g_titleMemDC) DrawKeyFrameBoxOn(g_titleMemDC);
}

// Returns 1 to 4 for the corner handles, 5 for moving the current key frame, 9 + i for marker i, 0
// when there is no unit and -1 when nothing is hit.
int CTitleWnd::HitTestKeyFrame(int x, int y) {
    if (!KeyFrameUnitPtr()) return 0;
    if (m_kfCurrent >= 0 && m_kfCurrent < m_kfCount) {
        const RECT& b = m_kfBox;
        if (InBox(b, x, y)) return 5;
        if (InBox(RECT{b.left - kHandle, b.top - kHandle, b.left, b.top}, x, y)) return 1;
        if (InBox(RECT{b.right, b.top - kHandle, b.right + kHandle, b.top}, x, y)) return 2;
        if (InBox(RECT{b.right, b.bottom, b.right + kHandle, b.bottom + kHandle}, x, y)) return 3;
        if (InBox(RECT{b.left - kHandle, b.bottom, b.left, b.bottom + kHandle}, x, y)) return 4;
        const KeyFrameRecord& own = m_keyFrames[m_kfCurrent];
        const POINT m = m_markers[m_kfCurrent];
        // For a key frame outside the margin, its clipped marker counts as the inside too, within
        // about 6 pixels of the pointer, so it can still be dragged when its box is tiny.
        if (!IsInsideMargin(own.x, own.y) && InBox(RECT{x - 6, y - 6, x + 6, y + 6}, m.x, m.y)) return 5;
    }
    // The limit is compared with the squared distance and grows step by step, so nearer markers
    // are found first. The last step is 49, a reach of just under 7 pixels; within one step the
    // lower number wins.
    for (int r = 1; r < 50; r += 2)
        for (int i = 0; i < m_kfCount; ++i)
            if (SquaredDistance(m_markers[i], POINT{x, y}) < r) return 9 + i;
    return -1;
}

// ---- the mouse ----

void CTitleWnd::KeyFramePress(int x, int y) {
    const POINT scene = ScenePoint(x, y);
    // The code is kept for the drag and the release, which do not test the point again.
    m_dragCode = HitTestKeyFrame(scene.x, scene.y);
    if (m_dragCode <= 0) {
        const int hit = HitTestUnit(scene.x, scene.y);
        // A press on the unit already shown, away from its box and markers, changes nothing.
        if (hit >= 0 && hit == m_kfUnit) return;
        DrawKeyFrameBox(m_kfCurrent);
        DrawKeyFramePath(-1);
        if (hit >= 0) {
            // m_kfUnit is set before LoadKeyFrames, which builds the path from it. The old figures
            // are already off by then, as they needed the old index.
            g_selectedUnit = m_kfUnit = hit;
            g_currentUnit = g_unitTable[hit];
            LoadKeyFrames(hit);
            ShowKeyFrameUnit(hit, m_kfCount - 1);
            ShowKeyFrameFields();
            m_modified = 0;
        } else {
            m_kfCurrent = m_kfUnit = -1;
            m_kfCount = m_pathCount = 0;
            g_selectedUnit = -1;
            g_currentUnit = g_templateUnit;
        }
        return;
    }
    const CTitleUnit* unit = KeyFrameUnitPtr();
    if (m_dragCode <= 5) {
        if (!unit || m_kfCurrent < 0) return;
        m_x0 = m_x1 = scene.x;
        m_y0 = m_y1 = scene.y;
        const KeyFrameRecord& k = m_keyFrames[m_kfCurrent];
        // a box of no size still scales from one pixel
        m_pressWidth = std::max(1, Scaled(unit->m_rect.right - unit->m_rect.left, k.scaleX));
        // The drag works from the size and scale at the press, and a size of at least 1 keeps its
        // divisions valid.
        m_pressHeight = std::max(1, Scaled(unit->m_rect.bottom - unit->m_rect.top, k.scaleY));
        // A zero scale could never grow by multiplying, so it is replaced by the one that makes a
        // single pixel: 0.005 for a unit 200 wide.
        m_pressScaleX = k.scaleX > 0 ? k.scaleX : 1.0f / float(std::max(1, unit->m_rect.right - unit->m_rect.left));
        m_pressScaleY = k.scaleY > 0 ? k.scaleY : 1.0f / float(std::max(1, unit->m_rect.bottom - unit->m_rect.top));
        m_modified = 0;
        return;
    }
    const int k = m_dragCode - 9;
    if (k < 0 || k >= m_kfCount) return;
    // A press on a marker only moves the box to that key frame; the path stays as drawn.
    DrawKeyFrameBox(m_kfCurrent);
    m_kfCurrent = k;
    DrawKeyFrameBox(k);
    ShowKeyFrameFields();
}

void CTitleWnd::KeyFrameDrag(int x, int y) {
    if (!KeyFrameUnitPtr() || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount) return;
    const POINT scene = ScenePoint(x, y);
    const int code = m_dragCode;
    KeyFrameRecord& k = m_keyFrames[m_kfCurrent];
    if (code >= 1 && code <= 4) {
        DrawKeyFrameBox(m_kfCurrent);
        m_x1 = scene.x, m_y1 = scene.y;
        // Movement away from the box counts as positive for whichever corner is held: leftwards
        // for codes 1 and 4, rightwards for 2 and 3.
        const double dx = code == 1 || code == 4 ? double(m_x0) - m_x1 : double(m_x1) - m_x0;
        const double dy = code == 1 || code == 2 ? double(m_y0) - m_y1 : double(m_y1) - m_y0;
        // The movement counts twice because the box grows on both sides of its centre. A box 100
        // wide at scale 0.5, pulled out by 10, becomes 120 wide at a scale of about 0.6. Measuring
        // from the press each time keeps rounding errors from adding up.
        k.scaleX = float(std::max(0.0, (m_pressWidth + 2 * dx - 0.00005) * m_pressScaleX / m_pressWidth));
        k.scaleY = float(std::max(0.0, (m_pressHeight + 2 * dy - 0.00005) * m_pressScaleY / m_pressHeight));
        DrawKeyFrameBox(m_kfCurrent);
        m_modified = 1;
    } else if (code == 5) {
        DrawKeyFrameBox(m_kfCurrent);
        DrawKeyFramePath(-1);
        m_x1 = scene.x, m_y1 = scene.y;
        k.x = Fit16(int64_t(k.x) + m_x1 - m_x0);
        k.y = Fit16(int64_t(k.y) + m_y1 - m_y0);
        // A move is applied in steps, so the start point follows the pointer; without this each
        // step would add the whole distance again.
        m_x0 = m_x1, m_y0 = m_y1;
        // Markers and path are rebuilt after the old ones were taken off and before the new ones
        // are drawn.
        BuildKeyFramePath();
        DrawKeyFramePath(-1);
        DrawKeyFrameBox(m_kfCurrent);
        m_modified = 1;
    }
}

void CTitleWnd::KeyFrameHover(int x, int y) {
    const POINT scene = ScenePoint(x, y);
    const int code = HitTestKeyFrame(scene.x, scene.y);
    // Opposite corners lie on the same diagonal and share a cursor.
    if (code == 1 || code == 3)
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
    else if (code == 2 || code == 4)
        SetCursor(LoadCursorA(nullptr, IDC_SIZENESW));
    else if (code == 5)
        SetResourceCursor(kInsideCursor);
    else if (code >= 9)
        SetResourceCursor(kMarkerCursor);
    else
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void CTitleWnd::KeyFrameRelease() {
    ::ReleaseCapture();
    CTitleUnit* unit = KeyFrameUnitPtr();
    const int code = m_dragCode;
    // A press that moved nothing ends here, with no undo record and no change notice.
    if (!unit || !m_modified || code < 1 || code > 5 || m_kfCurrent < 0 || m_kfCurrent >= m_kfCount) return;
    m_modified = 0;
    // The drag has touched only the editor's copy, so the unit is still unchanged when this is
    // sent.
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_EDITED, m_kfUnit);
    const bool last = m_kfCurrent == m_kfCount - 1;
    if (code <= 4 && last) {
        // the unit takes the last key frame's box; the other key frames keep their shown sizes
        const int unitW = std::max(1, int(unit->m_rect.right - unit->m_rect.left));
        const int unitH = std::max(1, int(unit->m_rect.bottom - unit->m_rect.top));
        // At least one pixel each way, so the ratios below cannot be zero and the scales can be
        // divided by them.
        const RECT box{m_kfBox.left, m_kfBox.top, std::max(m_kfBox.right, m_kfBox.left + 1),
                       std::max(m_kfBox.bottom, m_kfBox.top + 1)};
        // A unit 200 wide whose last box is 120 wide gives 0.6. The last scale goes from 0.6 to 1,
        // and another of 0.3 becomes 0.5, which on the new width is still 60 pixels.
        const double rx = double(box.right - box.left) / unitW, ry = double(box.bottom - box.top) / unitH;
        unit->m_rect = box;
        unit->Rebuild();
        for (int i = 0; i < m_kfCount; ++i) {
            m_keyFrames[i].scaleX = float(m_keyFrames[i].scaleX / rx);
            m_keyFrames[i].scaleY = float(m_keyFrames[i].scaleY / ry);
        }
        CommitKeyFrames(*unit);
        Redraw(0);
    } else if (code == 5 && last) {
        CommitKeyFrames(*unit);
        const KeyFrameRecord& k = m_keyFrames[m_kfCurrent];
        RECT& r = unit->m_rect;
        // The unit is shifted to bring its centre onto the last key frame, with its size kept:
        // edges 100 and 300 have their centre at 200, so a key frame at 250 moves both by 50.
        const int64_t dx = int64_t(k.x) - (int64_t(r.left) + r.right) / 2;
        const int64_t dy = int64_t(k.y) - (int64_t(r.top) + r.bottom) / 2;
        r = RECT{Fit32(r.left + dx), Fit32(r.top + dy), Fit32(r.right + dx), Fit32(r.bottom + dy)};
        unit->ApplyMove(nullptr);
        Redraw(0);
    } else {
        // For the other key frames only the key-frame data changes; the unit's own rectangle
        // stays.
        CommitKeyFrames(*unit);
    }
    SendOwner(WM_MODEL_CHANGED, CHANGE_KEYFRAMES);
}

void CTitleWnd::ShowKeyFrameValues(int alpha, int layer) {
    CMainFrame* frame = g_mainFrame;
    // the fields' change notices come back here while they are written: once is enough
    if (m_showingFields || !frame || frame->m_hWnd != m_owner || g_currentTool != kKeyFrameTool) return;
    CParamBar* bar = frame->ParamBar();
    // The bar may be absent or not yet created, in which case there is nothing to fill.
    if (!bar || !bar->IsCreated()) return;
    // the fields' own change notices must not write the shown values back as an edit
    m_showingFields = true;
    bar->m_spin1.SetPos(layer);
    bar->m_spin2.SetPos(alpha);
    m_showingFields = false;
}
