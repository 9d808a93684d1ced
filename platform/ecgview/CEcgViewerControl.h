// The ECG viewer ActiveX control: one COM object with the interfaces a dialog container uses to
// create, persist, in-place activate, draw and automate it.
#pragma once
#include <ole2.h>
#include <olectl.h>
#include <ocidl.h>

#include "CEcgRenderer.h"
#include "CHighContrastMode.h"
#include "CEcgSignal.h"
#include "EcgViewerState.h"

// Gives a dialog container six COM interfaces onto one object, so activation, drawing, persistence
// and automation calls all work on the same settings, extent and window. Automation calls enter
// through Invoke, which has InvokeMember beside it for the single methods, and the settings end up
// in m_state, from which DrawnState derives what is painted. Two flags mark the filtered signal
// and the rendered picture as out of date, and both start set. Requests the control does not
// support are answered inline with E_NOTIMPL, and those that need no work with S_OK.
class CEcgViewerControl final : public IOleObject,
                          public IOleInPlaceObject,
                          public IOleControl,
                          public IViewObject2,
                          public IPersistStreamInit,
                          public IDispatch
{
public:
    CEcgViewerControl();
    // A copy would duplicate the window handle and the raw interface pointers without taking
    // references of its own.
    CEcgViewerControl(const CEcgViewerControl&) = delete;
    CEcgViewerControl& operator=(const CEcgViewerControl&) = delete;

    // Called while the DLL loads: a false result makes DllMain refuse the load.
    static bool RegisterWindowClass(HINSTANCE hInst);
    static void UnregisterWindowClass(HINSTANCE hInst);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* pSite) override;
    STDMETHODIMP GetClientSite(IOleClientSite** ppSite) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    // No moniker is kept, in line with OLEMISC_CANTLINKINSIDE in the class's registered status
    // bits.
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override;
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** ppData) override;
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent, LPCRECT lprcPosRect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** ppEnum) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* pClsid) override;
    STDMETHODIMP GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) override;
    STDMETHODIMP SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    STDMETHODIMP GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    STDMETHODIMP Advise(IAdviseSink* pSink, DWORD* pdwConnection) override;
    STDMETHODIMP Unadvise(DWORD dwConnection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** ppEnum) override;
    STDMETHODIMP GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow / IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* pCI) override;
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    // Ambient properties are not read again here, so a change in the container leaves the picture
    // as it is.
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

    // IViewObject2
    STDMETHODIMP Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcTargetDev,
                      HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds, BOOL(STDMETHODCALLTYPE* pfnContinue)(ULONG_PTR),
                      ULONG_PTR dwContinue) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    // A container cannot pin the picture between two Draw calls.
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) override;
    STDMETHODIMP GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) override;
    // Overloads the GetExtent of IOleObject; the parameter lists differ, so each overrides its own
    // interface's method.
    STDMETHODIMP GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, LPSIZEL lpsizel) override;

    // IPersist / IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    // S_FALSE is a success code too, so callers must compare with S_OK; SUCCEEDED would report a
    // clean control as dirty.
    STDMETHODIMP IsDirty() override { return m_bDirty ? S_OK : S_FALSE; }
    STDMETHODIMP Load(LPSTREAM pStm) override;
    STDMETHODIMP Save(LPSTREAM pStm, BOOL fClearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* pCbSize) override;
    STDMETHODIMP InitNew() override;

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // Persisted form: flags (0), version 0x00010000, extent cx, cy in HIMETRIC, reserved (0).
    static constexpr ULONG kStreamBytes = 20;
    // Five fields of four bytes give the 20 of kStreamBytes, so a new field has to change both
    // constants. The settings in m_state are not in this layout.
    static constexpr DWORD kStreamVersion = 0x00010000;

private:
    // Private, so a control cannot live on the stack or be deleted from outside; its users give it
    // up through Release.
    ~CEcgViewerControl();
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Gets no window handle, so handlers depend on m_hWnd being set already.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    HRESULT InPlaceActivate(HWND hwndParent, LPCRECT lprcPosRect, bool bShow);
    void OnWindowGone();
    // Redraws after a change of the settings.
    void StateChanged(bool bSignal);
    // Not const, unlike DrawnState, so const methods cannot call it.
    const CEcgSignal& DisplaySignal();
    // What is drawn: the state, with the colours no container set in the system's colours while
    // its high-contrast mode is on.
    EcgViewerState DrawnState() const;
    // Pixels per inch the window is painted at, each way.
    SIZE WindowDpi(HDC hdc) const;
    // Receives neither riid, wFlags nor pExcepInfo, so whatever depends on them has to be settled
    // in Invoke.
    HRESULT InvokeMember(DISPID id, DISPPARAMS* pdp, VARIANT* pResult, UINT* puArgErr);

    // Starts at 1 for the creator, which must call Release once it has obtained its interface.
    LONG m_cRef = 1;
    EcgViewerState m_state;
    // Units of 0.01 mm, so 69.06 by 59.27 mm; at 96 pixels per inch, 6906 * 96 / 2540 gives 261
    // pixels across and 5927 * 96 / 2540 gives 224 down.
    SIZEL m_extent = {6906, 5927};  // HIMETRIC
    bool m_bDirty = false;
    bool m_bInitialised = false;

    // These are raw pointers, which nothing releases automatically: each reference kept here needs
    // its own Release.
    IOleClientSite* m_pClientSite = nullptr;
    IOleInPlaceSite* m_pInPlaceSite = nullptr;
    IOleAdviseHolder* m_pOleAdviseHolder = nullptr;
    // The sink, its aspects and its flags describe one connection and must change together.
    // IViewObject has room for a single sink, while IOleObject::Advise can serve several through
    // the holder.
    IAdviseSink* m_pViewSink = nullptr;
    DWORD m_dwViewAspects = 0, m_dwViewAdvf = 0;

    HWND m_hWnd = nullptr;
    bool m_bDestroyingWindow = false;
    CEcgRenderer m_renderer;
    // Kept apart from m_bSignalStale so that a new colour can ask for a new picture without the
    // signal being filtered again.
    bool m_bPictureStale = true;
    CEcgSignal m_display = CEcgSignal::Source();
    CEcgSignal::Filter m_displayFilter;
    // Starts true although m_display already holds the source recording, since no filter has been
    // applied to it yet.
    bool m_bSignalStale = true;
    // Read once, at construction; a later switch of the mode shows here only when the member is
    // assigned again.
    bool m_bHighContrast = CHighContrastMode::IsOn();
};
