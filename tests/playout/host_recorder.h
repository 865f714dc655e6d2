// A host callback that records every call with the play position at that moment, answers
// HOST_PREPARE_CLIP (and any selector in `answers`) as told and keeps copies of what the
// pointers pointed at.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/shell_services.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/play_engine.h"

namespace cgtest {

struct HostCall {
    int selector;
    intptr_t p1, p2, p3, p4;
    int playScreen, playItem, ready;
    int elapsed;              // hundredths since g_playStartTime
    std::string clip;         // HOST_CUE_CLIP: the file name
    HostPlayParams params{};  // HOST_CUE_CLIP
    int32_t points[2] = {};   // HOST_PLAY_TIMELINE
    bool blank = false;       // HOST_OUTPUT_FRAME: every pixel 0
    std::string text;         // HOST_ADD_MEDIA, HOST_DELETE_FROM_GALLERY, HOST_PLAY_SETUP: p1's text
};

struct HostRecorder {
    std::vector<HostCall> calls;
    int prepareAnswer = 1;
    std::map<int, int> answers;  // by selector; others answer 0

    static HostRecorder*& Current() {
        static HostRecorder* current = nullptr;
        return current;
    }
    static int Callback(int selector, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
        HostRecorder* r = Current();
        HostCall c{};
        c.selector = selector;
        c.p1 = p1;
        c.p2 = p2;
        c.p3 = p3;
        c.p4 = p4;
        c.playScreen = g_playScreen;
        c.playItem = g_playItem;
        c.ready = g_playReady;
        c.elapsed = CPlayEngine().ElapsedCentiseconds(g_playStartTime);
        if (selector == HOST_CUE_CLIP) {
            c.clip = reinterpret_cast<const char*>(p1);
            std::memcpy(&c.params, reinterpret_cast<const void*>(p4), sizeof c.params);
        }
        // the editor's Play TimeLine passes the context, the play-out dialog its points
        if (selector == HOST_PLAY_TIMELINE && p4 != g_hostContext) std::memcpy(c.points, reinterpret_cast<const void*>(p4), sizeof c.points);
        if (selector == HOST_OUTPUT_FRAME) {
            const auto* block = reinterpret_cast<const uint8_t*>(p3);
            int32_t w, h;
            std::memcpy(&w, block + 4, 4);
            std::memcpy(&h, block + 8, 4);
            c.blank = true;
            for (size_t i = 0; i < size_t(w) * h * 4 && c.blank; ++i) c.blank = block[40 + i] == 0;
        }
        if ((selector == HOST_ADD_MEDIA || selector == HOST_DELETE_FROM_GALLERY || selector == HOST_PLAY_SETUP) && p1)
            c.text = reinterpret_cast<const char*>(p1);
        r->calls.push_back(c);
        const auto answer = r->answers.find(selector);
        if (answer != r->answers.end()) return answer->second;
        return selector == HOST_PREPARE_CLIP ? r->prepareAnswer : 0;
    }
    HostRecorder() {
        Current() = this;
        g_hostCallback = &Callback;
        g_hostContext = 77;
    }
    ~HostRecorder() {
        g_hostCallback = nullptr;
        g_hostContext = 0;
        Current() = nullptr;
    }
    std::vector<int> Selectors() const {
        std::vector<int> s;
        for (const HostCall& c : calls) s.push_back(c.selector);
        return s;
    }
};

}  // namespace cgtest
