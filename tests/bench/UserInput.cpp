#include "UserInput.h"
#include "MessageRecorder.h"
#include "PointerDrag.h"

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

// A press and a release where the pointer is, each awaited until this thread has taken it.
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
