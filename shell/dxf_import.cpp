// DXF drawings into polyline units: the ASCII form of a drawing is a list of pairs, a group
// code line and a value line. Only the ENTITIES section is read, and in it only POLYLINE
// entities with their VERTEX points; each polyline of two points or more becomes a unit of
// kind 12 in the current style. The drawing's y axis points up from y = 480.
//
// Whatever the file holds, the import makes what was complete: a file that ends mid-pair or
// has no ENTITIES section ends the import there, and the undo group it opened always closes
// with the number of units made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/shell_services.h"
#include "model/template_style.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/file.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr double kDxfBaseline = 480.0;
constexpr int kDxfStringSize = 256;  // 255 characters and the terminating zero
constexpr int kCommentCode = 999;

// A coordinate on the 16-bit range, then truncated; what is not a number is 0.
int DxfCoordinate(double v) {
    if (!std::isfinite(v)) return v > 0 ? INT16_MAX : v < 0 ? INT16_MIN : 0;
    return int(std::clamp(v, double(INT16_MIN), double(INT16_MAX)));
}

}  // namespace

// The file read a buffer at a time, line by line.
class CDxfReader {
public:
    explicit CDxfReader(CFile& file) : m_file(file) {}
    // The next line without its CR LF, cut to size - 1 bytes; false at the end of the file.
    bool ReadLine(char* out, size_t size) {
        size_t n = 0;
        bool any = false;
        for (;;) {
            if (m_at == m_end && !Fill()) break;
            any = true;
            const char c = m_buffer[m_at++];
            if (c == '\n') break;
            if (c != '\r' && n + 1 < size) out[n++] = c;
        }
        out[n] = '\0';
        return any;
    }

private:
    bool Fill() {
        if (m_done) return false;
        UINT got = 0;
        try {
            got = m_file.Read(m_buffer, sizeof m_buffer);
        } catch (...) {
            got = 0;
        }
        m_at = 0;
        m_end = got;
        if (got == 0) m_done = true;
        return got > 0;
    }
    CFile& m_file;
    char m_buffer[65536];
    size_t m_at = 0, m_end = 0;
    bool m_done = false;
};

struct CDxfState {
    int code = -1;
    char text[kDxfStringSize] = " ";
    double real = 0.0;
    int32_t integer = 0;
};

bool CTitleWnd::ReadDxfPair(CDxfReader& file, CDxfState& state) {
    char line[kDxfStringSize];
    if (!file.ReadLine(line, sizeof line)) return false;
    char* end = nullptr;
    const long code = std::strtol(line, &end, 10);
    if (end == line) return false;  // not a group code: the pairs are out of step
    state.code = int(std::clamp<long>(code, INT32_MIN, INT32_MAX));
    if (!file.ReadLine(line, sizeof line)) return false;
    const int kind = state.code > 1000 ? state.code - 1000 : state.code;
    if (kind < 10 || kind == kCommentCode) {
        // a name, or a comment that may hold blanks: the value is the line, less its leading blanks
        const char* v = line;
        while (*v == ' ' || *v == '\t') ++v;
        std::snprintf(state.text, sizeof state.text, "%s", kind == kCommentCode ? "REM" : v);
        // trailing blanks are no part of a name
        for (size_t n = std::strlen(state.text); n > 0 && (state.text[n - 1] == ' ' || state.text[n - 1] == '\t');)
            state.text[--n] = '\0';
    } else if (kind >= 60 && kind <= 79) {
        state.integer = int32_t(std::clamp<long long>(std::strtoll(line, nullptr, 10), INT32_MIN, INT32_MAX));
    } else {
        const double v = std::strtod(line, &end);
        state.real = end == line ? 0.0 : v;
    }
    return true;
}

bool CTitleWnd::FinishDxfPolyline() {
    const int count = std::clamp(m_pointCount, 0, kPointBufferPoints);
    m_pointCount = 0;
    if (count < 2) return false;
    if (!RoomForUnit()) {
        m_dxfFull = true;
        return false;
    }
    SendOwner(WM_RECORD_UNDO, UNDO_UNIT_ADDED, g_unitCount);
    const int index = g_unitCount++;
    auto* unit = new CTitleUnit(this, m_points, count, 2);
    g_unitTable[index] = unit;
    ApplyTemplateStyle(index);
    unit->Render(0);
    if (!m_dxfBatch) Redraw(0);
    return true;
}

int CTitleWnd::ImportDxf(const char* path) {
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return 0;
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    CDxfReader reader(file);
    CDxfState state;
    int made = 0;
    m_pointCount = 0;
    m_dxfFull = false;
    // one redraw at the end shows what one after each polyline would
    m_dxfBatch = true;
    const int ox = g_viewOriginX, oy = g_viewOriginY;
    auto is = [&state](int code, const char* text) { return state.code == code && std::strcmp(state.text, text) == 0; };
    auto finish = [&] {
        if (FinishDxfPolyline()) ++made;
    };
    bool more = ReadDxfPair(reader, state);
    while (more && !is(0, "EOF") && !m_dxfFull) {
        // a section: its name, then its pairs up to ENDSEC
        more = ReadDxfPair(reader, state);
        if (!more) break;
        if (is(2, "ENTITIES")) {
            bool inPolyline = false, inVertex = false;
            POINT vertex{0, 0};
            more = ReadDxfPair(reader, state);
            while (more && !m_dxfFull) {
                if (state.code == 0) {
                    if (inVertex && m_pointCount < kPointBufferPoints) m_points[m_pointCount++] = vertex;
                    inVertex = false;
                    if (is(0, "POLYLINE") || is(0, "SEQEND") || is(0, "ENDSEC") || is(0, "EOF")) {
                        if (inPolyline) finish();
                        inPolyline = is(0, "POLYLINE");
                        m_pointCount = 0;
                    } else if (is(0, "VERTEX")) {
                        inVertex = inPolyline;
                        vertex = POINT{ox, oy + DxfCoordinate(kDxfBaseline)};
                    }
                    if (is(0, "ENDSEC") || is(0, "EOF")) break;
                } else if (inVertex && state.code == 10) {
                    vertex.x = ox + DxfCoordinate(state.real);
                } else if (inVertex && state.code == 20) {
                    vertex.y = oy + DxfCoordinate(kDxfBaseline - state.real);
                }
                more = ReadDxfPair(reader, state);
            }
            if (!more) {
                // the file ended inside the section: what was complete is kept
                if (inVertex && m_pointCount < kPointBufferPoints) m_points[m_pointCount++] = vertex;
                if (inPolyline) finish();
                break;
            }
            if (is(0, "EOF")) break;
        } else {
            while (more && !is(0, "ENDSEC") && !is(0, "EOF")) more = ReadDxfPair(reader, state);
            if (!more || is(0, "EOF")) break;
        }
        more = ReadDxfPair(reader, state);
    }
    m_pointCount = 0;
    m_dxfBatch = false;
    file.Abort();
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, made);
    if (made > 0) Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
    return made;
}
