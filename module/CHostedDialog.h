// The dialog as the C interface hands it out: one object per handle, living on the thread that
// made it, with a fresh CDlgSystemSetting for every opening and the host's plain windows (the
// parent, the one told of saves) lent to the framework as borrowed window objects.
#pragma once
#include "CDlgSystemSetting.h"
#include <memory>

class CHostedDialog
{
public:
    CHostedDialog();
    ~CHostedDialog();
    CHostedDialog(const CHostedDialog&) = delete;
    CHostedDialog& operator=(const CHostedDialog&) = delete;

    bool IsOwnThread() const { return GetCurrentThreadId() == m_nThread; }
    bool IsOpen() const { return m_pDialog && m_pDialog->m_hWnd; }
    bool IsModal() const { return m_bModal; }
    HWND Window() const { return IsOpen() ? m_pDialog->m_hWnd : nullptr; }

    void SetNotifyWindow(HWND hNotify);
    // Each answers a code of DovarozC.h; the window checks are the callers'.
    int ShowModal(HWND hParent, int* pnEndResult);
    int Show(HWND hParent);
    CDlgSystemSetting& Dialog() { return *m_pDialog; }
    void Close();
    // Messages for the dialog's own windows go through the framework's pre-translation.
    bool PreTranslate(MSG* pMsg);

private:
    // A window of the host seen as a framework window: neither subclassed nor mapped, never destroyed.
    class CBorrowedWnd : public CWnd
    {
    public:
        ~CBorrowedWnd() override { m_hWnd = nullptr; }
    };
    void MakeDialog(HWND hParent);

    DWORD m_nThread;
    CBorrowedWnd m_parent;
    CBorrowedWnd m_notify;
    std::unique_ptr<CDlgSystemSetting> m_pDialog;
    bool m_bModal = false;
};
