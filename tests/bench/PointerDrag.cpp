#include "PointerDrag.h"
#include "MessageRecorder.h"
#include <cstdlib>

namespace {
POINT g_pos = {0, 0};
POINT g_lastPress = {-100, -100};
DWORD g_lastPressTime = 0;
UINT g_awaited = 0;
bool g_seen = false;

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && (wParam == g_awaited || (g_awaited == WM_LBUTTONUP && wParam == WM_NCLBUTTONUP) ||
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
}

void PointerDown(POINT pt)
{
    if (std::abs(pt.x - g_lastPress.x) < 8 && std::abs(pt.y - g_lastPress.y) < 8) {
        DWORD since = GetTickCount() - g_lastPressTime;
        if (since < 600)
            Sleep(600 - since);
    }
    SendAwaited(MouseInput(pt, MOUSEEVENTF_MOVE), WM_MOUSEMOVE);
    g_pos = pt;
    // The list view's own drag detection runs inside the press and returns after the movement
    // that leaves its drag rectangle: the press is awaited only as taken, not as finished.
    SendAwaited(MouseInput(pt, MOUSEEVENTF_LEFTDOWN), WM_LBUTTONDOWN);
    g_lastPress = pt;
    g_lastPressTime = GetTickCount();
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
}

void DragPointer(POINT from, POINT to, int nSteps)
{
    PointerDown(from);
    PointerMove(POINT{from.x + 6, from.y + 6}, 3);
    PointerMove(to, nSteps);
    PointerUp(to);
}

POINT PointerAt() { return g_pos; }
