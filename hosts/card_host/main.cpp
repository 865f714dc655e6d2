// card_host: plays a screen of a title on the titling card, the way the editor's play-out
// does: it loads a title project (.lst) or an animation title file (.acg), makes the card
// wrapper as the main frame does without a host, puts the screen on air with its wipe-in,
// holds it and takes it out with its wipe-out. A roll rolls (and holds where it stops), a
// crawl plays its item (--item) across the card, a lyrics screen plays its lines in turn,
// each held. The simulated card writes what was on air.
//
//   card_host play FILE [--screen N] [--item K] [--out DIR] [--card TYPE] [--ntsc] [--realtime]
//   card_host control FILE [--screen N] [--out DIR] [--card TYPE] [--ntsc] [--realtime | --free-running] [--keys LIST]
//
// control opens the play-out control dialog over the card, starting at screen N, as the
// editor's title-play command does. On an X display the operator drives it; without one (or
// with --keys) the comma-separated LIST is pressed in turn: enter (Play), space (take the
// line out), esc (Stop), f1 .. f8, auto and loop (the two check boxes), close (the Close
// button), closebox (the caption's close box, as Alt+F4 does); the dialog is closed after the
// last one.
//
// TYPE is 32 (the default), 5 (16-bit memory), 6, 128 or none. DIR (default card-out) gets
// one TGA per field whose picture changed, named by the field. Without --realtime the card
// runs free: the program's clock moves only when the program waits, a field at a time, so a
// play takes as long as the machine needs. An operator who drives the dialog on a display
// sees it in real time unless --free-running is given.
// A wipe's length is counted in frames of the wipe, each paced by one vertical blank of the
// card: one field of the interlaced picture, so 25 frames of a line wipe are on air for 25
// fields (half a second in PAL). The summary says how many fields each wipe took.
//
// Exit status 0 when the screen was played, 2 with a one-line message otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/card_host/stocks.h"
#include "hosts/host_usage.h"
#include "hosts/title_load.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "playout/card_driver.h"
#include "playout/card_wrap.h"
#include "playout/play_ctrl_dlg.h"
#include "resources/play_control_ids.h"
#include "playout/output_sink.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/raster_surface.h"

namespace {

using hoststart::HostError;

struct Options {
    std::string file;
    int screen = 0;
    int item = 0;
    std::string out = "card-out";
    std::string card = "32";
    bool ntsc = false;
    bool realtime = false;
    bool freeRunning = false;
    bool control = false;
    std::vector<std::string> keys;
    bool keysGiven = false;
};

int Number(const char* text, const char* what) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < 0 || v > 100000) throw HostError(std::string("bad ") + what + ": " + text);
    return int(v);
}

constexpr const char* kUsage =
    "usage: card_host play FILE [--screen N] [--item K] [--out DIR] [--card TYPE] [--ntsc] [--realtime]\n"
    "       card_host control FILE [--screen N] [--out DIR] [--card TYPE] [--ntsc] [--realtime | --free-running]\n"
    "                             [--keys LIST]\n"
    "Plays screen N (default 0) of a title project (.lst) or animation title file on the simulated\n"
    "titling card: play puts it on air, holds it and takes it out (item K of a crawl); control opens\n"
    "the play-out control dialog over it. The card writes one TGA per field whose picture changed\n"
    "into DIR (default card-out). TYPE: 32 (default), 5, 6, 128 or none. LIST: keys pressed in turn,\n"
    "comma-separated: enter, space, esc, f1 .. f8, auto, loop, close, closebox. Without --realtime the\n"
    "card runs free, its clock moving only as the program waits; an operator who drives the dialog\n"
    "on a display sees it in real time unless --free-running is given.\n";

Options Parse(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "play") != 0 && std::strcmp(argv[1], "control") != 0))
        throw HostError("usage: card_host play FILE [--screen N] [--item K] [--out DIR] [--card TYPE] [--ntsc] [--realtime] | card_host control FILE [--screen N] [--out DIR] [--card TYPE] [--ntsc] [--realtime | --free-running] [--keys LIST]");
    Options o;
    o.control = std::strcmp(argv[1], "control") == 0;
    o.file = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw HostError("missing value after " + a);
            return argv[++i];
        };
        if (a == "--screen") o.screen = Number(value(), "screen");
        else if (a == "--item") o.item = Number(value(), "item");
        else if (a == "--out") {
            o.out = value();
            if (o.out.empty()) throw HostError("--out needs a folder name");
        }
        else if (a == "--card") o.card = value();
        else if (a == "--ntsc") o.ntsc = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--free-running" && o.control) o.freeRunning = true;
        else if (a == "--keys" && o.control) {
            o.keysGiven = true;
            std::string list = value();
            for (size_t at = 0; at <= list.size();) {
                size_t comma = list.find(',', at);
                std::string key = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                if (!key.empty()) {
                    static const char* kKnown[] = {"enter", "space", "esc", "auto", "loop", "close", "closebox",
                                                   "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};
                    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return key == k; }) ==
                        std::end(kKnown))
                        throw HostError("unknown key " + key + " (enter, space, esc, f1 .. f8, auto, loop, close, closebox)");
                    o.keys.push_back(key);
                }
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        }
        else throw HostError("unknown option " + a);
    }
    if (o.card != "32" && o.card != "5" && o.card != "6" && o.card != "128" && o.card != "none")
        throw HostError("bad card type: " + o.card + " (32, 5, 6, 128 or none)");
    if (o.screen >= kMaxScreens) throw HostError("bad screen: " + std::to_string(o.screen));
    if (o.realtime && o.freeRunning) throw HostError("--realtime and --free-running exclude each other");
    return o;
}

void LoadTitle(const Options& o) {
    hoststart::LoadTitleFile(o.file);
    bool any = false;
    for (int i = 0; i < g_unitCount; ++i) any = any || (g_unitTable[i] && g_unitTable[i]->m_screen == o.screen);
    if (!any) throw HostError("screen " + std::to_string(o.screen) + " of " + o.file + " holds no unit");
}

// The main frame's start without a host: the wrapper for the standard, the surface over its
// memory, the stored settings sent, the output mode.
void MakeCard(bool ntsc) {
    g_card = new CCardWrap(ntsc ? 1 : 0);
    if (!g_card->Ready())
        throw HostError(xomdll::Loaded() ? std::string("the titling card is not ready")
                                         : std::string("no titling card: ") + xomdll::LoadFailure());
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

// One of the simulated card's own calls, or null.
template <typename Fn>
Fn CardCall(const char* name) {
    HMODULE card = GetModuleHandleA("XOMDLL.dll");
    return card ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(card, name))) : nullptr;
}

int FramesWritten() {
    auto count = CardCall<int (*)()>("xomsim_frames_written");
    return count ? count() : 0;
}

// What the card's sink says of itself: a background it cannot show is said at the start.
void SayBackground() {
    auto problem = CardCall<const char* (*)()>("xomsim_background_problem");
    if (problem && *problem()) std::fprintf(stderr, "card_host: %s\n", problem());
}

// The pictures on air, which are all written or the play failed.
void ReportPictures(const Options& o) {
    auto lost = CardCall<int (*)()>("xomsim_frames_lost");
    auto problem = CardCall<const char* (*)()>("xomsim_sink_problem");
    const int missing = lost ? lost() : 0;
    if (missing > 0) {
        const int written = FramesWritten();
        throw HostError(std::to_string(missing) + " of the " + std::to_string(missing + written) +
                        " pictures on air could not be written in " + o.out + ": " +
                        (problem ? problem() : "the card's sink failed"));
    }
    std::printf("on air: %d pictures in %s\n", FramesWritten(), o.out.c_str());
}

// Vertical blanks of the card so far: one a field.
uint64_t Blanks() {
    auto count = CardCall<uint64_t (*)()>("xomsim_blank_count");
    return count ? count() : 0;
}

// The fields that a step of play took on the card.
template <typename Step>
unsigned long long FieldsOf(Step step) {
    const uint64_t before = Blanks();
    step();
    return static_cast<unsigned long long>(Blanks() - before);
}

// The play-out control dialog, noting when it ends through its Cancel path: the caption's
// close box and Alt+F4, whose result (IDCANCEL, 2) is also the one of a run that ended.
struct ControlDialog : CPlayCtrlDlg {
    using CPlayCtrlDlg::CPlayCtrlDlg;
    void OnCancel() override {
        cancelled = true;
        CPlayCtrlDlg::OnCancel();
    }
    bool cancelled = false;
};

const char* ControlResult(int result, bool cancelled) {
    if (cancelled) return "the operator closed it";
    if (result == 2) return "the run ended";
    if (result == IDOK) return "closed";
    return "not shown";
}

const char* WipeName(int wipe) {
    static const char* kNames[] = {"cut", "fade", "slide up", "slide down", "slide left", "slide right",
                                   "lines up", "lines down", "lines left", "lines right",
                                   "diagonals from bottom-left", "diagonals from top-left",
                                   "diagonals from top-right", "diagonals from bottom-right"};
    if (wipe == SW_LIVE) return "units live";
    return wipe >= 0 && wipe <= 13 ? kNames[wipe] : "cut";
}

// The keys are pressed for the operator: with --keys, and on the null display (the display's
// own choice; an X server named that cannot be opened is the null display too).
bool Scripted(const Options& o) { return o.keysGiven || !DisplayAnswers(); }

// The dialog run modally; when scripted the keys are pressed from the idle moments of its
// loop. Its result, and whether the operator closed it.
int RunControl(const Options& o, bool* cancelled) {
    g_currentScreen = o.screen;
    ControlDialog dlg(nullptr, g_screenTable[o.screen].kind == SK_LYRICS ? 1 : 0);
    size_t next = 0;
    if (Scripted(o)) {
        cgtest::SetIdleHandler([&] {
            HWND h = dlg.m_hWnd;
            if (!h) return;
            // an operator's keys are fields apart: the card shows what the last one put on air
            cgclock::WaitField();
            if (next >= o.keys.size()) {
                ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_PLAY_CLOSE, BN_CLICKED), LPARAM(::GetDlgItem(h, IDC_PLAY_CLOSE)));
                return;
            }
            const std::string& key = o.keys[next++];
            std::printf("key %s\n", key.c_str());
            auto click = [&](int id) {
                ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
            };
            if (key == "close") click(IDC_PLAY_CLOSE);
            else if (key == "closebox") ::PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (key == "auto" || key == "loop") {
                const int id = key == "auto" ? IDC_AUTO_PLAY : IDC_LOOP_PLAY;
                ::CheckDlgButton(h, id, ::IsDlgButtonChecked(h, id) ? BST_UNCHECKED : BST_CHECKED);
                click(id);
            } else {
                const int vk = key == "enter" ? VK_RETURN : key == "space" ? VK_SPACE : key == "esc" ? VK_ESCAPE
                                                                                                   : VK_F1 + std::atoi(key.c_str() + 1) - 1;
                // a press, down and up, to the window with the keyboard focus, as a key comes
                HWND focus = ::GetFocus();
                if (!focus || (focus != h && !::IsChild(h, focus))) focus = h;
                ::PostMessageA(focus, WM_KEYDOWN, WPARAM(vk), 1);
                ::PostMessageA(focus, WM_KEYUP, WPARAM(vk), LPARAM(0xC0000001u));
            }
        });
    }
    const INT_PTR result = dlg.DoModal();
    cgtest::SetIdleHandler(nullptr);
    *cancelled = dlg.cancelled;
    return int(result);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "stocks") == 0) return RunStocks(argc, argv);
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    try {
        Options o = Parse(argc, argv);
        if (o.control && !o.freeRunning && !Scripted(o)) o.realtime = true;
        setenv("ZOLCG_CARD", o.card.c_str(), 1);
        setenv("ZOLCG_CARD_SINK", "tga", 1);
        setenv("ZOLCG_CARD_OUT", o.out.c_str(), 1);
        setenv("ZOLCG_CARD_REALTIME", o.realtime ? "1" : "0", 1);
        if (!o.realtime) {
            // the program's time is the card's: it moves a field at a time as the program waits
            SYSTEMTIME now;
            GetSystemTime(&now);
            cgtest::UseManualClock(now);
        }
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
        LoadTitle(o);
        MakeCard(o.ntsc);
        SayBackground();

        if (o.control) {
            bool cancelled = false;
            const int result = RunControl(o, &cancelled);
            ReleaseCard();
            std::printf("play-out control closed with result %d (%s)\n", result, ControlResult(result, cancelled));
            ReportPictures(o);
            DeleteDC(g_glyphDC);
            g_glyphDC = nullptr;
            return result < 0 ? 2 : 0;
        }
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
            // an item the crawl does not hold would pass an empty card and be said as played
            const int items = CPlayEngine().GetItemCount(o.screen);
            if (o.item >= items)
                throw HostError("screen " + std::to_string(o.screen) + " of " + o.file + " has no item " +
                                std::to_string(o.item) + " (items 0 to " + std::to_string(items - 1) + ")");
            // the crawl leaves the card clear when its item has passed
            CPlayEngine().PlayScreen(o.screen, o.item);
            g_card->WaitVblank(1);
            const bool software = r.crawl.overlaySwitch[0] || r.crawl.overlaySwitch[1] ||
                                  r.crawl.overlaySwitch[2] || r.crawl.overlaySwitch[3];
            std::printf("screen %d, crawl: item %d to the %s, %s\n", o.screen, o.item,
                        r.crawlDirection == 1 ? "right" : "left",
                        software ? "frame by frame under the overlays" : "panned by the card");
        } else if (r.kind == SK_KARAOKE) {
            // the song plays by its word times; the wipes of the record are not a karaoke's
            if (r.wipeInKind != 1 && r.wipeInKind != 2)
                throw HostError("screen " + std::to_string(o.screen) + " is a karaoke screen for " +
                                std::to_string(r.wipeInKind) + " singers, which does not play (1 or 2)");
            int lines = 0, extras = 0;
            for (int i = 0; i < g_unitCount; ++i) {
                const CTitleUnit* u = g_unitTable[i];
                if (!u || u->m_screen != o.screen) continue;
                (u->m_tag == 0 && u->m_karaokeSinger != 0 ? lines : extras)++;
            }
            CPlayEngine().PlayScreen(o.screen, o.item);
            g_card->WaitVblank(1);
            std::printf("screen %d, karaoke: %s, %d lines lit word by word, %d extras for F1 to F8\n", o.screen,
                        r.wipeInKind == 1 ? "one singer" : "two singers", lines, std::min(extras, 8));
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
            const unsigned long long in = FieldsOf([&] { CPlayEngine().PlayScreen(o.screen, o.item); });
            holdOnAir();
            const unsigned long long out = FieldsOf([&] { CPlayEngine().TakeOut(0); });
            g_card->WaitVblank(1);
            std::printf("screen %d, kind %d: in %s (%d frames: %llu fields on the card), hold %d frames (%d fields), "
                        "out %s (%d frames: %llu fields on the card)\n",
                        o.screen, r.kind, WipeName(r.wipeInKind), r.wipeInLength, in, hold, 2 * hold,
                        WipeName(r.wipeOutKind), r.wipeOutLength, out);
        }
        ReleaseCard();
        ReportPictures(o);
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        return 0;
    } catch (const std::exception& e) {
        ReleaseCard();
        std::fflush(stdout);
        std::fprintf(stderr, "card_host: %s\n", e.what());
        return 2;
    }
}
