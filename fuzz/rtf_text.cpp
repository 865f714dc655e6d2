// RTF documents from outside, as the text page loads them: streamed into a rich edit, read
// back by selection formats, streamed out and in again, and drawn.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/richedit.h"

namespace {

// The cookie of both callbacks: Read takes from data and moves at forward, while Write only
// appends, leaving at at 0.
struct Stream {
    std::string data;
    size_t at = 0;
};

// Hands over the smaller of the room offered and the bytes left. Ten bytes through a 4-byte buffer
// go as 4, 4 and 2; a count of 0 then tells the control the stream has ended.
DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    auto* s = reinterpret_cast<Stream*>(cookie);
    size_t n = std::min<size_t>(size_t(count), s->data.size() - s->at);
    std::memcpy(buffer, s->data.data() + s->at, n);
    s->at += n;
    *done = LONG(n);
    return 0;
}

DWORD CALLBACK Write(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<Stream*>(cookie)->data.append(reinterpret_cast<char*>(buffer), size_t(count));
    *done = count;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HWND edit = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_POPUP | WS_VISIBLE | ES_MULTILINE, 0, 0, 320, 120,
                                       nullptr, nullptr, nullptr, nullptr);
    if (!edit) return 0;
    // Built with an explicit size, so zero bytes inside the input don't cut it short.
    Stream in{std::string(reinterpret_cast<const char*>(data), size)};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&in), 0, Read};
    SendMessageA(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    LONG length = LONG(GetWindowTextLengthA(edit));
    // Everything, the first character, the second half and an empty selection at the end. A length
    // of 7 makes the third 3 to 7; an empty text makes the last two both 0 to 0.
    for (CHARRANGE r : {CHARRANGE{0, -1}, CHARRANGE{0, 1}, CHARRANGE{length / 2, length}, CHARRANGE{length, length}}) {
        SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        CHARFORMATA f{};
        // The control tells by cbSize which version of the structure it was given.
        f.cbSize = sizeof f;
        SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&f));
    }
    // Paints at once, as no message loop runs here to deliver a paint later.
    UpdateWindow(edit);
    Stream out;
    EDITSTREAM os{reinterpret_cast<DWORD_PTR>(&out), 0, Write};
    SendMessageA(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&os));
    // The control's own output becomes a fresh stream read from its start, and without
    // SFF_SELECTION it replaces the whole text.
    Stream again{out.data};
    EDITSTREAM as{reinterpret_cast<DWORD_PTR>(&again), 0, Read};
    SendMessageA(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&as));
    DestroyWindow(edit);
    return 0;
}
