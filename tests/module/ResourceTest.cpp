// The module's own resources as the dialog manager and the cursor and bitmap loaders see them:
// template 110's controls with their classes, styles and texts, template 115, cursor 109, bitmap 126.
#include "SystemSettingFixture.h"

namespace {
using Template110 = SystemSettingFixture;

// One expected control of template 110. The style bits are compared in different ways below,
// because some of these constants are numbers within a type field and not separate flags.
struct ControlCase
{
    int id;
    const wchar_t* cls;
    DWORD style;    // bits that must be set
    DWORD exStyle;  // extended bits that must be set
    const wchar_t* text;  // nullptr: not checked
};
const DWORD kEditStyle = ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
const DWORD kLabelStyle = SS_RIGHT | SS_CENTERIMAGE;
// Texts are compared whole, so the full-width space that ends each of the three labels is part of
// the expected value.
const ControlCase kControls[] = {
    {IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"Edit", kEditStyle, 0, nullptr},
    {IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"Edit", kEditStyle, 0, nullptr},
    {IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"Edit", kEditStyle, 0, nullptr},
    {IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME, L"Static", kLabelStyle, 0, L"系统超时锁定时间（分钟）　"},
    {IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX, L"Static", kLabelStyle, 0, L"病人查询列表最多显示记录数　"},
    {IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME, L"Static", kLabelStyle, 0, L"数据列表刷新时间（分钟）　"},
    {IDC_VEZ_STATIC_LOCAL_INFO_TITLE, L"Static", SS_CENTER | SS_CENTERIMAGE | WS_BORDER, WS_EX_STATICEDGE, L"本地信息"},
    {IDC_VEZ_GROUP_LOCAL_INFO, L"Button", BS_GROUPBOX, 0, nullptr},
    {IDC_VEZ_TAB_SYSTEM_SETTING_TAB, L"SysTabControl32", TCS_FIXEDWIDTH, WS_EX_TRANSPARENT, nullptr},
    {IDC_APPLY, L"Button", WS_TABSTOP, 0, L"应用"},
    {IDC_SYSTEM_SETTING_CANCEL, L"Button", WS_TABSTOP, 0, L"取消"},
    {IDC_SYSTEM_SETTING_OK, L"Button", WS_TABSTOP, 0, L"确定"},
};

TEST_F(Template110, ControlsCarryTheirClassesStylesAndTexts)
{
    Open();
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.id);
        HWND h = Item(c.id);
        ASSERT_NE(nullptr, h);
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        // Window class names ignore case, so the comparison does too.
        EXPECT_EQ(0, lstrcmpiW(c.cls, cls)) << "class " << testing::PrintToString(std::wstring(cls));
        const DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
        // BS_GROUPBOX is 7, a value in the button's type field, so the whole field is compared and
        // not single bits.
        if (c.id == IDC_VEZ_GROUP_LOCAL_INFO) {
            EXPECT_EQ(static_cast<DWORD>(BS_GROUPBOX), style & BS_TYPEMASK);
        } else if (!lstrcmpiW(c.cls, L"Static") && c.style & SS_RIGHT) {
            // SS_RIGHT is 2 in the static type field. A plain bit test would also accept SS_ICON,
            // which is 3, since 3 & 2 is 2.
            EXPECT_EQ(static_cast<DWORD>(SS_RIGHT), style & SS_TYPEMASK);
        } else {
            // Centring and the border are left out here because each has its own check below; the
            // title row then still tests SS_CENTER.
            const DWORD bits = c.style & ~SS_CENTERIMAGE & ~WS_BORDER;
            EXPECT_EQ(bits, style & bits);
        }
        if (c.style & SS_CENTERIMAGE) {
            EXPECT_TRUE(style & SS_CENTERIMAGE);
        }
        EXPECT_EQ(c.exStyle, exStyle & c.exStyle);
        // The edit rows name no border bit. Either way of getting a border, the plain style or the
        // sunken client edge, is accepted.
        if (!lstrcmpiW(c.cls, L"Edit") || c.id == IDC_VEZ_STATIC_LOCAL_INFO_TITLE) {
            EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE)) << "a border";
        }
        if (c.text) {
            EXPECT_EQ(c.text, Text(c.id));
        }
    }
    const DWORD dlgStyle = static_cast<DWORD>(GetWindowLongW(dlg->m_hWnd, GWL_STYLE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared whole; a
    // nonzero test would pass with half of it.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU), dlgStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(GetWindowLongW(dlg->m_hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
}

// Finds the DLL without loading it or adding a reference, so it must already be in the process. A
// null handle would make the resource calls search the test program instead.
HMODULE ModuleHandle() { return GetModuleHandleW(L"Dovaroz.dll"); }

TEST(ModuleResources, Template115IsCarriedWithItsFields)
{
    HRSRC hRes = FindResourceW(ModuleHandle(), MAKEINTRESOURCEW(115), RT_DIALOG);
    ASSERT_NE(nullptr, hRes);
    // The pointer refers to the loaded module's own data: it stays valid while the DLL is loaded
    // and needs no release.
    auto* pTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(ModuleHandle(), hRes)));
    HWND h = CreateDialogIndirectParamW(ModuleHandle(), pTemplate, nullptr,
                                        [](HWND, UINT m, WPARAM, LPARAM) WINAPI -> INT_PTR { return m == WM_INITDIALOG; }, 0);
    ASSERT_NE(nullptr, h);
    wchar_t caption[64] = {};
    GetWindowTextW(h, caption, 64);
    EXPECT_STREQ(L"DICOM影像下载设置", caption);
    std::wstring labels;
    // Collects the texts of the direct children. The bar after each text keeps a field name from
    // matching across two neighbouring controls.
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t text[64] = {};
        GetWindowTextW(c, text, 64);
        labels += text;
        labels += L'|';
    }
    for (const wchar_t* field : {L"IP地址", L"AE标题", L"端口号", L"连接超时", L"SCP", L"SCU", L"传输语法"})
        EXPECT_NE(std::wstring::npos, labels.find(field)) << testing::PrintToString(std::wstring(field));
    DestroyWindow(h);
}

TEST(ModuleResources, DragCursorAndArrowBitmapLoad)
{
    HCURSOR hCursor = LoadCursorW(ModuleHandle(), MAKEINTRESOURCEW(109));
    ASSERT_NE(nullptr, hCursor);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hCursor, &info));
    // GetIconInfo serves icons and cursors alike; a false fIcon says this is a cursor.
    EXPECT_FALSE(info.fIcon);
    BITMAP bm = {};
    GetObjectW(info.hbmMask, sizeof bm, &bm);
    // Width alone is checked: a monochrome cursor keeps two masks in one bitmap, so its height
    // would be doubled.
    EXPECT_EQ(32, bm.bmWidth);
    // GetIconInfo creates these bitmaps for the caller, who must delete them. The cursor from
    // LoadCursorW is shared and is not destroyed.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);

    // Zero sizes without LR_DEFAULTSIZE keep the resource's own size. Without LR_SHARED the bitmap
    // belongs to the test, hence the DeleteObject.
    HBITMAP hArrow = static_cast<HBITMAP>(LoadImageW(ModuleHandle(), MAKEINTRESOURCEW(126), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(nullptr, hArrow);
    GetObjectW(hArrow, sizeof bm, &bm);
    EXPECT_GT(bm.bmWidth, 0);
    EXPECT_GT(bm.bmHeight, 0);
    DeleteObject(hArrow);
}
}
