/*
 * Asks the control for its item count, then copies the texts out one by one. An empty list, or
 * LB_ERR (-1) from the list box count, gives an empty vector.
 */
#include "ControlTexts.h"
#include <commctrl.h>

std::vector<std::wstring> ListBoxTexts(HWND hList)
{
    std::vector<std::wstring> items;
    int n = static_cast<int>(SendMessageW(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // One extra place for the terminator LB_GETTEXT writes: "abc" needs 4, then is cut back to
        // 3.
        std::wstring s(static_cast<size_t>(SendMessageW(hList, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
        s.resize(s.size() - 1);
        items.push_back(s);
    }
    return items;
}

std::vector<std::wstring> ListViewTexts(HWND hList)
{
    std::vector<std::wstring> texts;
    int n = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = buf;
        // The limit includes the terminator, so at most 254 characters come back.
        item.cchTextMax = 255;
        SendMessageW(hList, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        texts.push_back(buf);
    }
    return texts;
}
