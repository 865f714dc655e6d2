// card_host stocks: the stock play-out dialog over the simulated titling card, with FOLDER
// as the current directory, where the quote files "SHOW128.DBF" and "SJSHQ.DBF" are read
// from. The page backgrounds come from the libs\ folder of the program folder (the registry's
// ZolCGPath, as the editor finds it).
//
//   card_host stocks FOLDER [--keys LIST] [--out DIR] [--card TYPE] [--ntsc] [--realtime]
//
// On an X display the operator drives the dialog, in real time. Without one (or with --keys)
// the comma-separated LIST is pressed in turn, each a click or a key as an operator gives it:
// read (读数据库), play (播 出), preview (预 示), exit (退 出), closebox (the caption's close
// box); index, gainers, money, shanghai, shenzhen (the check boxes); roll, wipe, crawl,
// crawl2 (the display modes); interval+ and interval- (a click in the interval bar's trough
// right or left of its thumb), speed+ and speed- (the roll-speed bar's); interval=N and
// speed=N (typed into the field). esc@MS and pause@MS press ESC or PAUSE MS milliseconds of
// program time after the play before them started. The dialog is closed (退 出) after the
// last one. Each play says how many fields it took on the card, each timed key at which field
// of its play it was pressed.
#include "hosts/card_host/stocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators/stock_play_dlg.h"
#include "hosts/host_usage.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/card/xom_driver.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "playout/card_driver.h"
#include "playout/card_wrap.h"
#include "playout/output_sink.h"
#include "render/raster_surface.h"
#include "resources/stock_play_ids.h"

namespace {

struct StockError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: card_host stocks FOLDER [--keys LIST] [--out DIR] [--card TYPE] [--ntsc] [--realtime]\n"
    "Opens the stock play-out dialog over the simulated titling card, reading the quote files of\n"
    "FOLDER. The card writes one TGA per field whose picture changed into DIR (default card-out).\n"
    "TYPE: 32 (default), 5, 6, 128 or none. LIST: clicks and keys in turn, comma-separated: read,\n"
    "play, preview, exit, closebox, index, gainers, money, shanghai, shenzhen, roll, wipe, crawl,\n"
    "crawl2, interval+, interval-, speed+, speed-, interval=N, speed=N, esc@MS, pause@MS.\n";

struct Options {
    std::string folder;
    std::string out = "card-out";
    std::string card = "32";
    bool ntsc = false;
    bool realtime = false;
    bool keysGiven = false;
    std::vector<std::string> keys;
};

struct Control {
    const char* key;
    int id;
};
constexpr Control kClicks[] = {
    {"read", IDC_STOCK_READ},         {"play", IDC_STOCK_PLAY},           {"preview", IDC_STOCK_PREVIEW},
    {"exit", IDC_STOCK_EXIT},         {"index", IDC_STOCK_INDEX},         {"gainers", IDC_STOCK_GAINERS},
    {"money", IDC_STOCK_MONEY_FLOW},  {"shanghai", IDC_STOCK_SHANGHAI},   {"shenzhen", IDC_STOCK_SHENZHEN},
    {"roll", IDC_STOCK_MODE_ROLL},    {"wipe", IDC_STOCK_MODE_WIPE},      {"crawl", IDC_STOCK_MODE_CRAWL},
    {"crawl2", IDC_STOCK_MODE_CRAWL2},
};

int ClickId(const std::string& key) {
    for (const Control& c : kClicks)
        if (key == c.key) return c.id;
    return 0;
}

// A number of a key (interval=N, esc@MS), or -1.
long Argument(const std::string& key, char mark) {
    const size_t at = key.find(mark);
    if (at == std::string::npos || at + 1 >= key.size()) return -1;
    char* end = nullptr;
    const long v = std::strtol(key.c_str() + at + 1, &end, 10);
    return *end || v < 0 || v > 10000000 ? -1 : v;
}

bool KnownKey(const std::string& key) {
    if (ClickId(key) || key == "closebox" || key == "interval+" || key == "interval-" || key == "speed+" ||
        key == "speed-")
        return true;
    if (key.rfind("interval=", 0) == 0 || key.rfind("speed=", 0) == 0) return Argument(key, '=') >= 0;
    if (key.rfind("esc@", 0) == 0 || key.rfind("pause@", 0) == 0) return Argument(key, '@') >= 0;
    return false;
}

Options Parse(int argc, char** argv) {
    if (argc < 3) throw StockError("usage: card_host stocks FOLDER [--keys LIST] [--out DIR] [--card TYPE] [--ntsc] [--realtime]");
    Options o;
    o.folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw StockError("missing value after " + a);
            return argv[++i];
        };
        if (a == "--out") {
            o.out = value();
            if (o.out.empty()) throw StockError("--out needs a folder name");
        } else if (a == "--card") o.card = value();
        else if (a == "--ntsc") o.ntsc = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--keys") {
            o.keysGiven = true;
            const std::string list = value();
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = list.find(',', at);
                const std::string key = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                if (!key.empty()) {
                    if (!KnownKey(key)) throw StockError("unknown key " + key + " (see card_host stocks --help)");
                    o.keys.push_back(key);
                }
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        } else throw StockError("unknown option " + a);
    }
    if (o.card != "32" && o.card != "5" && o.card != "6" && o.card != "128" && o.card != "none")
        throw StockError("bad card type: " + o.card + " (32, 5, 6, 128 or none)");
    return o;
}

template <typename Fn>
Fn CardCall(const char* name) {
    HMODULE card = GetModuleHandleA("XOMDLL.dll");
    return card ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(card, name))) : nullptr;
}

uint64_t Blanks() {
    auto count = CardCall<uint64_t (*)()>("xomsim_blank_count");
    return count ? count() : 0;
}

// The card as the main frame makes it without a host. A card that does not start is said,
// and the dialog opens all the same: its play then does nothing.
void MakeCard(bool ntsc) {
    g_card = new CCardWrap(ntsc ? 1 : 0);
    if (!g_card->Ready()) {
        std::fprintf(stderr, "card_host: %s\n",
                     xomdll::Loaded() ? "the titling card is not ready"
                                      : (std::string("no titling card: ") + xomdll::LoadFailure()).c_str());
        return;
    }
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

// ---- the scripted operator ----

struct TimedKey {
    int vk;
    const char* name;
    long ms;
    UINT_PTR timer = 0;
};
std::vector<TimedKey> g_timed;
uint64_t g_playStart = 0;

void CALLBACK PressTimedKey(HWND, UINT, UINT_PTR id, DWORD) {
    for (TimedKey& k : g_timed) {
        if (k.timer != id) continue;
        KillTimer(nullptr, id);
        k.timer = 0;
        std::printf("key %s at field %llu of the play\n", k.name, static_cast<unsigned long long>(Blanks() - g_playStart));
        cgtest::KeyDown(k.vk);
        cgtest::KeyUp(k.vk);
    }
}

// The dialog, saying what each play took on the card.
struct StocksDialog : CStockPlayDlg {
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != IDC_STOCK_PLAY || HIWORD(wParam) != BN_CLICKED)
            return CStockPlayDlg::OnCommand(wParam, lParam);
        g_playStart = Blanks();
        for (TimedKey& k : g_timed) k.timer = ::SetTimer(nullptr, 0, UINT(k.ms), PressTimedKey);
        const bool loaded = m_pages != nullptr;
        const BOOL result = CStockPlayDlg::OnCommand(wParam, lParam);
        for (TimedKey& k : g_timed)
            if (k.timer) ::KillTimer(nullptr, k.timer);
        g_timed.clear();
        if (!loaded) std::printf("play: nothing read to play\n");
        else if (!g_cardSurface) std::printf("play: no titling card\n");
        else std::printf("play: %llu fields on the card\n", static_cast<unsigned long long>(Blanks() - g_playStart));
        return result;
    }
};

void Press(StocksDialog& dlg, const Options& o, size_t& next) {
    HWND h = dlg.m_hWnd;
    const std::string key = o.keys[next++];
    std::printf("key %s\n", key.c_str());
    auto centre = [&](int id) {
        HWND c = ::GetDlgItem(h, id);
        RECT r{};
        ::GetClientRect(c, &r);
        cgtest::Click(c, r.right / 2, r.bottom / 2);
    };
    if (const int id = ClickId(key)) {
        centre(id);
        if (id == IDC_STOCK_PLAY)
            // the timed keys that follow belong to this play
            while (next < o.keys.size() && o.keys[next].find('@') != std::string::npos) {
                const std::string& timed = o.keys[next++];
                g_timed.push_back({timed.rfind("esc", 0) == 0 ? VK_ESCAPE : VK_PAUSE,
                                   timed.rfind("esc", 0) == 0 ? "esc" : "pause", Argument(timed, '@')});
            }
    } else if (key == "closebox") {
        ::PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (key.find('=') != std::string::npos) {
        const int id = key.rfind("speed", 0) == 0 ? IDC_STOCK_SPEED : IDC_STOCK_INTERVAL;
        ::SetDlgItemTextA(h, id, std::to_string(Argument(key, '=')).c_str());
    } else if (key.find('@') != std::string::npos) {
        // a timed key without a play before it: pressed now
        cgtest::PressKey(key.rfind("esc", 0) == 0 ? VK_ESCAPE : VK_PAUSE);
    } else {
        // a click in the trough beside the thumb, inside the arrows
        HWND bar = ::GetDlgItem(h, key.rfind("speed", 0) == 0 ? IDC_STOCK_SPEED_BAR : IDC_STOCK_INTERVAL_BAR);
        RECT r{};
        ::GetClientRect(bar, &r);
        cgtest::Click(bar, key.back() == '+' ? r.right - 18 : 18, r.bottom / 2);
    }
}

int Run(const Options& o) {
    setenv("ZOLCG_CARD", o.card.c_str(), 1);
    setenv("ZOLCG_CARD_SINK", "tga", 1);
    setenv("ZOLCG_CARD_OUT", o.out.c_str(), 1);
    const bool scripted = o.keysGiven || !DisplayAnswers();
    const bool realtime = o.realtime || !scripted;
    setenv("ZOLCG_CARD_REALTIME", realtime ? "1" : "0", 1);
    if (!realtime) {
        // the program's time is the card's: it moves a field at each blank
        SYSTEMTIME now;
        GetSystemTime(&now);
        cgtest::UseManualClock(now);
    }
    if (!SetCurrentDirectoryA(WindowsNameForPath(o.folder).c_str()))
        throw StockError("no folder " + o.folder);
    char program[256] = {};
    if (ReadAppRegValue("ZolCGPath", program)) {
        if (std::strlen(program) >= sizeof g_programDir)
            throw StockError("the program folder (ZolCGPath) is longer than 127 bytes");
        std::strcpy(g_programDir, program);
    }
    g_glyphDC = CreateCompatibleDC(nullptr);
    SetBkMode(g_glyphDC, TRANSPARENT);
    MakeCard(o.ntsc);
    if (auto problem = CardCall<const char* (*)()>("xomsim_background_problem"); problem && *problem())
        std::fprintf(stderr, "card_host: %s\n", problem());

    int result = 0;
    {
        StocksDialog dlg;
        size_t next = 0;
        if (scripted)
            cgtest::SetIdleHandler([&] {
                if (!dlg.m_hWnd || dlg.Playing()) return;
                // an operator's clicks are fields apart: the card shows what the last one put on air
                cgclock::WaitField();
                if (next < o.keys.size()) {
                    Press(dlg, o, next);
                    return;
                }
                ::SendMessageA(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_STOCK_EXIT, BN_CLICKED),
                               LPARAM(::GetDlgItem(dlg.m_hWnd, IDC_STOCK_EXIT)));
            });
        result = int(dlg.DoModal());
        cgtest::SetIdleHandler(nullptr);
    }
    ReleaseCard();
    DeleteDC(g_glyphDC);
    g_glyphDC = nullptr;
    std::printf("stock play-out closed with result %d\n", result);
    auto lost = CardCall<int (*)()>("xomsim_frames_lost");
    auto written = CardCall<int (*)()>("xomsim_frames_written");
    if (lost && lost() > 0) {
        auto problem = CardCall<const char* (*)()>("xomsim_sink_problem");
        throw StockError(std::to_string(lost()) + " pictures on air could not be written in " + o.out + ": " +
                         (problem ? problem() : "the card's sink failed"));
    }
    std::printf("on air: %d pictures in %s\n", written ? written() : 0, o.out.c_str());
    return result < 0 ? 2 : 0;
}

}  // namespace

int RunStocks(int argc, char** argv) {
    if (hostusage::Asked(argc, argv)) return hostusage::Print(kUsage);
    try {
        return Run(Parse(argc, argv));
    } catch (const std::exception& e) {
        ReleaseCard();
        std::fflush(stdout);
        std::fprintf(stderr, "card_host: %s\n", e.what());
        return 2;
    }
}
