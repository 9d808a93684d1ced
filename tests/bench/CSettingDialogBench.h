// The settings dialog as a host opens it: a store file of its own, a window standing in for the
// host (the dialog's parent and the application's main window, recording what they receive), the
// driver that answers the boxes and pickers the dialog opens, and the real dialog with its pages.
// Used by the dialog's test fixtures and by the random-event run alike.
#pragma once
#include "CDlgSystemSetting.h"
#include "Duzorivu.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "PageControl.h"
#include "TempStore.h"
#include "resource.h"
#include <functional>
#include <memory>
#include <string>

extern const wchar_t kMsgCaption[];  // "Zovoririr信息提示", the caption of every box of the module

class CSettingDialogBench
{
public:
    enum Tab { ImageTab = 0, EcgTab = 1 };

    // The store, the host window as the framework's main window, the driver (which leaves the
    // dialog itself alone) and the framework's PreTranslateMessage chain in the bench's pumps.
    CSettingDialogBench();
    ~CSettingDialogBench();
    CSettingDialogBench(const CSettingDialogBench&) = delete;
    CSettingDialogBench& operator=(const CSettingDialogBench&) = delete;

    // Creates the dialog modelessly with the host window as parent, above the windows of other
    // test programs sharing the desktop (clicks land on it), shows it on the tab and lets the image
    // page's first load run. False when it could not be created or the tab's page is not shown.
    bool Open(Tab tab = ImageTab);
    // The tab chosen as a click on it chooses it: the tab control's selection, then its TCN_SELCHANGE.
    void ShowTab(Tab tab);
    // The windows the dialog opens above itself, each opened as a user opens it: a page's button
    // (on its tab), or a value above its range typed into the ECG page's magnifier height.
    enum Popup { AddRemoveModalities, ApplyToOtherModalities, OverlayColourPicker, AnnotationFontPicker, RangeMessage };
    void OpenPopup(Popup popup);
    // Opens the popup and runs look on its window from inside its modal loop, then closes it
    // (WM_CLOSE). False when it did not open.
    bool LookAtPopup(Popup popup, const std::function<void(HWND)>& look);
    // Runs the dialog modally; the script runs once from inside its modal loop. Returns DoModal's
    // result (-2 when the dialog had to be ended by the watchdog).
    INT_PTR RunModal(std::function<void()> script);
    // Destroys the window, then the object, as a host does. Empty when all of it went away (the
    // dialog's window and both pages, the host told last with a null handle); otherwise what stayed.
    std::string Close();

    CDlgDicomImageSetting& ImagePage() { return dlg->m_pageDicomImage; }
    CDlgECGSetting& EcgPage() { return dlg->m_pageECG; }
    // A control of the dialog itself, of the image page, of the ECG page.
    HWND Item(int id) const { return ::GetDlgItem(dlg->m_hWnd, id); }
    // An overlay list is found in the viewport that stands in its place with its id.
    HWND ImageItem(int id) const { return PageControl(dlg->m_pageDicomImage.m_hWnd, id); }
    HWND EcgItem(int id) const { return ::GetDlgItem(dlg->m_pageECG.m_hWnd, id); }
    static std::wstring TextOf(HWND hWnd);
    std::wstring Text(int id) const { return TextOf(Item(id)); }
    bool ApplyEnabled() const { return ::IsWindowEnabled(Item(IDC_APPLY)) != FALSE; }
    int FocusId() const { return ::GetDlgCtrlID(::GetFocus()); }
    // Marks a page changed as the page itself does: flag, then the notification to its parent.
    void MarkImagePageChanged();
    void MarkEcgPageChanged();
    // Points the store at a path that cannot be written (its folder is a file).
    void BreakStore();
    // Messages the host window received of one kind.
    size_t HostReceived(UINT message) const { return host.count(message); }

    CTempStore store;
    MessageRecorder host;
    CWnd hostWnd;
    ModalDriver driver;
    std::unique_ptr<CDlgSystemSetting> dlg;
};
