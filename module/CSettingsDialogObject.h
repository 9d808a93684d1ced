// Dovaroz.SettingsDialog: the settings dialog as an automation object, over the C interface's
// handle (DovarozC.h), whose functions it calls for every rule of the dialog. A window of its own,
// never shown, receives WM_SETTING_SAVED and turns each into the Saved event of its connection
// point, a call of its OnSaved function, and the message again to the host's NotifyWindow; it is
// also the dialog's parent where the caller gives none (a script has no window). While the dialog is
// open modelessly, a message hook of the thread offers it every message the host's own loop takes,
// as DovarozDialogPreTranslateMessage wants (a COM host's loop knows nothing of the dialog).
#pragma once
#include "CSavedConnectionPoint.h"
#include "DovarozC.h"
#include "TAutomationDispatch.h"

class CSettingsDialogObject final : public TAutomationDispatch<ISettingsDialog, &IID_ISettingsDialog>,
                                    public IConnectionPointContainer,
                                    public IProvideClassInfo2,
                                    public ISupportErrorInfo
{
public:
    // A new object, as riid; the class factory's create function.
    static HRESULT Create(REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ISettingsDialog
    STDMETHODIMP ShowModal(LONG nParentWindow, LONG* pnResult) override;
    STDMETHODIMP Show(LONG nParentWindow) override;
    STDMETHODIMP Save() override;
    STDMETHODIMP Cancel() override;
    STDMETHODIMP Close() override;
    STDMETHODIMP get_IsChanged(VARIANT_BOOL* pbChanged) override;
    STDMETHODIMP get_Window(LONG* pnWindow) override;
    STDMETHODIMP get_NotifyWindow(LONG* pnWindow) override;
    STDMETHODIMP put_NotifyWindow(LONG nWindow) override;
    STDMETHODIMP get_OnSaved(IDispatch** ppHandler) override;
    STDMETHODIMP put_OnSaved(IDispatch* pHandler) override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppPoint) override;

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** ppInfo) override;
    STDMETHODIMP GetGUID(DWORD nKind, GUID* pGuid) override;

    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    CSettingsDialogObject();
    ~CSettingsDialogObject();
    CSettingsDialogObject(const CSettingsDialogObject&) = delete;
    CSettingsDialogObject& operator=(const CSettingsDialogObject&) = delete;

    HRESULT Init();
    // The parent a caller names, or the object's own window for 0.
    HWND ParentOf(LONG nParentWindow) const;
    // What WM_SETTING_SAVED for nGroup becomes.
    void OnSettingSaved(WPARAM nGroup, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The thread's modeless objects, whose dialogs the message hook offers each message.
    void HookMessages(bool bHook);
    static LRESULT CALLBACK GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam);

    LONG m_nRefs = 1;
    HDOVAROZDIALOG m_hDialog = nullptr;
    HWND m_hOwnWindow = nullptr;
    HWND m_hNotify = nullptr;
    IDispatch* m_pOnSaved = nullptr;
    bool m_bOleInitialized = false;
    bool m_bHooked = false;
    CSettingsDialogObject* m_pNextHooked = nullptr;
    CSavedConnectionPoint m_saved;
};
