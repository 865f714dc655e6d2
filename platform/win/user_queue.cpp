// The message queue and timers: posting, sending, peeking, waiting, translating keys into
// characters, dispatching.
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Holds the thread's messages and timers and gives them out in a fixed order: posted messages,
// input, quit, timers, then painting. PeekMessageA and GetMessageA both draw from Take;
// GetMessageA adds the waiting, by running the idle handler, blocking in the display or sleeping
// until a timer is due. The usual round is GetMessageA, then TranslateMessage, which puts
// characters at the head of the posted queue, then DispatchMessageA, which calls the window's
// procedure. The queues, the timer list and the quit flag are shared by all of these steps, so a
// handler that posts, sets a timer or destroys a window changes what the next Take finds.
std::deque<MSG> g_posted;
// Keyboard and mouse messages sorted out by Post. They wait apart from g_posted so that posted
// messages, including translated characters, are taken before the next key or click.
std::deque<MSG> g_input;
// Quitting is a flag and not a queued message, so messages already waiting in the two queues are
// delivered before WM_QUIT.
bool g_quitPending = false;
int g_quitCode = 0;
// The last message removed from the queue, for GetMessageTime and GetMessagePos. A peek that
// leaves its message in place does not change it.
MSG g_lastMessage{};

// A timer is known by its window and id together. A null hwnd marks a thread timer, whose id
// SetTimer picks.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    TIMERPROC proc;
    // The NowTick value from which the timer may fire.
    uint64_t due;
};
std::vector<Timer> g_timers;
// Raised before use, so the first thread timer gets id 0x8000.
UINT_PTR g_nextThreadTimer = 0x7FFF;

// Called by GetMessageA and WaitMessage when no message is ready; it may be empty.
std::function<void()> g_idleHandler;

// Tests a message against the caller's filter, where 0 and 0 mean no filter.
bool InRange(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    // A reversed range wraps around: min 0x200 with max 0x100 accepts 0x200 and above or 0x100 and
    // below.
    if (max < min) return message >= min || message <= max;
    return message >= min && message <= max;
}

// A null filter takes everything, -1 takes only messages without a window, and a real window also
// takes those of its descendants.
bool WindowMatches(HWND msgWindow, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return msgWindow == nullptr;
    return msgWindow == filter || IsChild(filter, msgWindow);
}

// Finds the oldest message that passes both filters. Messages of destroyed windows are erased on
// the way, even when the caller only peeks.
bool TakeFrom(std::deque<MSG>& q, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = q.begin(); it != q.end();) {
        if (it->hwnd && !Find(it->hwnd)) {  // its window went away
            // erase gives the next element, so the loop must not step forward again here.
            it = q.erase(it);
            continue;
        }
        if (WindowMatches(it->hwnd, filter) && InRange(it->message, min, max)) {
            *out = *it;
            // The message was copied out first, because erasing ends the life of the element.
            if (remove) q.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Timers are not queued: a WM_TIMER is made up on demand from the matching timer that is longest
// overdue. Its lParam carries the callback, which DispatchMessageA calls.
bool TakeTimer(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    if (g_timers.empty() || !InRange(WM_TIMER, min, max)) return false;
    uint64_t now = NowTick();
    Timer* best = nullptr;
    for (Timer& t : g_timers) {
        if (t.due > now || !WindowMatches(t.hwnd, filter)) continue;
        // The strict comparison lets the timer that stands earlier in the list win a tie.
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), DWORD(now), {0, 0}};
    GetCursorPos(&out->pt);
    // The next period counts from now, so missed ticks merge into one. With period 100 and due
    // 1000, a timer taken at 1350 is next due at 1450. After a mere peek it stays due.
    if (remove) best->due = now + best->period;
    return true;
}

// Makes a WM_PAINT for a window that needs one. There is no remove flag, since the request lives
// in the window's update state and comes back until that is cleared.
bool TakePaint(MSG* out, HWND filter, UINT min, UINT max) {
    if (!InRange(WM_PAINT, min, max)) return false;
    HWND w = FindPaintWindow();
    if (!w) return false;
    // FindPaintWindow knows nothing of the filter, so if its choice lies outside the filter's
    // family, that family is searched here.
    if (filter && !WindowMatches(w, filter)) {
        // a window of the filter's family that needs paint
        Window* f = Find(filter);
        if (!f) return false;
        // Taken from the front and filled at the back, this works as a queue: parents are looked
        // at before their children, level by level.
        std::vector<HWND> stack{filter};
        w = nullptr;
        while (!stack.empty() && !w) {
            HWND h = stack.front();
            stack.erase(stack.begin());
            Window* x = Find(h);
            if (!x) continue;
            if (x->updatePending && Visible(*x)) w = h;
            // Children go in from last to first, so the last child in the list is tried first.
            for (auto it = x->children.rbegin(); it != x->children.rend(); ++it) stack.push_back(*it);
        }
        if (!w) return false;
    }
    *out = MSG{w, WM_PAINT, 0, 0, DWORD(NowTick()), {0, 0}};
    return true;
}

// The one place that sets the priority between the sources. The first source with a match wins,
// and with remove false the message stays available for the next call.
bool Take(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    if (TakeFrom(g_posted, out, filter, min, max, remove)) return true;
    // Lets the display deliver new input without waiting. It runs only when no posted message
    // matched.
    TheDisplay().Pump(false, 0);
    if (TakeFrom(g_input, out, filter, min, max, remove)) {
        // The key state follows the messages as they are removed, so GetKeyState fits the message
        // being handled and a peek does not move it.
        if (remove) SyncKeyState(*out);
        return true;
    }
    // WM_QUIT ignores both filters. While it is pending, timers and painting are held back.
    if (g_quitPending) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(g_quitCode), 0, DWORD(NowTick()), {0, 0}};
        if (remove) g_quitPending = false;
        return true;
    }
    if (TakeTimer(out, filter, min, max, remove)) return true;
    return TakePaint(out, filter, min, max);
}

// A fingerprint of what could still bring a message, to tell a loop that moves from one
// that is stuck.
uint64_t Progress() {
    // The weighted sum is only a hint: 7 posted messages and 31 input messages both give 217. That
    // is why GetMessageA also tests the queues and the quit flag directly.
    uint64_t f = g_posted.size() * 31 + g_input.size() * 7 + g_timers.size() * 131 + (g_quitPending ? 1 : 0);
    return f + (AnyPaintPending() ? 1000003 : 0) + TopLevelWindows().size() * 17;
}

}  // namespace

// Message stamps and timer due times share this clock and can be compared.
uint64_t NowTick() { return GetTickCount(); }

// Calls the window procedure directly, past the queue. An unknown window, or one without a
// procedure, gives 0. The procedure may destroy its window, so callers must look it up again
// afterwards.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

// Adds a message to the queue its kind belongs to. A time of 0 means now.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time, POINT pt) {
    MSG m{hwnd, message, wParam, lParam, time ? time : DWORD(NowTick()), pt};
    bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                 (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                 (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONDOWN);
    (input ? g_input : g_posted).push_back(m);
}

// Removes the messages of exactly this window, not of its children, and keeps the order of the
// rest.
void DropMessagesOf(HWND hwnd) {
    auto drop = [hwnd](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }), q.end());
    };
    drop(g_posted);
    drop(g_input);
}

// A null hwnd here would remove the thread timers, as they are stored with a null window.
void KillTimersOf(HWND hwnd) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
}

// g_quitCode may keep its old value, because it is read only while the flag is set and
// PostQuitMessage sets both.
void ForgetQueue() {
    g_posted.clear();
    g_input.clear();
    g_quitPending = false;
}

void ForgetTimers() { g_timers.clear(); }

// Gives the earliest due time of all timers, whatever their window. Without timers *due is left
// untouched.
bool NextTimerDue(uint64_t* due) {
    if (g_timers.empty()) return false;
    uint64_t best = UINT64_MAX;
    for (const Timer& t : g_timers) best = std::min(best, t.due);
    *due = best;
    return true;
}

// Inserts near the head of the posted queue. The index is cut to the queue's size, and rising
// indexes keep a text in order: "ab" at 0 and 1 comes out as a, b, then the older messages.
void PostCharFront(HWND hwnd, UINT message, WPARAM ch, LPARAM lParam, size_t index) {
    MSG m{hwnd, message, ch, lParam, DWORD(NowTick()), {0, 0}};
    g_posted.insert(g_posted.begin() + std::min(index, g_posted.size()), m);
}

}  // namespace user

using namespace user;

// A null window is allowed and makes a message for the thread itself, which DispatchMessageA later
// ignores.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && hwnd != reinterpret_cast<HWND>(0xFFFF) && !Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (hwnd == reinterpret_cast<HWND>(0xFFFF)) {  // HWND_BROADCAST: every top-level window
        for (HWND t : TopLevelWindows()) Post(t, message, wParam, lParam);
        return TRUE;
    }
    MSG m{hwnd, message, wParam, lParam, DWORD(NowTick()), {0, 0}};
    GetCursorPos(&m.pt);
    // Goes straight to g_posted without Post's sorting, so a posted key message overtakes real
    // input and does not touch the key state. Broadcasts, which use Post, are sorted.
    g_posted.push_back(m);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(hwnd, message, wParam, lParam);
}

// Never waits. It returns TRUE for WM_QUIT as well, so the caller must look at the message itself.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(intptr_t(-1)) && !Find(hwnd)) return FALSE;
    if (!Take(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return FALSE;
    if (remove & PM_REMOVE) g_lastMessage = *msg;
    return TRUE;
}

// Blocks until a message passes the filter. The result is 0 for WM_QUIT and -1 for a null msg or a
// dead filter window, so a loop testing for nonzero goes on after -1.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    // Counts idle rounds in a row that changed nothing.
    int stuck = 0;
    for (;;) {
        // Checked on every round, since the idle handler may have destroyed the window.
        if (hwnd && hwnd != reinterpret_cast<HWND>(intptr_t(-1)) && !Find(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        if (Take(msg, hwnd, filterMin, filterMax, true)) {
            g_lastMessage = *msg;
            return msg->message != WM_QUIT;
        }
        // Taken before the handler runs, so that any change it makes shows in the comparison
        // below.
        uint64_t before = Progress();
        if (g_idleHandler) {
            auto handler = g_idleHandler;  // it may replace itself
            handler();
            if (Progress() != before || !g_posted.empty() || !g_input.empty() || g_quitPending) {
                stuck = 0;
                continue;
            }
        }
        uint64_t due;
        bool timer = NextTimerDue(&due);
        uint64_t now = NowTick();
        // Milliseconds to the next timer, at most 1000, or -1 without timers. Due in 40 gives 40,
        // due in 5000 gives 1000 and another round, overdue gives 0.
        int wait = timer ? int(std::min<uint64_t>(due > now ? due - now : 0, 1000)) : -1;
        Display& display = TheDisplay();
        // a free-running clock moves only by waiting: the timer's wait runs its fields
        const bool freeTimer = timer && cgclock::RunsFree();
        // Blocking in the display lets new window events end the wait early.
        if (display.Real() && !freeTimer) {
            display.Pump(true, wait);
            continue;
        }
        if (timer) {
            // With a real display the sleep is cut to 20 ms, so that Take soon pumps the display
            // again; without one the whole wait can be slept.
            if (wait > 0) Sleep(DWORD(freeTimer && display.Real() ? std::min(wait, 20) : wait));
            continue;
        }
        // With no timer and no real display, only the handler can bring a message. It gets 1000
        // fruitless rounds in a row before the loop gives up; without a handler that happens at
        // once.
        if (g_idleHandler && ++stuck < 1000) continue;
        std::fprintf(stderr, "[message loop] nothing can arrive on the null display; giving WM_QUIT\n");
        *msg = MSG{nullptr, WM_QUIT, 0, 0, DWORD(NowTick()), {0, 0}};
        return FALSE;
    }
}

// Makes a single attempt at waiting, so it can return TRUE with no message ready. Callers are
// expected to peek again.
BOOL WINAPI WaitMessage() {
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    uint64_t due;
    bool timer = NextTimerDue(&due);
    uint64_t now = NowTick();
    int wait = timer ? int(std::min<uint64_t>(due > now ? due - now : 0, 1000)) : -1;
    const bool freeTimer = timer && cgclock::RunsFree();
    if (TheDisplay().Real() && !freeTimer) TheDisplay().Pump(true, wait);
    else if (timer && wait > 0) Sleep(DWORD(freeTimer && TheDisplay().Real() ? std::min(wait, 20) : wait));
    else if (g_idleHandler) g_idleHandler();
    return TRUE;
}

namespace {

// d must be 0 to 9; 4 gives '$'.
char ShiftedDigit(int d) { return ")!@#$%^&*("[d]; }

// The character a key gives on the US layout, 0 for none.
int KeyChar(int vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C is 3.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other. Letter key codes equal the capitals, and adding
        // 32 makes the small letter: 65 becomes 97.
        return (shift != caps) ? vk : vk + 32;
    }
    // Apart from letters, only these three keys give a character with Ctrl.
    if (ctrl) {
        if (vk == VK_RETURN) return 10;
        if (vk == VK_BACK) return 127;
        if (vk == VK_ESCAPE) return 27;
        return 0;
    }
    if (vk >= '0' && vk <= '9') return shift ? ShiftedDigit(vk - '0') : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + vk - VK_NUMPAD0;
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        case 0xBA: return shift ? ':' : ';';
        case 0xBB: return shift ? '+' : '=';
        case 0xBC: return shift ? '<' : ',';
        case 0xBD: return shift ? '_' : '-';
        case 0xBE: return shift ? '>' : '.';
        case 0xBF: return shift ? '?' : '/';
        case 0xC0: return shift ? '~' : '`';
        case 0xDB: return shift ? '{' : '[';
        case 0xDC: return shift ? '|' : '\\';
        case 0xDD: return shift ? '}' : ']';
        case 0xDE: return shift ? '"' : '\'';
        default: return 0;
    }
}

}  // namespace

// Turns a key press into character messages at the head of the posted queue, so they arrive before
// anything posted earlier. The key message itself is not changed.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    bool sys = msg->message == WM_SYSKEYDOWN;
    UINT charMessage = sys ? WM_SYSCHAR : WM_CHAR;
    // Text already known for this key press is preferred; KeyChar is the fallback.
    std::string text = PendingKeyText(*msg);
    if (text.empty()) {
        int c = KeyChar(int(msg->wParam), GetKeyState(VK_SHIFT) < 0, !sys && GetKeyState(VK_CONTROL) < 0,
                        (GetKeyState(VK_CAPITAL) & 1) != 0);
        // Keys such as arrows and function keys have no character.
        if (!c) return FALSE;
        text.push_back(char(c));
    }
    size_t at = 0;
    // Each byte makes one message. The cast to uint8_t keeps bytes above 127 positive: 0xE9
    // arrives as 233 and not as a sign-extended value.
    for (char c : text) PostCharFront(msg->hwnd, charMessage, WPARAM(uint8_t(c)), msg->lParam & 0xFFFFFFFF, at++);
    return TRUE;
}

// Hands a message to its receiver: a timer callback or the window's procedure.
LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // The timer may have been killed after its message was taken. The callback runs only if a
        // live timer still has the same window, id and procedure.
        bool alive = false;
        for (const Timer& t : g_timers)
            alive |= t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam;
        if (!alive) return 0;
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    Window* w = Find(msg->hwnd);
    if (!w) return 0;  // a message to a destroyed window is dropped
    if (msg->message == WM_PAINT) {
        // Cleared first, so that the test after the call sees only what this handler did. The
        // window is looked up again there because the handler may have destroyed it.
        w->inPaint = false;
        LRESULT r = Send(msg->hwnd, WM_PAINT, 0, 0);
        // a handler that painted nothing must not make WM_PAINT come for ever
        if ((w = Find(msg->hwnd)) && w->updatePending && !w->inPaint) ValidateRect(msg->hwnd, nullptr);
        return r;
    }
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Only records the request; Take turns it into WM_QUIT. A second call before that replaces the
// exit code.
void WINAPI PostQuitMessage(int exitCode) {
    g_quitPending = true;
    g_quitCode = exitCode;
}

LONG WINAPI GetMessageTime() { return LONG(g_lastMessage.time); }

// x is in the low word and y in the high word: (10, 20) gives 0x0014000A.
DWORD WINAPI GetMessagePos() { return DWORD(MAKELONG(g_lastMessage.pt.x, g_lastMessage.pt.y)); }

// Creates a timer or restarts the one with the same window and id.
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Short periods, 0 included, are raised to the minimum.
    UINT period = std::max<UINT>(elapse, USER_TIMER_MINIMUM);
    period = std::min<UINT>(period, 0x7FFFFFFF);
    // A thread timer keeps the caller's id only if that id already exists; otherwise an unused one
    // is chosen, and the caller must use the returned value.
    if (!hwnd) {
        bool exists = false;
        for (const Timer& t : g_timers) exists |= !t.hwnd && t.id == id;
        if (!exists || !id) {
            do {
                id = ++g_nextThreadTimer;
            } while ([&] {
                for (const Timer& t : g_timers)
                    if (!t.hwnd && t.id == id) return true;
                return false;
            }());
        }
    }
    for (Timer& t : g_timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = NowTick() + period;
            // 0 would mean failure, so a window timer with id 0 returns 1. It is still stored,
            // reported and killed under 0.
            return hwnd ? (id ? id : 1) : id;
        }
    }
    g_timers.push_back(Timer{hwnd, id, period, proc, NowTick() + period});
    return hwnd ? (id ? id : 1) : id;
}

// Stopping at the first match is enough, because SetTimer reuses an existing entry and so keeps
// window and id unique.
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            g_timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

namespace cgtest {

// Replaces the handler; an empty function removes it. A running handler may call this, because
// GetMessageA runs a copy.
void SetIdleHandler(std::function<void()> handler) { g_idleHandler = std::move(handler); }

// Handles what is ready now without blocking, and returns how many messages were dispatched.
int PumpPending() {
    int n = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Taking WM_QUIT cleared the flag, so it is set again for the outer message loop to
            // see.
            PostQuitMessage(int(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

}  // namespace cgtest
