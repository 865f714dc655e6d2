// Moving a unit's geometry and placing its handle boxes; the constructors place every
// drawing through the first, the layout finishes every frame with the second.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/title_unit.h"

void CTitleUnit::OffsetGeometry(int dx, int dy) {
    const int kind = m_kind;
    if (kind == UK_TEXT || kind == UK_SYMBOL || kind == UK_DIGITAL_CLOCK) {
        m_originX += dx;
        m_originY += dy;
        return;
    }
    if (IsFreehandKind(kind)) {
        if (m_pointCount > 0 && m_freehandX && m_freehandY) {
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
    const int count = std::clamp(m_pointCount, 0, kUnitShapePoints);
    for (int i = 0; i < count; ++i) {
        m_pointX[i] += dx;
        m_pointY[i] += dy;
    }
    if (centred) {
        m_originX = m_pointX[0] - m_radius;
        m_originY = m_pointY[0] - m_radius;
        m_charWidth = 2 * m_radius;
        m_charHeight = 2 * m_radius;
    } else {
        m_originX = std::min(m_pointX[0], m_pointX[1]);
        m_originY = std::min(m_pointY[0], m_pointY[1]);
        m_charWidth = std::abs(m_pointX[1] - m_pointX[0]) + 1;
        m_charHeight = std::abs(m_pointY[1] - m_pointY[0]) + 1;
    }
}

void CTitleUnit::PlaceHandleBoxes(FrameGeometry& g) {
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
