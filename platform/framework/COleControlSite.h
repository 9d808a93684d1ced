// The container side of one ActiveX control: creates it by class identifier, initialises it from an
// optional persisted stream, activates it in place as a child window of a parent, and calls its
// dispatch members. The host program must have initialised OLE on this thread (OleInitialize).
//
// Lifetime: Create returns a site holding one reference, which Destroy gives back. Destroy
// deactivates, closes and releases the control; it is safe after the control's window has already
// gone with its parent dialog (the site then only releases).
#pragma once
#include "AfxDefs.h"
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>
#include <cstdarg>

// Argument type strings for InvokeHelper: one VT code per argument (static BYTE p[] = VTS_I2 VTS_UI4).
#ifndef VTS_NONE
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"   // argument: const wchar_t*
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"   // argument: BOOL
#define VTS_VARIANT "\x0C" // argument: const VARIANT*
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"    // argument: unsigned long (COLORREF)
#define VTS_COLOR VTS_UI4
#endif

class AFX_FW_API COleControlSite : public IOleClientSite,
                                   public IOleInPlaceSite,
                                   public IOleInPlaceFrame,
                                   public IOleControlSite,
                                   public IDispatch
{
public:
    // Creates, initialises (IPersistStreamInit::Load from the bytes, or InitNew when there are none)
    // and in-place activates the control. rc is in the parent's client pixels; dwStyle's WS_VISIBLE,
    // WS_TABSTOP, WS_GROUP, WS_DISABLED and WS_BORDER are applied to the control's window, which gets
    // id nID. Null on failure (class not registered, init data refused, no window); *phr says why.
    static COleControlSite* Create(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID, DWORD dwStyle,
                                   const BYTE* pInitData, UINT cbInitData, HRESULT* phr = nullptr);
    // The same with the persisted state in a stream (read from its current position), or none.
    static COleControlSite* CreateFromStream(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID,
                                             DWORD dwStyle, IStream* pPersist, HRESULT* phr = nullptr);

    // Deactivates, closes and releases the control, then the site itself. The pointer is dead after.
    void Destroy();

    // The control's window while it is in place active (null once it is gone).
    HWND GetWindow() const;
    UINT GetID() const { return m_nID; }
    REFCLSID GetClassID() const { return m_clsid; }
    // Borrowed: valid until Destroy.
    IDispatch* GetDispatch() const { return m_pDispatch; }
    IOleObject* GetOleObject() const { return m_pObject; }

    // Calls a dispatch member. pbParamInfo: VT codes of the arguments in args (VTS_* above, zero
    // terminated). vtRet: VT_EMPTY for no result, else the result is coerced to vtRet and written to
    // pvRet (VT_I2 short, VT_I4 long, VT_UI4 unsigned long, VT_R4 float, VT_R8 double, VT_BOOL BOOL,
    // VT_BSTR BSTR the caller frees, VT_VARIANT VARIANT). Returns the control's HRESULT; *pvRet is
    // written only on success.
    HRESULT InvokeHelperV(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                          va_list args);
    HRESULT InvokeHelper(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    // The argument error index of the last failed InvokeHelper (rgvarg index, as IDispatch reports it).
    UINT GetLastArgError() const { return m_uLastArgErr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow (both the in-place site and the frame answer with the parent window)
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
    // IOleInPlaceUIWindow / IOleInPlaceFrame: a dialog has no tool space or menus to share
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    // IOleControlSite (TranslateAccelerator of this interface has another signature)
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch** ppDisp) override;
    STDMETHODIMP TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override;
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }
    // IDispatch: ambient properties (user mode; everything else is left to the control's defaults)
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult,
                        EXCEPINFO*, UINT*) override;

private:
    COleControlSite(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID, DWORD dwStyle);
    virtual ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;
    HRESULT CreateControl(IStream* pPersist);
    void ReleaseControl();

    LONG m_cRef = 1;
    CLSID m_clsid;
    HWND m_hWndParent;
    RECT m_rect;
    UINT m_nID;
    DWORD m_dwStyle;
    HWND m_hWndCtrl = nullptr;
    bool m_bInPlaceActive = false;
    IOleObject* m_pObject = nullptr;
    IOleInPlaceObject* m_pInPlaceObject = nullptr;
    IDispatch* m_pDispatch = nullptr;
    UINT m_uLastArgErr = 0;
};
