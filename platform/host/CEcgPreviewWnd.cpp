/*
 * Puts the ECG control and a format combo box in one window and feeds the control from the stored
 * settings. CreatePreview must succeed first, because OnCreate builds both children that the other
 * methods work on. Stored settings and the user's choice both go through ShowFormat, which keeps
 * the control and the combo box on the same format.
 */
#include "CEcgPreviewWnd.h"
#include "CEcgSettingRules.h"
#include "Duzorivu.h"

namespace {
enum { ID_FORMAT = 10, ID_ECG = 11 };
using Rules = CEcgSettingRules;
}

BEGIN_MESSAGE_MAP(CEcgPreviewWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(ID_FORMAT, &CEcgPreviewWnd::OnFormatChange)
END_MESSAGE_MAP()

CEcgPreviewWnd::~CEcgPreviewWnd()
{
    // Destroyed here while the child members and the font still exist; when the base destructor
    // runs they are already gone.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CEcgPreviewWnd::CreatePreview(CWnd* pOwner)
{
    LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, L"心电图", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 80, 120, 900, 620,
                    pOwner ? pOwner->m_hWnd : nullptr, nullptr);
}

int CEcgPreviewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_font.CreatePointFont(90, L"MS Shell Dlg");
    m_format.CreateEx(0, L"COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                      8, 8, 160, 200, m_hWnd, reinterpret_cast<HMENU>(ID_FORMAT));
    m_format.SetFont(&m_font);
    // Each entry carries its format code as item data, so a selection is translated without
    // relying on list positions.
    for (const Rules::FormatEntry& f : Rules::kFormats)
        m_format.SetItemData(m_format.AddString(f.text), static_cast<DWORD_PTR>(f.code));
    m_format.SetCurSel(0);
    // Without a registered control there is nothing to show: the window is not created.
    if (!m_ecg.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(8, 40, 400, 300), this, ID_ECG))
        return -1;
    return 0;
}

void CEcgPreviewWnd::OnSize(UINT, int cx, int cy)
{
    // Position 8, 40 repeats the one in OnCreate; a 900 x 620 client area gives the control 884 x
    // 572.
    if (m_ecg.m_hWnd)
        m_ecg.MoveWindow(8, 40, cx - 16, cy - 48);
}

void CEcgPreviewWnd::SelectFormat(short nFormat)
{
    // SetCurSel sends no CBN_SELCHANGE, so OnFormatChange is not entered again. An unlisted code
    // leaves the selection as it was.
    for (int i = 0; i < m_format.GetCount(); ++i)
        if (static_cast<short>(m_format.GetItemData(i)) == nFormat)
            m_format.SetCurSel(i);
}

void CEcgPreviewWnd::ShowFormat(short nFormat)
{
    m_ecg.SetDisplayFormat(nFormat);
    SelectFormat(nFormat);
}

void CEcgPreviewWnd::OnFormatChange()
{
    int nSel = m_format.GetCurSel();
    if (nSel >= 0)
        ShowFormat(static_cast<short>(m_format.GetItemData(nSel)));
}

void CEcgPreviewWnd::ApplyStoredSettings()
{
    EcgSettingInfo info;
    XMLGetECGSettingInfo(&info);  // a failed read leaves the constructed record, repaired below
    Rules::RepairFormat(info);
    Rules::RepairGridType(info);
    Rules::RepairFilterType(info);
    Rules::RepairFilterParams(info);
    ShowFormat(info.format);
    m_ecg.SetGridType(info.gridType);
    // An unusable colour list leaves the control's own colours, as the page takes them.
    if (Rules::IsItemColorListValid(info))
        for (const EcgItemColor& c : info.itemColors)
            m_ecg.SetItemColor(c.item, Rules::ColorOf(c));
    // The filter type is the array index, so RepairFilterType has to run before this.
    const EcgFilterParam& e = info.filterParams[static_cast<size_t>(info.filterType)];
    m_ecg.ShowFilter(info.filterType, e);
}
