#include "CEcgPreviewWnd.h"
#include "EcgViewerIds.h"

namespace {
enum { ID_FORMAT = 10, ID_ECG = 11 };
struct FormatName { short format; const wchar_t* name; };
const FormatName kFormats[] = {
    {8, L"3×4 同期"}, {2, L"3×4 连续"}, {20, L"6×2 同期"}, {14, L"6×2 连续"}, {26, L"6×1"}, {32, L"12×1"},
};
}

BEGIN_MESSAGE_MAP(CEcgPreviewWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(ID_FORMAT, &CEcgPreviewWnd::OnFormatChange)
END_MESSAGE_MAP()

BOOL CEcgPreviewWnd::CreatePreview(CWnd* pOwner)
{
    LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, L"心电预览控件", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 80, 120, 900, 620,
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
    for (const FormatName& f : kFormats)
        m_format.SetItemData(m_format.AddString(f.name), static_cast<DWORD_PTR>(f.format));
    m_format.SetCurSel(0);
    // Without a registered control there is nothing to show: the window is not created.
    if (!m_ecg.CreateControl(CLSID_EcgViewer, nullptr, WS_CHILD | WS_VISIBLE, CRect(8, 40, 400, 300), this, ID_ECG))
        return -1;
    return 0;
}

void CEcgPreviewWnd::OnSize(UINT, int cx, int cy)
{
    if (m_ecg.m_hWnd)
        m_ecg.MoveWindow(8, 40, cx - 16, cy - 48);
}

void CEcgPreviewWnd::ShowFormat(short nFormat)
{
    static const BYTE params[] = {VT_I2, 0};
    short accepted = 0;
    m_ecg.InvokeHelper(ECGDISPID_SetDisplayFormat, DISPATCH_METHOD, VT_I2, &accepted, params, nFormat);
    for (int i = 0; i < m_format.GetCount(); ++i)
        if (static_cast<short>(m_format.GetItemData(i)) == nFormat)
            m_format.SetCurSel(i);
}

void CEcgPreviewWnd::OnFormatChange()
{
    int nSel = m_format.GetCurSel();
    if (nSel >= 0)
        ShowFormat(static_cast<short>(m_format.GetItemData(nSel)));
}
