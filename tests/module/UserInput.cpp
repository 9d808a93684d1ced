#include "UserInput.h"
#include "MessageRecorder.h"

namespace {
void Send(INPUT* inputs, UINT count)
{
    SendInput(count, inputs, sizeof(INPUT));
    PumpPending();
}

DWORD g_lastClick = 0;
}

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    Send(in, 2);
}

void TypeText(const wchar_t* text)
{
    for (const wchar_t* p = text; *p; ++p) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = *p;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send(in, 2);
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
        PressKey(VK_DELETE);
    else
        TypeText(text);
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
    Send(in, 3);
    g_lastClick = GetTickCount();
}

void Click(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}
