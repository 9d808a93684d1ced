// Full repaint of the ECG viewer (12x1, every repaint redraws the whole back buffer) at the page's
// preview size and at 1024 x 768. Prints median, min and max in milliseconds.
#include <ole2.h>

#include <cstdio>
#include <vector>

#include "BenchFigure.h"
#include "CEcgTestHost.h"
#include "EcgViewerIds.h"

namespace {
void Measure(int cx, int cy, short filter)
{
    CEcgTestHost host(cx, cy);
    if (!host.Ok()) {
        std::printf("control not created (0x%08lx): is EcgViewer.dll registered?\n", host.CreateResult());
        return;
    }
    host.Short(ECGDISPID_SetPreviewFlag, {VI2(1)});
    host.Short(ECGDISPID_SetDisplayFormat, {VI2(32)});
    host.Short(ECGDISPID_SetFilterType, {VI2(filter)});
    HWND hWnd = host.Control();
    BenchFigure ms;
    for (int i = 0; i < 41; ++i) {
        // A colour change makes the next paint redraw everything (the filtered signal is cached).
        host.Short(ECGDISPID_SetItemColor, {VI2(4), VUI4(i % 2 ? RGB(255, 255, 0) : RGB(255, 255, 1))});
        double t0 = NowMs();
        UpdateWindow(hWnd);
        double t1 = NowMs();
        if (i > 0)
            ms.samples.push_back(t1 - t0);
    }
    std::printf("12x1 %4dx%-4d filter %d: median %.2f ms, min %.2f ms, max %.2f ms (%zu repaints)\n", cx, cy, filter,
                ms.median(), ms.min(), ms.max(), ms.samples.size());
}
}  // namespace

int main()
{
    if (FAILED(OleInitialize(nullptr)))
        return 2;
    Measure(368, 380, 0);
    Measure(1024, 768, 0);
    Measure(368, 380, 3);
    Measure(1024, 768, 3);
    OleUninitialize();
    return 0;
}
