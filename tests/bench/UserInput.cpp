#include "UserInput.h"
#include "MessageRecorder.h"
#include <cstdlib>

// Keys are posted to the focus window as the keyboard driver would queue them, so they pass
// through the thread's message loop (and PreTranslateMessage) whatever window of another
// program is in the foreground.
void PressKey(WORD vk, HWND hTarget)
{
    HWND hFocus = hTarget ? hTarget : GetFocus();
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    PostMessageW(hFocus, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageW(hFocus, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
    PumpPending();
}

// One WM_CHAR a character, as TranslateMessage makes them from the key presses.
void TypeText(const wchar_t* text, HWND hTarget)
{
    for (const wchar_t* p = text; *p; ++p) {
        PostMessageW(hTarget ? hTarget : GetFocus(), WM_CHAR, *p, 1);
        PumpPending();
    }
}

void TypeInto(HWND hEdit, const wchar_t* text)
{
    if (GetFocus() != hEdit) {
        SetFocus(hEdit);
        PumpPending();
    }
    SendMessageW(hEdit, EM_SETSEL, 0, -1);
    if (!*text)
        PressKey(VK_DELETE, hEdit);
    else
        TypeText(text, hEdit);
}

void KeyEvent(WORD vk, bool bDown)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

void KeyStroke(WORD vk)
{
    KeyEvent(vk, true);
    KeyEvent(vk, false);
}

namespace {
POINT g_pos = {0, 0};
POINT g_lastPress = {-100, -100};
DWORD g_lastPressTime = 0;
bool g_bDown = false;
UINT g_awaited = 0;
bool g_seen = false;

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && (wParam == g_awaited || (g_awaited == WM_RBUTTONUP && wParam == WM_NCRBUTTONUP) || (g_awaited == WM_LBUTTONUP && wParam == WM_NCLBUTTONUP) ||
                      (g_awaited == WM_MOUSEMOVE && wParam == WM_NCMOUSEMOVE)))
        g_seen = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

INPUT MouseInput(POINT pt, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(pt.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(pt.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return in;
}

// Input reaches the queue later than SendInput returns: each event is awaited until this thread
// has taken it (a thread hook sees it leave the queue), then what it caused is processed.
void SendAwaited(const INPUT& in, UINT message)
{
    HHOOK hook = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
    g_awaited = message;
    g_seen = false;
    INPUT copy = in;
    SendInput(1, &copy, sizeof(INPUT));
    PumpUntil([] { return g_seen; }, 2000);
    UnhookWindowsHookEx(hook);
    PumpPending();
}

// The list view's own drag detection runs inside the press and returns after the movement that
// leaves its drag rectangle: the press is awaited only as taken, not as finished. A move to where
// the pointer already is makes no WM_MOUSEMOVE to wait for, and is not made.
void Press(POINT pt)
{
    if (pt.x != g_pos.x || pt.y != g_pos.y) {
        SendAwaited(MouseInput(pt, MOUSEEVENTF_MOVE), WM_MOUSEMOVE);
        g_pos = pt;
    }
    SendAwaited(MouseInput(pt, MOUSEEVENTF_LEFTDOWN), WM_LBUTTONDOWN);
    g_bDown = true;
    g_lastPress = pt;
    g_lastPressTime = GetTickCount();
}
}

void PointerDown(POINT pt)
{
    if (std::abs(pt.x - g_lastPress.x) < 8 && std::abs(pt.y - g_lastPress.y) < 8) {
        DWORD since = GetTickCount() - g_lastPressTime;
        if (since < 600)
            Sleep(600 - since);
    }
    Press(pt);
}

void PointerMove(POINT pt, int nSteps)
{
    const POINT from = g_pos;
    for (int i = 1; i <= nSteps; ++i) {
        POINT p = {from.x + (pt.x - from.x) * i / nSteps, from.y + (pt.y - from.y) * i / nSteps};
        SendAwaited(MouseInput(p, MOUSEEVENTF_MOVE), WM_MOUSEMOVE);
        g_pos = p;
    }
}

void PointerUp(POINT pt)
{
    if (pt.x != g_pos.x || pt.y != g_pos.y)
        PointerMove(pt, 1);
    SendAwaited(MouseInput(pt, MOUSEEVENTF_LEFTUP), WM_LBUTTONUP);
    g_bDown = false;
}

void ReleasePointer()
{
    if (g_bDown)
        PointerUp(g_pos);
}

void DragPointer(POINT from, POINT to, int nSteps)
{
    PointerDown(from);
    PointerMove(POINT{from.x + 6, from.y + 6}, 3);
    PointerMove(to, nSteps);
    PointerUp(to);
}

POINT PointerAt() { return g_pos; }

void ClickAt(POINT pt)
{
    PointerDown(pt);
    PointerUp(pt);
}

void Click(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void RightClickAt(POINT pt)
{
    if (pt.x != g_pos.x || pt.y != g_pos.y) {
        SendAwaited(MouseInput(pt, MOUSEEVENTF_MOVE), WM_MOUSEMOVE);
        g_pos = pt;
    }
    // A list view takes the right press in a loop of its own that waits for the release: both are
    // queued before anything is processed.
    INPUT down = MouseInput(pt, MOUSEEVENTF_RIGHTDOWN);
    SendInput(1, &down, sizeof(INPUT));
    SendAwaited(MouseInput(pt, MOUSEEVENTF_RIGHTUP), WM_RBUTTONUP);
}

// The second press follows the first at once: no wait past the double-click time.
void DoubleClickAt(POINT pt)
{
    ClickAt(pt);
    Press(pt);
    PointerUp(pt);
}

void Wheel(int nDelta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(nDelta);
    SendAwaited(in, WM_MOUSEWHEEL);
}
