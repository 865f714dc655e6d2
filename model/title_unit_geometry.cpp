// Moving a unit's geometry and placing its handle boxes; the constructors place every
// drawing through the first, the layout finishes every frame with the second.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

// Moves what the unit is drawn from, while m_rect is left to the callers. Text kinds only need
// their origin shifted. Drawings shift their points and then derive origin, width and height again
// from them, so the box cannot drift away from the points. Kind 0 and kinds outside the listed
// ranges are left unchanged.
void CTitleUnit::OffsetGeometry(int dx, int dy) {
    const int kind = m_kind;
    if (kind == UK_TEXT || kind == UK_SYMBOL || kind == UK_DIGITAL_CLOCK) {
        m_originX += dx;
        m_originY += dy;
        return;
    }
    if (IsFreehandKind(kind)) {
        if (m_pointCount > 0 && m_freehandX && m_freehandY) {
            // The seeds already include the offset because the loop compares points after shifting
            // them. Unshifted seeds would stretch the box back to the old place.
            int minX = m_freehandX[0] + dx, maxX = minX;
            int minY = m_freehandY[0] + dy, maxY = minY;
            for (int i = 0; i < m_pointCount; ++i) {
                m_freehandX[i] += dx;
                m_freehandY[i] += dy;
                minX = std::min(minX, m_freehandX[i]);
                maxX = std::max(maxX, m_freehandX[i]);
                minY = std::min(minY, m_freehandY[i]);
                maxY = std::max(maxY, m_freehandY[i]);
            }
            m_originX = minX;
            m_originY = minY;
            // Both end points belong to the box: x from 10 to 19 gives a width of 10.
            m_charWidth = maxX - minX + 1;
            m_charHeight = maxY - minY + 1;
        }
        Render(3);
        return;
    }
    const bool centred = (kind >= 20 && kind <= 24) || (kind >= 50 && kind <= 52) ||
                         (kind >= 60 && kind <= 62) || (kind >= 70 && kind <= 72);
    const bool boxed = kind >= 30 && kind <= 42;
    if (!centred && !boxed) return;
    // The clamp keeps the loop inside the fixed 100-entry tables whatever count the unit carries.
    const int count = std::clamp(m_pointCount, 0, kUnitShapePoints);
    for (int i = 0; i < count; ++i) {
        m_pointX[i] += dx;
        m_pointY[i] += dy;
    }
    if (centred) {
        // Point 0 is the centre, and the box is exactly two radii wide: centre 100 and radius 30
        // give origin 70 and width 60.
        m_originX = m_pointX[0] - m_radius;
        m_originY = m_pointY[0] - m_radius;
        m_charWidth = 2 * m_radius;
        m_charHeight = 2 * m_radius;
    } else {
        // The two corners may be stored in either order, hence the minimum and the absolute
        // difference. Both corner pixels count, so 1 is added.
        m_originX = std::min(m_pointX[0], m_pointX[1]);
        m_originY = std::min(m_pointY[0], m_pointY[1]);
        m_charWidth = std::abs(m_pointX[1] - m_pointX[0]) + 1;
        m_charHeight = std::abs(m_pointY[1] - m_pointY[0]) + 1;
    }
}

// Fills handleBox from the handle points and handleSize, so the handles must be final before the
// call. Handles run from the top-left corner clockwise, corners even and edge middles odd. For a
// turned frame the handles are turned upright about handle 0, the boxes are laid out there, and
// their corners are turned back, so the boxes tilt with the frame.
void CTitleUnit::PlaceHandleBoxes(FrameGeometry& g) {
    // Offsets of each box from its handle, in half box sizes, which put the boxes outside the
    // frame. With size 8, the box of handle 0 spans -8 to 0 on both axes, while that of handle 1
    // spans -4 to 4 across and -8 to 0 down.
    static constexpr int kx[8] = {-2, -1, 0, 0, 0, -1, -2, -2};
    static constexpr int ky[8] = {-2, -2, -2, -1, 0, 0, 0, -1};
    const int s = g.handleSize;
    const int half = s / 2;
    const int x0 = g.handleX[0], y0 = g.handleY[0];
    const bool rotated = g.handleY[0] != g.handleY[2];
    const double theta = rotated ? std::atan2(double(g.handleY[2] - y0), double(g.handleX[2] - x0)) : 0.0;
    const double c = std::cos(theta), sn = std::sin(theta);
    for (int i = 0; i < 8; ++i) {
        int hx = g.handleX[i], hy = g.handleY[i];
        if (rotated) {
            // place the boxes in the unit's own axes, about handle 0
            const int dx = hx - x0, dy = hy - y0;
            hx = x0 + int(dx * c + dy * sn);
            hy = y0 + int(dy * c - dx * sn);
        }
        const int left = hx + kx[i] * half, top = hy + ky[i] * half;
        const POINT corners[4] = {{left, top}, {left + s, top}, {left + s, top + s}, {left, top + s}};
        for (int k = 0; k < 4; ++k) {
            POINT p = corners[k];
            if (rotated) {
                const int dx = p.x - x0, dy = p.y - y0;
                p = {x0 + int(dx * c - dy * sn), y0 + int(dx * sn + dy * c)};
            }
            g.handleBox[i][k] = p;
        }
    }
}

namespace {

bool IsCentredKind(int kind) {
    return (kind >= 20 && kind <= 24) || (kind >= 50 && kind <= 52) || (kind >= 60 && kind <= 62) ||
           (kind >= 70 && kind <= 72);
}

bool IsBoxedKind(int kind) { return kind >= 30 && kind <= 42; }


// (x, y) turned by -theta about (x0, y0), truncated toward zero.
POINT TurnBack(double x, double y, double x0, double y0, double c, double s) {
    return {int((x - x0) * c + (y - y0) * s + x0), int((y - y0) * c - (x - x0) * s + y0)};
}

// Takes the corners in either order. Left and top edges count as inside, right and bottom edges do
// not.
bool InBox(int x, int y, POINT a, POINT b) {
    return x >= std::min(a.x, b.x) && x < std::max(a.x, b.x) && y >= std::min(a.y, b.y) && y < std::max(a.y, b.y);
}

}  // namespace

// Returns -1 for a style unit or a miss on a unit without pieces, 0 outside the frame and its
// handle margin, 1 on the body, 2 to 9 for handles 0 to 7, and 10 in the margin between handles.
// The drag methods and the cursor choice depend on these codes.
int CTitleUnit::HitTest(int x, int y) {
    if (m_kind == UK_STYLE) return -1;
    if (m_pieceCount <= 0)
        return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom ? 1 : -1;
    POINT p = {x - m_rect.left, y - m_rect.top};
    POINT far = {m_handleX[4], m_handleY[4]};
    POINT boxes[8][2];
    for (int i = 0; i < 8; ++i) {
        // Opposite corners 0 and 2 are enough, because a tilted box is turned upright before it is
        // tested.
        boxes[i][0] = m_handleBox[i][0];
        boxes[i][1] = m_handleBox[i][2];
    }
    const int x0 = m_handleX[0], y0 = m_handleY[0];
    if (m_handleY[0] != m_handleY[2]) {
        const double theta = std::atan2(double(m_handleY[2] - y0), double(m_handleX[2] - x0));
        const double c = std::cos(theta), s = std::sin(theta);
        p = TurnBack(p.x, p.y, x0, y0, c, s);
        // The point, the far corner and the boxes all turn about handle 0, which itself stays put,
        // so the tests below can treat the frame as upright.
        far = TurnBack(far.x, far.y, x0, y0, c, s);
        for (auto& box : boxes)
            for (POINT& corner : box) corner = TurnBack(corner.x, corner.y, x0, y0, c, s);
    }
    const int m = m_handleSize;
    if (p.x < x0 - m || p.x > far.x + m || p.y < y0 - m || p.y > far.y + m) return 0;
    if (InBox(p.x, p.y, {x0, y0}, far)) return 1;
    for (int i = 0; i < 8; ++i)
        if (InBox(p.x, p.y, boxes[i][0], boxes[i][1])) return 2 + i;
    return 10;
}

// Draws by inverting the pixels, so a second call with the same geometry removes the frame.
// Callers must therefore pair their calls around each change of the rectangle or handles. A null
// dc selects g_titleDC.
void CTitleUnit::DrawSelectionFrame(HDC dc) {
    if (!dc) dc = g_titleDC;
    if (!dc) return;
    const int oldRop = SetROP2(dc, R2_NOT);
    const int oldBk = SetBkMode(dc, OPAQUE);
    const int vx = g_viewOriginX, vy = g_viewOriginY;
    // Units without pieces show just their rectangle. A group box is the exception and shows its
    // handles even without pieces.
    if ((m_kind == UK_STYLE || m_pieceCount <= 0) && m_kind != UK_GROUP_BOX) {
        const RECT& r = m_rect;
        const POINT outline[5] = {{r.left - 1 - vx, r.top - 1 - vy},
                                  {r.left - 1 - vx, r.bottom - vy},
                                  {r.right - vx, r.bottom - vy},
                                  {r.right - vx, r.top - 1 - vy},
                                  {r.left - 1 - vx, r.top - 1 - vy}};
        Polyline(dc, outline, 5);
    } else {
        // Handles are stored relative to the rectangle, so its corner is added and the view origin
        // subtracted to get drawing coordinates.
        const int ox = m_rect.left - vx, oy = m_rect.top - vy;
        const bool rotated = m_handleY[0] != m_handleY[2];
        for (const auto& box : m_handleBox) {
            if (!rotated) {
                Rectangle(dc, box[0].x + ox, box[0].y + oy, box[2].x + ox, box[2].y + oy);
            } else {
                POINT corners[4];
                for (int k = 0; k < 4; ++k) corners[k] = {box[k].x + ox, box[k].y + oy};
                Polygon(dc, corners, 4);
            }
        }
        POINT outline[9];
        for (int k = 0; k < 9; ++k) {
            const int i = (k + 7) % 8;  // 7, 0, 1, ..., 7
            outline[k] = {m_handleX[i] + ox, m_handleY[i] + oy};
        }
        Polyline(dc, outline, 9);
    }
    SetBkMode(dc, oldBk);
    SetROP2(dc, oldRop);
}

// Fixes the hit code for the whole drag; later moves act on it without testing again.
void CTitleUnit::BeginDrag(UINT, int x, int y) {
    m_lastMouseX = x;
    m_lastMouseY = y;
    m_dragging = 1;
    m_dragHit = HitTest(x, y);
    if (m_dragHit == -1) {
        // A miss starts a new, empty rectangle at the mouse. It is drawn at once because the first
        // TrackMouseMove begins by inverting the old frame away.
        m_rect = {x, y, x, y};
        DrawSelectionFrame(nullptr);
    }
}

// Finishes a drag without touching m_savedRect, so the distance moved can still be worked out by
// ApplyMove.
void CTitleUnit::EndDrag(UINT, int x, int y) {
    m_lastMouseX = x;
    m_lastMouseY = y;
    m_dragging = 0;
    if (m_dragHit == 10) return;
    if (m_dragHit == -1 || m_dragHit == 0) {
        m_rect.right = x;
        m_rect.bottom = y;
        // If the mouse is still where the last move left it, this inversion takes off the frame
        // drawn there.
        DrawSelectionFrame(nullptr);
    }
    // Dragging up or left leaves the sides reversed, which would make the plain rectangle test in
    // HitTest fail for every point.
    if (m_rect.left > m_rect.right) std::swap(m_rect.left, m_rect.right);
    if (m_rect.top > m_rect.bottom) std::swap(m_rect.top, m_rect.bottom);
}

// Resizes in the unit's own axes: the corners are turned upright about a fixed anchor, the dragged
// sides are set to the mouse, and the corners are turned back. The result is stored only if
// IsValidResize accepts it; otherwise the unit stays as it was. Only the rectangle, handles and
// handle boxes change here, not the drawing's points.
void CTitleUnit::ResizeByHandle(POINT* out, int x, int y, int h) {
    if (h < 0 || h > 7 || m_kind == UK_STYLE || m_pieceCount <= 0) {
        if (out) *out = {x, y};
        return;
    }
    double X[8], Y[8];
    for (int i = 0; i < 8; ++i) {
        X[i] = double(m_rect.left) + m_handleX[i];
        Y[i] = double(m_rect.top) + m_handleY[i];
    }
    // The corner that stays still for each handle. A corner handle uses the opposite corner, and
    // an edge handle uses a corner on the opposite side: handle 3, the right edge, holds handle 0.
    static constexpr int kAnchor[8] = {4, 6, 6, 0, 0, 0, 2, 2};
    const int a = kAnchor[h];
    const double ax = X[a], ay = Y[a];
    const double theta = std::atan2(Y[2] - Y[0], X[2] - X[0]);
    const double c = std::cos(theta), s = std::sin(theta);
    const double nx = std::trunc((x - ax) * c + (y - ay) * s + ax);
    const double ny = std::trunc((y - ay) * c - (x - ax) * s + ay);
    const bool rotated = m_handleY[0] != m_handleY[2];
    if (rotated) {
        // Only the corners are turned; the edge middles are worked out from them at the end.
        for (int i = 0; i < 8; i += 2) {
            if (i == a) continue;
            const double dx = X[i] - ax, dy = Y[i] - ay;
            X[i] = dx * c + dy * s + ax;
            Y[i] = dy * c - dx * s + ay;
        }
        // After turning, corners on one side may differ by rounding. Rebuilding x from the anchor
        // and the width d makes both left corners agree, and both right ones.
        const double d = X[4] - X[0];
        switch (a) {
            case 0: X[2] = X[4] = ax + d; X[6] = ax; break;
            case 2: X[0] = X[6] = ax - d; X[4] = ax; break;
            case 4: X[2] = ax; X[0] = X[6] = ax - d; break;
            default: X[0] = ax; X[2] = X[4] = ax + d; break;
        }
    }
    // A corner handle moves two sides, an edge handle one. Handle 3 matches only the right side,
    // so the mouse's other coordinate is ignored.
    if (h == 0 || h == 6 || h == 7) X[0] = X[6] = nx;
    if (h == 2 || h == 3 || h == 4) X[2] = X[4] = nx;
    if (h == 0 || h == 1 || h == 2) Y[0] = Y[2] = ny;
    if (h == 4 || h == 5 || h == 6) Y[4] = Y[6] = ny;
    double left = X[0], top = Y[0], right = X[4], bottom = Y[4];
    if (rotated) {
        for (int i = 0; i < 8; i += 2) {
            if (i == a) continue;
            const double dx = X[i] - ax, dy = Y[i] - ay;
            X[i] = dx * c - dy * s + ax;
            Y[i] = dx * s + dy * c + ay;
        }
        // The rectangle of a turned unit is the upright box around its four turned corners.
        left = right = X[0];
        top = bottom = Y[0];
        for (int i = 2; i < 8; i += 2) {
            left = std::min(left, X[i]);
            right = std::max(right, X[i]);
            top = std::min(top, Y[i]);
            bottom = std::max(bottom, Y[i]);
        }
    }
    // Must run before the handles are overwritten, as the check compares the new corners with the
    // stored ones.
    if (IsValidResize(X, Y)) {
        m_rect = {int(left), int(top), int(right), int(bottom)};
        for (int i = 0; i < 8; i += 2) {
            m_handleX[i] = int(X[i] - m_rect.left + 0.5);
            m_handleY[i] = int(Y[i] - m_rect.top + 0.5);
        }
        for (int i = 1; i < 8; i += 2) {
            // Each edge middle lies halfway between its neighbours; the modulo lets handle 7 use
            // corners 6 and 0.
            m_handleX[i] = (m_handleX[i - 1] + m_handleX[(i + 1) % 8]) / 2;
            m_handleY[i] = (m_handleY[i - 1] + m_handleY[(i + 1) % 8]) / 2;
        }
        FrameGeometry g;
        GetFrameGeometry(g);
        PlaceHandleBoxes(g);
        ApplyFrameGeometry(g);
    }
    // Reports where the handle really is, which differs from the mouse after a refused resize.
    if (out) *out = {m_rect.left + m_handleX[h], m_rect.top + m_handleY[h]};
}

// Requires at least 10 pixels each way, measured along the unit's own axes. For an upright unit
// this also refuses a side dragged past its opposite, since the difference turns negative.
int CTitleUnit::IsValidResize(const double X[8], const double Y[8]) {
    if (Y[0] == Y[2]) return X[4] - X[0] >= 10 && Y[4] - Y[0] >= 10;
    const double phi = std::atan2(Y[2] - Y[0], X[2] - X[0]);
    // Projects the diagonal from corner 0 to corner 4 onto the top edge's direction for the width
    // and across it for the height. With the top edge pointing straight down, the width is the
    // diagonal's y extent.
    const double w = (Y[4] - Y[0]) * std::sin(phi) + (X[4] - X[0]) * std::cos(phi);
    const double hgt = (Y[4] - Y[0]) * std::cos(phi) - (X[4] - X[0]) * std::sin(phi);
    if (w < 10 || hgt < 10) return 0;
    // A corner dragged past its opposite turns phi by 180 degrees, so both projections stay
    // positive. A change of sign against the old handles reveals that flip.
    return double(m_handleX[2] - m_handleX[0]) * (X[2] - X[0]) >= 0 &&
           double(m_handleY[4] - m_handleY[2]) * (Y[4] - Y[2]) >= 0;
}

// Moves rectangle and geometry together and records the result, so a later ApplyMove without an
// offset does not apply the same distance again.
void CTitleUnit::MoveBy(int dx, int dy) {
    m_rect.left += dx;
    m_rect.right += dx;
    m_rect.top += dy;
    m_rect.bottom += dy;
    OffsetGeometry(dx, dy);  // text kinds move their origin there
    m_savedRect = m_rect;
}

// Brings the geometry up to a rectangle that a drag has already moved. If the saved left is 100
// and the current one 130, the geometry shifts by 30 and the saved rectangle catches up, so
// calling again adds nothing. A given offset counts from the saved position, not the current one.
void CTitleUnit::ApplyMove(const POINT* offset) {
    if (offset) {
        m_rect.left = m_savedRect.left + offset->x;
        m_rect.top = m_savedRect.top + offset->y;
    }
    OffsetGeometry(m_rect.left - m_savedRect.left, m_rect.top - m_savedRect.top);
    m_savedRect = m_rect;
}

// Works the opposite way to OffsetGeometry: m_charWidth and m_charHeight are the input, and the
// points or radius are refitted to them around the present centre. Text kinds are not changed.
void CTitleUnit::ApplyBoxSize() {
    const int w = m_charWidth, h = m_charHeight;
    if (IsCentredKind(m_kind)) {
        const int r = m_radius;
        // A centred shape has one size, so the dimension further from the present radius wins.
        // With radius 30, width 100 and height 60 the differences are 20 and 0, so the side
        // becomes 100 and the radius 50.
        const int side = std::abs(r - w / 2) > std::abs(r - h / 2) ? w : h;
        m_originX = m_pointX[0] - side / 2;
        m_originY = m_pointY[0] - side / 2;
        m_charWidth = m_charHeight = side;
        m_radius = side / 2;
    } else if (IsBoxedKind(m_kind)) {
        // Corners 10 and 19 with a new width of 20 have centre 14, giving new corners 4 and 23.
        // The far corner is one less than start plus width because both ends count.
        const int x0 = (m_pointX[0] + m_pointX[1]) / 2 - w / 2;
        const int y0 = (m_pointY[0] + m_pointY[1]) / 2 - h / 2;
        m_pointX[0] = x0;
        m_pointY[0] = y0;
        m_pointX[1] = x0 + w - 1;
        m_pointY[1] = y0 + h - 1;
        m_originX = x0;
        m_originY = y0;
    } else if (IsFreehandKind(m_kind) && m_pointCount > 0 && m_freehandX && m_freehandY) {
        int minX = m_freehandX[0], maxX = minX, minY = m_freehandY[0], maxY = minY;
        for (int i = 1; i < m_pointCount; ++i) {
            minX = std::min(minX, m_freehandX[i]);
            maxX = std::max(maxX, m_freehandX[i]);
            minY = std::min(minY, m_freehandY[i]);
            maxY = std::max(maxY, m_freehandY[i]);
        }
        const int cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        // Adding 1 keeps the divisor above zero when all points share one x or y. The 64-bit type
        // keeps the scaling product below from overflowing 32 bits.
        const int64_t w0 = int64_t(maxX) - minX + 1, h0 = int64_t(maxY) - minY + 1;
        for (int i = 0; i < m_pointCount; ++i) {
            m_freehandX[i] = int((m_freehandX[i] - cx) * int64_t(w) / w0 + cx);
            m_freehandY[i] = int((m_freehandY[i] - cy) * int64_t(h) / h0 + cy);
        }
        m_originX = cx - w / 2;
        m_originY = cy - h / 2;
    }
}

int CTitleUnit::IsTextEditable() {
    if (m_kind != UK_TEXT) return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(m_text);
    // a symbol unit: the mark, a code and a font index
    if (t[0] == 0x13 && t[1] != 0 && t[3] != 0) return 0;
    return 1;
}

namespace {

// The cursor over a unit for its hit code while the mouse moves without a button.
void SetHitCursor(int code) {
    // In this mode the body and edge-handle codes leave the cursor as it is.
    if (g_toolSubMode == 1) {
        // rotate mode: only the corners turn the unit
        if (code == 2 || code == 4 || code == 6 || code == 8) {
            if (HCURSOR turn = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(214))) SetCursor(turn);
        } else if (code == -1 || code == 0 || code == 10) {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        }
        return;
    }
    LPCSTR shape = IDC_ARROW;
    // Opposite handles are four codes apart and share a cursor: 2 is the top-left corner and 6 the
    // bottom-right.
    switch (code) {
        case 1: shape = IDC_SIZEALL; break;
        case 2: case 6: shape = IDC_SIZENWSE; break;
        case 3: case 7: shape = IDC_SIZENS; break;
        case 4: case 8: shape = IDC_SIZENESW; break;
        case 5: case 9: shape = IDC_SIZEWE; break;
        default: break;
    }
    SetCursor(LoadCursorA(nullptr, shape));
}

}  // namespace

// Without a drag it only updates the cursor. During one it changes the rectangle, and for a resize
// the handles, and returns 1 only when the whole unit moved. The drawing's points stay behind
// until ApplyMove.
int CTitleUnit::TrackMouseMove(UINT, int x, int y) {
    if (!m_dragging) {
        SetHitCursor(HitTest(x, y));
        return 0;
    }
    const int code = m_dragHit;
    if (code == 10) return 0;
    // a moving unit leaves its frame alone unless the frame is to follow it
    const bool redraw = !(code == 1 && m_kind != UK_GROUP_BOX && g_settings.dragColouring != 1);
    // Removes the old frame while the rectangle still has its old values; the matching call at the
    // end draws the new one. Both must use the same flag, or an inverted frame would be left on
    // screen.
    if (redraw) DrawSelectionFrame(nullptr);
    int moved = 0;
    if (code == -1 || code == 0) {
        m_rect.right = x;
        m_rect.bottom = y;
    } else if (code == 1) {
        const int dx = x - m_lastMouseX, dy = y - m_lastMouseY;
        m_rect.left += dx;
        m_rect.right += dx;
        m_rect.top += dy;
        m_rect.bottom += dy;
        // Advancing the last position makes each move count only the distance since the previous
        // one.
        m_lastMouseX = x;
        m_lastMouseY = y;
        moved = 1;
    } else if (code >= 2 && code <= 9) {
        POINT out;
        ResizeByHandle(&out, x, y, code - 2);
    }
    if (redraw) DrawSelectionFrame(nullptr);
    return moved;
}

bool CTitleUnit::IsFrameAnimated() { return GetAnimationSource() == 1 || m_kind == UK_ROUND_CLOCK; }

// A frame-animated unit only gets a new layout here. Other units are fitted to their rectangle and
// then rendered.
void CTitleUnit::Rebuild() {
    if (IsFrameAnimated()) {
        Relayout();
        return;
    }
    FitToRect(0);
    Render(0);
}
