// Every window of a dialog as a caller or a picture finds it, to hold two dialogs side by side:
// class, id, styles, rectangle in the dialog's client area and, for a list view, its first
// column's width, in Z order, the windows inside the dialog's children included (a list view's
// and a combo's own parts aside).
#pragma once
#include <windows.h>
#include <ostream>
#include <string>
#include <vector>

struct WindowShown
{
    std::wstring cls;
    int id;
    DWORD style, exStyle;
    RECT rc;
    int column;  // -1 but for a list view
    bool operator==(const WindowShown& o) const;
};
std::ostream& operator<<(std::ostream& os, const WindowShown& w);

std::vector<WindowShown> WindowsShown(HWND hDialog);
