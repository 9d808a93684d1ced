// Settings saved while the host's windows are open reach them at once, nothing reopened: the
// image settings applied in the settings dialog redraw the open image, and saved ECG settings
// change the ECG window's control.
#include "CViewerFixture.h"
#include "CEcgPreviewWnd.h"
#include "CEcgSettingRules.h"
#include "Image.h"
#include <cstdlib>

namespace {
HWND FindControl(HWND hRoot, int nId)
{
    struct Search { int id; HWND found; } search = {nId, nullptr};
    EnumChildWindows(hRoot, [](HWND h, LPARAM p) WINAPI -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (GetDlgCtrlID(h) == s->id && IsWindowVisible(h)) {
            s->found = h;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pixels within a small distance of the colour in each channel: small text is smoothed, so few of
// its pixels are the colour exactly, while the grey image's never come near a saturated one.
int CountColour(const Image& shot, COLORREF clr, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF p = shot.pixel(x, y);
            n += std::abs(GetRValue(p) - GetRValue(clr)) < 60 && std::abs(GetGValue(p) - GetGValue(clr)) < 60 &&
                 std::abs(GetBValue(p) - GetBValue(clr)) < 60;
        }
    return n;
}
}

TEST_F(CViewerFixture, ImageSettingAppliedInTheDialogRedrawsTheOpenImage)
{
    ModalityPatientInfo info;  // every toggle off, the overlay in its yellow
    StoreOverlay(L"General", info);
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    const CDicomImage* pImage = m_pViewer->Image();
    CRect rc;
    m_pViewer->GetClientRect(&rc);
    RECT bottomRight = {rc.right / 2, rc.bottom * 3 / 4, rc.right, rc.bottom};
    ASSERT_EQ(0, CountColour(Image::captureClient(m_pViewer->m_hWnd), info.overlayColour, bottomRight));

    ASSERT_TRUE(m_main.OpenModeless());
    Pump(700);  // the image page loads the general device's overlay from a 400 ms timer
    HWND hDialog = m_main.GetSettingDialog()->m_hWnd;
    HWND hZoom = FindControl(hDialog, 3010);  // " 缩放比例"
    HWND hApply = FindControl(hDialog, 3049);
    ASSERT_TRUE(hZoom && hApply);
    SendMessageW(hZoom, BM_CLICK, 0, 0);
    Pump(20);
    ASSERT_TRUE(IsWindowEnabled(hApply));
    SendMessageW(hApply, BM_CLICK, 0, 0);
    Pump(50);
    // The dialog goes first, so that the picture is the viewer's own.
    m_main.SendCloseSetting();
    Pump(50);
    m_pViewer->UpdateWindow();

    EXPECT_EQ(pImage, m_pViewer->Image()) << "the image is not reopened";
    EXPECT_EQ(1, m_pViewer->Settings().m_patient.showZoom);
    std::vector<CString> zoom = Drawn(L"zoom");
    ASSERT_EQ(1u, zoom.size());
    EXPECT_GT(CountColour(Image::captureClient(m_pViewer->m_hWnd), info.overlayColour, bottomRight), 10);
}

TEST_F(CViewerFixture, SavedEcgSettingsReachTheOpenEcgWindow)
{
    CEcgPreviewWnd* pEcg = m_main.OpenEcgPreview();
    ASSERT_NE(nullptr, pEcg) << "EcgViewer.dll must be registered";
    Pump(50);
    const short nGrid = pEcg->Control().GetGridType() == 0 ? 1 : 0;
    const COLORREF clrWave = RGB(20, 200, 40);
    CRect rc;
    pEcg->Control().GetClientRect(&rc);
    ASSERT_EQ(0, Image::captureClient(pEcg->Control().m_hWnd).count(clrWave, rc));

    EcgSettingInfo info;
    info.format = 32;
    info.gridType = nGrid;
    for (short i = 0; i < CEcgSettingRules::kItemCount; ++i) {
        EcgItemColor c;
        c.item = i;
        CEcgSettingRules::SetColor(c, i == 0 ? clrWave : pEcg->Control().GetItemColor(i));
        info.itemColors.push_back(c);
    }
    for (short i = 0; i < CEcgSettingRules::kFilterCount; ++i)
        info.filterParams.push_back(CEcgSettingRules::DefaultFilterParam(i));
    ASSERT_EQ(STORE_SET_OK, XMLSetECGSettingInfo(&info));
    m_main.SendMessage(WM_SETTING_SAVED, 2, 0);
    Pump(50);
    pEcg->Control().UpdateWindow();

    EXPECT_EQ(nGrid, pEcg->Control().GetGridType());
    EXPECT_EQ(clrWave, pEcg->Control().GetItemColor(0));
    EXPECT_GT(Image::captureClient(pEcg->Control().m_hWnd).count(clrWave, rc), 100) << "the traces in the new colour";
}
