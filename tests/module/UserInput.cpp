#include "UserInput.h"
#include "MessageRecorder.h"

namespace {
void Send(INPUT* inputs, UINT count)
{
    SendInput(count, inputs, sizeof(INPUT));
    PumpPending();
}

DWORD g_lastClick = 0;
bool g_buttonUpSeen = false;

// Sees mouse messages as this thread takes them from its queue.
LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && (wParam == WM_LBUTTONUP || wParam == WM_NCLBUTTONUP))
        g_buttonUpSeen = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}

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

void ClickAt(POINT pt)
{
    // Two clicks at one place within the double-click time would be a double-click.
    DWORD since = GetTickCount() - g_lastClick;
    if (since < 600)
        Sleep(600 - since);
    const int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = MulDiv(pt.x, 65535, cx);
        i.mi.dy = MulDiv(pt.y, 65535, cy);
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    // Input reaches the queue later than SendInput returns: the click is done once this thread
    // has taken the button's release and everything it caused.
    HHOOK hook = SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
    g_buttonUpSeen = false;
    SendInput(3, in, sizeof(INPUT));
    PumpUntil([] { return g_buttonUpSeen; }, 3000);
    UnhookWindowsHookEx(hook);
    PumpPending();
    g_lastClick = GetTickCount();
}

void Click(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}
