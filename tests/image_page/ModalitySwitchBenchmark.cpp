// Figures, not a test: the time to switch the image page between two modalities whose corners hold
// 40 items each, different in every row, and how often each of the five list views repaints during
// one switch (counted by a message hook: nothing measured is subclassed). Printed as median,
// minimum and maximum; nothing is asserted on them.
#include "BenchFigure.h"
#include "ImagePageFixture.h"
#include <cstdio>
#include <map>

namespace {
using ModalitySwitch = ImagePageFixture;

std::map<HWND, int> g_paints;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_PAINT)
        ++g_paints[msg->hwnd];
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

CString FortyItems(int first)
{
    // Eight attributes, then blank lines up to 40 items; corners a place apart differ in every one
    // of their first eight rows.
    CString text;
    for (int i = 0; i < 40; ++i) {
        if (!text.IsEmpty())
            text += L"\n";
        const UINT tags[] = {0x00080020, 0x00080030, 0x00100010, 0x00100020, 0x00100030, 0x00100040, 0x00101010,
                             0x00101020, 0x00101030, 0x00101040, 0x00200020, 0x00104000, 0x00200010, 0x00081030,
                             0x00080050, 0x00080090, 0x00080060, 0x00200011, 0x00180015, 0x0008103E, 0x00200013,
                             0x00080008, 0x00204000, 0x00080080, 0x00180060, 0x00181150, 0x00181152, 0x00181151,
                             0x00188150, 0x00188151, 0x00181153, 0x00081010};
        text.AppendFormat(L"%%%08x", i < 8 ? tags[(first + i) % 32] : 0u);
    }
    return text;
}

TEST_F(ModalitySwitch, FortyItemsInEveryCorner)
{
    StoreModalities({L"General", L"CT"});
    int shift = 0;
    for (const wchar_t* key : {L"General", L"CT"}) {
        ModalityPatientInfo info;
        info.topLeftText = FortyItems(0 + shift);
        info.bottomLeftText = FortyItems(8 + shift);
        info.topRightText = FortyItems(16 + shift);
        info.bottomRightText = FortyItems(24 + shift);
        info.showZoom = info.showOrientation = shift ? 1 : 0;
        info.overlayFontHeight = shift ? 12 : 10;
        StorePatient(key, info);
        shift = 1;
    }
    Open();
    const int lists[] = {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                         IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT};
    ASSERT_EQ(40, ListView_GetItemCount(PageItem(IDC_LIST_OVERLAY_TOP_LEFT)));
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &CountPaints, nullptr, ::GetCurrentThreadId());
    BenchFigure ms;
    std::map<int, BenchFigure> paints;
    for (int i = 0; i < 40; ++i) {
        g_paints.clear();
        const double t0 = NowMs();
        Choose(IDC_COMBO_MODALITY, (i + 1) % 2);  // chooses, and paints what the switch invalidated
        ms.samples.push_back(NowMs() - t0);
        for (int id : lists)
            paints[id].samples.push_back(g_paints[PageItem(id)]);
    }
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(driver.seen().empty());
    auto report = [](const char* what, const BenchFigure& f) {
        std::printf("%-40s median %8.2f  min %8.2f  max %8.2f  (n=%zu)\n", what, f.median(), f.min(), f.max(),
                    f.samples.size());
    };
    report("switch time, ms", ms);
    for (int id : lists) {
        char label[64];
        std::snprintf(label, sizeof label, "WM_PAINT of list %d per switch", id);
        report(label, paints[id]);
    }
}
}  // namespace
