/*
 * Opens a visible top-level window that carries its object's pointer as creation parameter, so
 * that the static window procedure can reach the object through the window's user data and append
 * the two messages to received.
 */
#include "CPlainWindow.h"
#include "DovarozMessages.h"

CPlainWindow::CPlainWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CInterfaceTestHost";
    RegisterClassW(&wc);  // again for each window: the second registration fails harmlessly
    m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 760, nullptr,
                             nullptr, wc.hInstance, this);
}

CPlainWindow::~CPlainWindow() { DestroyWindow(m_hWnd); }

LRESULT CALLBACK CPlainWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE find the user data still null, which is why self is tested
    // below.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<CPlainWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && (message == WM_SETTING_SAVED || message == WM_SETTING_DLG_HWND))
        self->received.emplace_back(message, wParam);
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
