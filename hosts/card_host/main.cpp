// card_host: plays a screen of a title on the titling card, the way the editor's play-out
// does: it loads a title project (.lst) or an animation title file (.acg), makes the card
// wrapper as the main frame does without a host, puts the screen on air with its wipe-in,
// holds it and takes it out with its wipe-out. A roll rolls (and holds where it stops), a
// crawl plays its item (--item) across the card, a lyrics screen plays its lines in turn,
// each held. The simulated card writes what was on air.
//
//   card_host play FILE [--screen N] [--item K] [--out DIR] [--card TYPE] [--ntsc] [--realtime]
//
// TYPE is 32 (the default), 5 (16-bit memory), 6, 128 or none. DIR (default card-out) gets
// one TGA per vertical blank whose picture changed, named by the blank. Without --realtime
// the card runs free: a blank takes no time and the program's clock moves a field at each.
// Exit status 0 when the screen was played, 2 with a one-line message otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "playout/card_wrap.h"
#include "playout/output_sink.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/raster_surface.h"

namespace {

struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string file;
    int screen = 0;
    int item = 0;
    std::string out = "card-out";
    std::string card = "32";
    bool ntsc = false;
    bool realtime = false;
};

int Number(const char* text, const char* what) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < 0 || v > 100000) throw HostError(std::string("bad ") + what + ": " + text);
    return int(v);
}

Options Parse(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "play") != 0)
        throw HostError("usage: card_host play FILE [--screen N] [--item K] [--out DIR] [--card TYPE] [--ntsc] [--realtime]");
    Options o;
    o.file = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw HostError("missing value after " + a);
            return argv[++i];
        };
        if (a == "--screen") o.screen = Number(value(), "screen");
        else if (a == "--item") o.item = Number(value(), "item");
        else if (a == "--out") o.out = value();
        else if (a == "--card") o.card = value();
        else if (a == "--ntsc") o.ntsc = true;
        else if (a == "--realtime") o.realtime = true;
        else throw HostError("unknown option " + a);
    }
    if (o.card != "32" && o.card != "5" && o.card != "6" && o.card != "128" && o.card != "none")
        throw HostError("bad card type: " + o.card + " (32, 5, 6, 128 or none)");
    if (o.screen >= kMaxScreens) throw HostError("bad screen: " + std::to_string(o.screen));
    return o;
}

void LoadTitle(const Options& o) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.file, ec)) throw HostError("no title file at " + o.file);
    std::string name = WindowsNameForPath(o.file);
    std::string ext = std::filesystem::path(o.file).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    bool loaded = ext == ".lst" ? LoadProject(name.c_str()) == 1 : LoadScreenFile(name.c_str(), 0);
    if (!loaded) throw HostError("cannot read the title file " + o.file);
    bool any = false;
    for (int i = 0; i < g_unitCount; ++i) any = any || (g_unitTable[i] && g_unitTable[i]->m_screen == o.screen);
    if (!any) throw HostError("screen " + std::to_string(o.screen) + " of " + o.file + " holds no unit");
}

// The main frame's start without a host: the wrapper for the standard, the surface over its
// memory, the stored settings sent, the output mode.
void MakeCard(bool ntsc) {
    g_card = new CCardWrap(ntsc ? 1 : 0);
    if (!g_card->Ready()) throw HostError("the titling card is not ready");
    g_card16Bit = g_card->Is16Bit() ? 1 : 0;
    g_cardSurface = new CRasterSurface(g_card->GetMemAddress(), 720, 1364, g_card16Bit);
    g_card->ApplyRecord(0);
    InitOutputDevice(false, true);
}

void ReleaseCard() {
    if (g_card) g_card->DeInit();
    delete g_cardSurface;
    g_cardSurface = nullptr;
    delete g_card;
    g_card = nullptr;
}

int FramesWritten() {
    HMODULE card = GetModuleHandleA("XOMDLL.dll");
    auto count = card ? reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(card, "xomsim_frames_written"))) : nullptr;
    return count ? count() : 0;
}

const char* WipeName(int wipe) {
    static const char* kNames[] = {"cut", "fade", "slide up", "slide down", "slide left", "slide right",
                                   "lines up", "lines down", "lines left", "lines right",
                                   "diagonals from bottom-left", "diagonals from top-left",
                                   "diagonals from top-right", "diagonals from bottom-right"};
    if (wipe == SW_LIVE) return "units live";
    return wipe >= 0 && wipe <= 13 ? kNames[wipe] : "cut";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options o = Parse(argc, argv);
        setenv("ZOLCG_CARD", o.card.c_str(), 1);
        setenv("ZOLCG_CARD_SINK", "tga", 1);
        setenv("ZOLCG_CARD_OUT", o.out.c_str(), 1);
        setenv("ZOLCG_CARD_REALTIME", o.realtime ? "1" : "0", 1);
        if (!o.realtime) {
            // the program's time is the card's: it moves a field at each blank
            SYSTEMTIME now;
            GetSystemTime(&now);
            cgtest::UseManualClock(now);
        }
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
        LoadTitle(o);
        MakeCard(o.ntsc);

        const ScreenRecord& r = g_screenTable[o.screen];
        CPlayEngine().ResetOutput();
        // the hold, two fields a frame
        const int hold = std::clamp(r.holdLength, 0, 100000);
        auto holdOnAir = [&] {
            for (int f = 0; f < hold; ++f) g_card->WaitVblank(2);
        };
        if (r.kind == SK_LYRICS) {
            // every line in turn, each taking the one before it out
            const int lines = CPlayEngine().GetItemCount(o.screen);
            for (int line = 0; line < lines; ++line) {
                CPlayEngine().PlayScreen(o.screen, line);
                holdOnAir();
            }
            CPlayEngine().TakeOut(0);
            g_card->WaitVblank(1);
            std::printf("screen %d, lyrics: %d lines, transition %d at speed %d, each held %d frames\n",
                        o.screen, lines, r.wipeOutKind, r.wipeOutLength, hold);
        } else if (r.kind == SK_CRAWL) {
            // the crawl leaves the card clear when its item has passed
            CPlayEngine().PlayScreen(o.screen, o.item);
            g_card->WaitVblank(1);
            const bool software = r.crawl.overlaySwitch[0] || r.crawl.overlaySwitch[1] ||
                                  r.crawl.overlaySwitch[2] || r.crawl.overlaySwitch[3];
            std::printf("screen %d, crawl: item %d to the %s, %s\n", o.screen, o.item,
                        r.crawlDirection == 1 ? "right" : "left",
                        software ? "frame by frame under the overlays" : "panned by the card");
        } else if (r.kind == SK_ROLL) {
            CPlayEngine().PlayScreen(o.screen, o.item);
            holdOnAir();
            CPlayEngine().TakeOut(0);
            g_card->WaitVblank(1);
            std::printf("screen %d, roll: speed %d, %s\n", o.screen, r.wipeOutLength,
                        r.stopRow == 0 ? "rolled out" : ("stopped at row " + std::to_string(r.stopRow) +
                                                         ", held " + std::to_string(hold) + " frames")
                                                            .c_str());
        } else {
            CPlayEngine().PlayScreen(o.screen, o.item);
            holdOnAir();
            CPlayEngine().TakeOut(0);
            g_card->WaitVblank(1);
            std::printf("screen %d, kind %d: in %s (%d frames), hold %d frames, out %s (%d frames)\n",
                        o.screen, r.kind, WipeName(r.wipeInKind), r.wipeInLength, hold,
                        WipeName(r.wipeOutKind), r.wipeOutLength);
        }
        ReleaseCard();
        std::printf("on air: %d pictures in %s\n", FramesWritten(), o.out.c_str());
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        return 0;
    } catch (const std::exception& e) {
        ReleaseCard();
        std::fprintf(stderr, "card_host: %s\n", e.what());
        return 2;
    }
}
