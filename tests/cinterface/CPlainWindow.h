// A plain window of the test's thread, as a host in C makes one, keeping the module's messages it
// receives (WM_SETTING_SAVED and WM_SETTING_DLG_HWND) with their wParam.
#pragma once
#include <windows.h>
#include <utility>
#include <vector>

class CPlainWindow
{
public:
    CPlainWindow();
    ~CPlainWindow();
    CPlainWindow(const CPlainWindow&) = delete;
    CPlainWindow& operator=(const CPlainWindow&) = delete;

    HWND hwnd() const { return m_hWnd; }
    std::vector<std::pair<UINT, WPARAM>> received;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd;
};
