// What a host relies on: the module's entry, the close messages, the popup registry with the
// pickers, and Enter on the dialog's buttons and edits.
#include "CDlgColorSetting.h"
#include "FrameworkDiagnostics.h"
#include "CDlgFontSetting.h"
#include "SystemSettingFixture.h"
#include "UserInput.h"
#include "EcgViewerIds.h"
#include <map>

namespace {
using HostContract = SystemSettingFixture;

// The program links the module, so it is loaded for good (unloading is tested where a program
// loads it itself): its classes and templates are found, and a further load only counts up.
TEST(ModuleEntry, TheLinkedModuleIsInTheChainAndAFurtherLoadOnlyCountsUp)
{
    CRuntimeClass* pPage = CRuntimeClass::FromName(L"CDlgDicomImageSetting");
    ASSERT_NE(nullptr, pPage);
    CObject* pObject = pPage->CreateObject();
    ASSERT_NE(nullptr, pObject) << "the image page is dynamically creatable";
    delete pObject;
    EXPECT_NE(nullptr, CRuntimeClass::FromName(L"CDlgECGSetting"));
    EXPECT_NE(nullptr, AfxFindResourceHandle(MAKEINTRESOURCEW(CDlgSystemSetting::IDD), RT_DIALOG));
    EXPECT_NE(nullptr, AfxFindResourceHandle(MAKEINTRESOURCEW(109), RT_GROUP_CURSOR));
    EXPECT_NE(nullptr, AfxFindResourceHandle(MAKEINTRESOURCEW(126), RT_BITMAP));
    EXPECT_NE(nullptr, AfxFindResourceHandle(MAKEINTRESOURCEW(115), RT_DIALOG)) << "template 115 is carried";

    // A second load only counts up; the module stays in the chain until its last unload.
    const int links = AfxGetExtensionLinkCount();
    HMODULE h = LoadLibraryW(L"Dovaroz.dll");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(links, AfxGetExtensionLinkCount());
    FreeLibrary(h);
    EXPECT_NE(nullptr, CRuntimeClass::FromName(L"CDlgECGSetting"));
}

// A class object that refuses to make instances, registered over the ECG viewer's class for a
// while: the ECG page's preview control then cannot be created, as on a workstation where the
// control is missing.
class CRefusingFactory : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

TEST_F(HostContract, AnEcgPageThatCannotBeCreatedAbortsTheDialogWithItsMessage)
{
    CRefusingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_EcgViewer, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    driver.press(IDOK);
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    EXPECT_FALSE(dlg->Create(CDlgSystemSetting::IDD, &hostWnd));
    CoRevokeClassObject(cookie);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
    EXPECT_NE(std::wstring::npos, driver.seen()[0].text().find(L"创建ECG设置页面失败！"));
    EXPECT_EQ(nullptr, dlg->m_hWnd);
    EXPECT_EQ(0u, HostReceived(WM_SETTING_DLG_HWND)) << "the host never learns of a window";

    // With the control back, the same object opens normally.
    driver.clear();
    Open();
    EXPECT_NE(nullptr, dlg->m_hWnd);
}

TEST_F(HostContract, CloseSettingDialogEndsWithOkWithoutAskingOrSaving)
{
    StoreLocal(SampleLocal());
    const std::string stored = CTempStore::ReadBytes(store.Path());
    std::unique_ptr<MessageRecorder> popup;
    INT_PTR result = RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"59");
        MarkImagePageChanged();
        // Owned by the dialog, as its popups are.
        popup = std::make_unique<MessageRecorder>(WM_CLOSE, WM_CLOSE, dlg->m_hWnd);
        dlg->SendMessage(WM_SET_ADD_MODALITY_HWND, reinterpret_cast<WPARAM>(popup->hwnd()), 0);
        host.clear();
        ::SendMessageW(dlg->m_hWnd, WM_CLOSE_SETTING_DLG, 0, 0);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(driver.seen().empty()) << "no prompt";
    EXPECT_EQ(stored, CTempStore::ReadBytes(store.Path())) << "nothing saved";
    EXPECT_EQ(0u, HostReceived(WM_SETTING_SAVED));
    ASSERT_TRUE(popup);
    EXPECT_EQ(1u, popup->count(WM_CLOSE)) << "the registered popup was closed";
}

// The windows that received WM_CLOSE, in the order they received it, across windows: each
// popup's procedure is replaced by one that notes the window, then passes the message on.
class CCloseOrder
{
public:
    explicit CCloseOrder(HWND hWnd)
    {
        s_procs[hWnd] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CCloseOrder::Proc)));
    }
    static std::vector<HWND> s_closed;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == WM_CLOSE)
            s_closed.push_back(h);
        return ::CallWindowProcW(s_procs[h], h, m, w, l);
    }
    static std::map<HWND, WNDPROC> s_procs;
};
std::vector<HWND> CCloseOrder::s_closed;
std::map<HWND, WNDPROC> CCloseOrder::s_procs;

TEST_F(HostContract, ClosePopupsClosesEachRegisteredWindowOnceInSlotOrder)
{
    Open();
    // With nothing registered nothing happens.
    ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
    EXPECT_TRUE(dlg->IsWindowVisible());

    struct Slot { UINT message; HWND CDlgSystemSetting::*member; };
    const Slot slots[] = {
        {WM_SET_ADD_MODALITY_HWND, &CDlgSystemSetting::m_hDlgAddModality},
        {WM_SET_APPLY_OTHER_MODALITY_HWND, &CDlgSystemSetting::m_hDlgApplyOtherModality},
        {WM_SET_DICOM_LOAD_SETTING_HWND, &CDlgSystemSetting::m_hDlgDICOMLoadSetting},
        {WM_SET_DICOM_COLOR_HWND, &CDlgSystemSetting::m_hDlgDICOMColor},
        {WM_SET_DICOM_FONT_HWND, &CDlgSystemSetting::m_hDlgDICOMFont},
    };
    std::vector<std::unique_ptr<MessageRecorder>> popups;
    std::vector<std::unique_ptr<CCloseOrder>> notes;
    std::vector<HWND> slotOrder;
    for (size_t i = 0; i < 5; ++i) {
        // Owned by the dialog, as its popups are.
        popups.push_back(std::make_unique<MessageRecorder>(WM_CLOSE, WM_CLOSE, dlg->m_hWnd));
        notes.push_back(std::make_unique<CCloseOrder>(popups[i]->hwnd()));
        slotOrder.push_back(popups[i]->hwnd());
    }
    // Registered last slot first, so that the order of registering is not the order of the slots.
    auto registerAll = [&] {
        for (size_t i = 5; i-- > 0;) {
            EXPECT_EQ(0, dlg->SendMessage(slots[i].message, reinterpret_cast<WPARAM>(popups[i]->hwnd()), 0));
            EXPECT_EQ(popups[i]->hwnd(), (*dlg).*(slots[i].member));
        }
    };
    CCloseOrder::s_closed.clear();
    registerAll();
    ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
    EXPECT_EQ(slotOrder, CCloseOrder::s_closed) << "closed in the order of the slots, each once";
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(1u, popups[i]->count(WM_CLOSE)) << "slot " << i;
        EXPECT_EQ(nullptr, (*dlg).*(slots[i].member)) << "slot " << i;
    }
    // Emptied slots are sent nothing more.
    CCloseOrder::s_closed.clear();
    ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
    EXPECT_TRUE(CCloseOrder::s_closed.empty());
    // Registered again, they go with the dialog: owned windows are destroyed before their owner,
    // so none is left open and none is sent a close for a window already gone.
    registerAll();
    dlg->SendMessage(slots[2].message, 0, 0);
    dlg->DestroyWindow();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(IsWindow(slotOrder[i])) << "slot " << i;
    EXPECT_TRUE(CCloseOrder::s_closed.empty());
}

TEST_F(HostContract, RegisteredPopupsAreHiddenShownAndClosedWithTheDialog)
{
    Open();
    MessageRecorder popup(WM_CLOSE, WM_CLOSE, dlg->m_hWnd, WS_POPUP | WS_VISIBLE);
    dlg->SendMessage(WM_SET_APPLY_OTHER_MODALITY_HWND, reinterpret_cast<WPARAM>(popup.hwnd()), 0);
    RECT before;
    GetWindowRect(popup.hwnd(), &before);
    dlg->ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(popup.hwnd()));
    dlg->ShowWindow(SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(popup.hwnd()));
    RECT after;
    GetWindowRect(popup.hwnd(), &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "shown where it was";
    // Unregistered with 0, it is left alone.
    dlg->SendMessage(WM_SET_APPLY_OTHER_MODALITY_HWND, 0, 0);
    dlg->ShowWindow(SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(popup.hwnd()));
    dlg->ShowWindow(SW_SHOW);
    // Registered again, it goes with the dialog (an owned window is destroyed before its owner).
    dlg->SendMessage(WM_SET_APPLY_OTHER_MODALITY_HWND, reinterpret_cast<WPARAM>(popup.hwnd()), 0);
    EXPECT_EQ(popup.hwnd(), dlg->m_hDlgApplyOtherModality);
    dlg.reset();
    EXPECT_FALSE(IsWindow(popup.hwnd()));
}

TEST_F(HostContract, PickersRegisterWhileOpenAndAreClosedAsCancelled)
{
    Open();
    CWnd& page = dlg->m_pageDicomImage;

    // The colour picker: registered while open, hidden and shown with the dialog, and ended as
    // cancelled by the host's close-popups message; the caller's colour stays.
    PickerWithDialog seen;
    PlanPickerWithDialog(seen);
    CDlgColorSetting colour(RGB(10, 20, 30), 0, &page);
    EXPECT_NE(IDOK, colour.DoModal());
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(driver.seen()[0].hwnd, seen.slot) << "the picker registered its own window";
    EXPECT_TRUE(seen.hidden);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(RGB(10, 20, 30), colour.GetColor());
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMColor) << "the slot is empty after the picker closed";

    // The font picker, ended by its own Cancel: it empties its slot on the way out.
    driver.clear();
    HWND fontSlot = nullptr;
    driver.act([&](HWND hPicker) {
        fontSlot = dlg->m_hDlgDICOMFont;
        ::PostMessageW(hPicker, WM_COMMAND, IDCANCEL, 0);
    });
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    CDlgFontSetting font(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, &page);
    EXPECT_EQ(IDCANCEL, font.DoModal());
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(driver.seen()[0].hwnd, fontSlot);
    EXPECT_EQ(nullptr, dlg->m_hDlgDICOMFont);
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName) << "a cancelled picker leaves the caller's font";
}

// Enter with the focus on one control, a change pending in the band.
struct EnterCase
{
    const char* name;
    int focus;
    int answer;          // planned answer to a question, 0 for none
    bool saved;          // the band was written
    INT_PTR endResult;   // how the dialog ended, -1 when it stays open
};
const EnterCase kEnterCases[] = {
    {"in an edit", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, 0, false, -1},
    {"on Apply", IDC_APPLY, 0, true, -1},
    {"on OK", IDC_SYSTEM_SETTING_OK, 0, true, IDOK},
    {"on Cancel, answered No", IDC_SYSTEM_SETTING_CANCEL, IDNO, false, IDCANCEL},
    {"on Cancel, answered Yes", IDC_SYSTEM_SETTING_CANCEL, IDYES, true, IDCANCEL},
};

TEST_F(HostContract, EnterActsOnTheFocusedButtonOnly)
{
    for (const EnterCase& c : kEnterCases) {
        SCOPED_TRACE(c.name);
        StoreLocal(SampleLocal());
        driver.clear();
        host.clear();
        Open();
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"41");
        ::SetFocus(Item(c.focus));
        PumpPending();
        if (c.answer)
            driver.press(c.answer);
        PressKey(VK_RETURN, Item(c.focus));
        PumpFor(100);  // the Enter message is posted
        EXPECT_EQ(c.saved ? 41 : 25, StoredLocal().LockTime);
        EXPECT_EQ(c.saved ? 1u : 0u, HostReceived(WM_SETTING_SAVED)) << "saved exactly once";
        EXPECT_EQ(c.endResult, dlg->GetEndResult());
        EXPECT_EQ(c.answer ? 1u : 0u, driver.seen().size());
        if (c.endResult == -1) {
            EXPECT_TRUE(dlg->IsWindowVisible());
        }
        dlg.reset();
    }
}
}
