#include "CLayoutMetrics.h"
#include <commctrl.h>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
struct Measured
{
    CLayoutMetrics::Part part;
    int nDpi;
    LOGFONTW lf;
    int nHeight;
};
std::mutex g_measuredLock;
std::vector<Measured>& MeasuredHeights()
{
    static std::vector<Measured> measured;
    return measured;
}
}  // namespace

int CLayoutMetrics::Height(Part part, const CDpiScale& dpi, const LOGFONTW& lf, const std::function<int()>& measure)
{
    {
        std::lock_guard<std::mutex> guard(g_measuredLock);
        for (const Measured& m : MeasuredHeights())
            if (m.part == part && m.nDpi == dpi.Dpi() && std::memcmp(&m.lf, &lf, sizeof lf) == 0)
                return m.nHeight;
    }
    // Measured outside the lock: measuring makes windows, whose messages may ask again.
    const int nHeight = measure();
    if (nHeight > 0) {
        std::lock_guard<std::mutex> guard(g_measuredLock);
        MeasuredHeights().push_back({part, dpi.Dpi(), lf, nHeight});
    }
    return nHeight;
}

int CLayoutMetrics::HeaderHeight(HWND hParent, HFONT hFont)
{
    LOGFONTW lf = {};
    if (hFont)
        ::GetObjectW(hFont, sizeof lf, &lf);
    return Height(HeaderRow, CDpiScale::ForWindow(hParent), lf, [hParent, hFont] {
        HINSTANCE hInst = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hParent, GWLP_HINSTANCE));
        HWND hHeader = ::CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | HDS_HORZ | HDS_BUTTONS, 0, 0, 0, 0,
                                         hParent, nullptr, hInst, nullptr);
        if (!hHeader)
            return 0;
        if (hFont)
            ::SendMessageW(hHeader, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        RECT rcRoom = {0, 0, 1000, 1000};
        WINDOWPOS pos = {};
        HDLAYOUT layout = {&rcRoom, &pos};
        const int nHeight = ::SendMessageW(hHeader, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)) ? pos.cy : 0;
        ::DestroyWindow(hHeader);
        return nHeight;
    });
}
