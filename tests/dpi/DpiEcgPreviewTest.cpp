// The ECG page's preview at the screen's DPI, run with the dialog's layout tests in a prefix of each
// DPI: on the real control inside the real page, 25 mm/s and 10 mm/mV are the screen's millimetres.
#include "CEcgPaperRuler.h"
#include "COleControlSite.h"
#include "PrefixDpi.h"
#include "SettingDialogFixture.h"
#include <cstdio>

namespace {
const COLORREF kGrid = RGB(200, 0, 0), kBack = RGB(0, 0, 32), kText = RGB(255, 255, 255), kScale = RGB(255, 255, 0);

void AddColour(EcgSettingInfo& info, short item, COLORREF cr)
{
    EcgItemColor c;
    c.item = item;
    c.red = GetRValue(cr);
    c.green = GetGValue(cr);
    c.blue = GetBValue(cr);
    info.itemColors.push_back(c);
}

class DpiEcgPreviewTest : public SettingDialogFixture {};

// Stored as a user would leave it: format 3x4, the line grid, no filter; the trace in the grid's
// colour, so that a flat stretch of it lying on a grid line does not hide the line from the ruler.
TEST_F(DpiEcgPreviewTest, TheLargeSquaresAreFiveAndThePulseTenMillimetresOfTheScreen)
{
    EcgSettingInfo info;
    info.format = 8;
    info.gridType = 1;
    info.filterType = 0;
    info.magnifierWidth = info.magnifierHeight = 200;
    const COLORREF colours[5] = {kGrid, kGrid, kBack, kText, kScale};
    for (short i = 0; i < 5; ++i)
        AddColour(info, i, colours[i]);
    for (short t = 0; t < 4; ++t)
        info.filterParams.push_back({t, 1.0f, 1.0f, 1, 4.0f});
    ASSERT_EQ(STORE_SET_OK, XMLSetECGSettingInfo(&info));
    Open(EcgTab);
    const HWND hView = EcgItem(IDC_ECG_VIEW);
    ASSERT_TRUE(::IsWindowVisible(hView));
    COleControlSite* pSite = AfxFindControlSite(hView);
    ASSERT_TRUE(pSite && pSite->GetOleObject());
    RECT rc;
    ::GetClientRect(hView, &rc);
    // Measured on the picture the control draws of itself at its size into a DC of the screen's
    // DPI: a large DPI's dialog runs off the null driver's 1024 x 768 screen, and what lies off it
    // reads back black. The window shows the same picture wherever it can be read.
    const CEcgPicture pic = CEcgPicture::DrawnBy(pSite->GetOleObject(), rc.right, rc.bottom);
    ASSERT_FALSE(pic.Empty());
    ::UpdateWindow(hView);
    const CEcgPicture shown = CEcgPicture::OfWindow(hView);
    ASSERT_EQ(pic.px.size(), shown.px.size());
    size_t nRead = 0, nDiffer = 0;
    for (size_t i = 0; i < pic.px.size(); ++i)
        if (shown.px[i] != 0) {
            ++nRead;
            nDiffer += shown.px[i] != pic.px[i];
        }
    EXPECT_EQ(0u, nDiffer) << "of " << nRead << " pixels read back from the window";
    if (PrefixDpi() == 96) {
        EXPECT_EQ(pic.px.size(), nRead) << "at 96 DPI the whole preview is on the screen";
    }

    const double pxmm = PrefixDpi() / 25.4;
    const CEcgPaperRuler::Paper paper = CEcgPaperRuler(pic).Measure(kGrid, kScale, pxmm);
    EXPECT_GE(paper.xPitches.size(), size_t(pic.cx / (5 * pxmm)) - 2);
    EXPECT_GE(paper.yPitches.size(), size_t(pic.cy / (5 * pxmm)) - 2);
    for (double p : paper.xPitches)
        EXPECT_NEAR(5 * pxmm, p, 1.0) << "large squares across";
    for (double p : paper.yPitches)
        EXPECT_NEAR(5 * pxmm, p, 1.0) << "large squares down";
    ASSERT_EQ(3u, paper.pulseHeights.size()) << "a pulse a row of the 3x4 format";
    for (double h : paper.pulseHeights)
        EXPECT_NEAR(10 * pxmm, h, 1.0) << "the 1 mV pulse";
    std::printf("preview %dx%d at %d DPI: %zu large squares across (first %.1f px), %zu down, pulse %.1f px; 5 mm = "
                "%.1f px, 10 mm = %.1f px\n",
                pic.cx, pic.cy, PrefixDpi(), paper.xPitches.size(), paper.xPitches.empty() ? 0.0 : paper.xPitches[0],
                paper.yPitches.size(), paper.pulseHeights[0], 5 * pxmm, 10 * pxmm);
    std::printf("  the window read back at %zu of its %zu pixels, all of them as drawn\n", nRead, pic.px.size());
}
}  // namespace
