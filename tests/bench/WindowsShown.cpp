/*
 * Walks a dialog's window tree depth first into a flat list, each parent before its children, so
 * that two dialogs can be compared entry by entry and a differing entry printed.
 */
#include "WindowsShown.h"
#include <commctrl.h>

bool WindowShown::operator==(const WindowShown& o) const
{
    return cls == o.cls && id == o.id && style == o.style && exStyle == o.exStyle && ::EqualRect(&rc, &o.rc) &&
           column == o.column;
}

std::ostream& operator<<(std::ostream& os, const WindowShown& w)
{
    // Each character is simply narrowed, which keeps ASCII class names intact.
    std::string cls(w.cls.begin(), w.cls.end());
    return os << cls << " " << w.id << std::hex << " style " << w.style << " ex " << w.exStyle << std::dec << " ("
              << w.rc.left << "," << w.rc.top << "," << w.rc.right << "," << w.rc.bottom << ") column " << w.column;
}

namespace {
// hDialog stays the same at every depth, so all rectangles share its client coordinates: with the
// client origin at screen (100, 200), a corner at (110, 220) becomes (10, 20).
void Collect(HWND hDialog, HWND hParent, std::vector<WindowShown>& out)
{
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        ::GetClassNameW(h, cls, 64);
        WindowShown w{cls, ::GetDlgCtrlID(h), static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE)),
                      static_cast<DWORD>(::GetWindowLongW(h, GWL_EXSTYLE)), {}, -1};
        ::GetWindowRect(h, &w.rc);
        ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&w.rc), 2);
        if (w.cls == WC_LISTVIEWW)
            w.column = ListView_GetColumnWidth(h, 0);
        out.push_back(w);
        if (w.cls != WC_LISTVIEWW && w.cls != L"ComboBox")  // their own parts are theirs
            Collect(hDialog, h, out);
    }
}
}  // namespace

std::vector<WindowShown> WindowsShown(HWND hDialog)
{
    std::vector<WindowShown> out;
    Collect(hDialog, hDialog, out);
    return out;
}
