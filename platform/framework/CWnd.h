// A window and its C++ object. They meet once: at creation (a thread-local CBT hook attaches the
// object before WM_NCCREATE) or when an existing window is subclassed (DDX_Control); they part at
// WM_NCDESTROY, after which PostNcDestroy runs. Messages go through the object's message map; what
// the map does not handle goes to the window's previous procedure.
#pragma once
#include "CCmdTarget.h"
#include "CDC.h"
#include "CRect.h"
#include "CString.h"
#include <oaidl.h>

class CDataExchange;
class CScrollBar;
class COleControlSite;

// An object starts without a window and gains one through creation or subclassing; m_hWnd links
// the two. The virtual functions in the middle are the override points for messages, the inline
// ones hand m_hWnd straight to Win32, and the On... handlers are what the message map macros below
// call.
class AFX_FW_API CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    // Copying is barred because two objects holding the same m_hWnd would both claim one window,
    // while a handle has a single permanent object.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null before a window is attached and after it is gone. The inline wrappers pass it on
    // unchecked, and Win32 gives null its own meaning in some calls: InvalidateRect then repaints
    // every window, and PostMessage posts to the calling thread. Check the handle first when the
    // window may not exist.
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The permanent object of a window, or a borrowed temporary one (valid while the current
    // message is handled).
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // As in Win32 CreateWindowEx, nIDorHMenu serves two purposes: for a WS_CHILD window it carries
    // the child's identifier cast to HMENU, otherwise it is a menu handle.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL DestroyWindow();
    // The structure comes by reference so that an override can change class, style or position
    // before the window exists. Returning FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);

    // ActiveX containment: creates the control of clsid as a child window with its site.
    BOOL CreateControl(REFCLSID clsid, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, IStream* pPersist = nullptr, BOOL bStorage = FALSE,
                       BSTR bstrLicKey = nullptr);
    // Calls a dispatch member of the contained control; pbParamInfo lists the VT codes of the
    // arguments that follow. A failure is returned (never thrown: callers are message handlers)
    // and leaves *pvRet untouched.
    HRESULT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    IDispatch* GetControlDispatch() const;
    // Null for a window that holds no ActiveX control. Whether this object must release the site
    // is kept separately in m_bOwnsCtrlSite, because a site can also belong to the dialog that
    // made it.
    COleControlSite* m_pCtrlSite = nullptr;

    // TRUE means the message was consumed here and must not be translated or dispatched any
    // further.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The two outcomes are separate: the return value says whether the message was handled, and
    // *pResult carries the value for the sender. A handled message can therefore still answer 0.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A parent hands a child's notification back to it; TRUE when the child handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // One override serves both directions, with pDX telling whether values move from controls to
    // members or back. Call UpdateData to run it rather than calling it directly.
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void PreSubclassWindow();
    // The window is already gone here, so no window call may be made. An object created with new
    // can delete itself in an override, provided that nothing touches its members afterwards.
    virtual void PostNcDestroy();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE reads the controls into the members and validates them; FALSE writes the members out to
    // the controls. A FALSE return in the first case means that the input was not accepted.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The message being handled on this thread, passed on unchanged.
    LRESULT Default();
    static const MSG* PASCAL GetCurrentMessage();
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

    // Thin forms of the Win32 window functions.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // The result comes from FromHandle and may be a temporary object, so don't keep the pointer
    // beyond the current message; keep the HWND instead.
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    static CWnd* PASCAL GetActiveWindow();
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    // pWnd must not be null: GetSafeHwnd reads a member of the object and has no check for a null
    // pointer.
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
    // Turns corners into a position and a size: {10, 20, 110, 70} becomes x 10, y 20, width 100,
    // height 50. For a child window the position counts from the parent's client area, so a
    // rectangle from GetWindowRect, which is in screen coordinates, must be converted first.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) { MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    // Left and top are always 0 here, so right and bottom are the width and height of the client
    // area.
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
    void GetWindowText(CString& rString) const;
    // Counts characters without the terminating null, so a buffer needs one more. The system may
    // report more than the real length, which makes this an upper bound.
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    // The null rectangle marks the whole client area. Painting happens later, when WM_PAINT
    // arrives; follow with UpdateWindow if it must happen at once.
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // With the default flags the whole client area is erased and repainted before the call
    // returns, unlike Invalidate, which only marks it.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgn, flags);
    }
    // Turn drawing off around a bulk change to avoid flicker. Turning it on again does not repaint
    // what changed meanwhile, so call Invalidate afterwards.
    void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessageW(m_hWnd, message, wParam, lParam); }
    // Returns before the message is handled, so anything lParam points to must outlive this call;
    // a local variable would be gone by then. SendMessage waits for the answer and has no such
    // limit.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessageW(m_hWnd, message, wParam, lParam); }
    // Without a callback the ticks arrive as WM_TIMER and reach OnTimer. Setting a timer again
    // with an id already in use on this window replaces the earlier one.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, CString& rString) const;
    // A field that is empty or not a number gives 0, just like a field containing 0. Pass lpTrans
    // to tell the cases apart.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
    // With bSigned TRUE the bits of nValue are read as a signed number, so 0xFFFFFFFF is shown as
    // -1. Pass FALSE for values above 0x7FFFFFFF.
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    // The two tests reach differently far: visibility also requires every parent to be visible,
    // while the enabled state is that of this window alone.
    BOOL IsWindowEnabledAndVisible() const { return IsWindowEnabled() && IsWindowVisible(); }

    // Number of window objects currently attached to windows in this process.
    static LONG PASCAL GetAttachedCount();

    // Default handlers: pass the message on (Default()), or hand it back to the child that sent it.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // WM_NCDESTROY is the last message a window receives, and object and window part here. An
    // override must call the base version, and do so last, because PostNcDestroy may delete the
    // object.
    afx_msg void OnNcDestroy();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnClose();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);

protected:
    DECLARE_MESSAGE_MAP()
    WNDPROC m_pfnSuper = nullptr;  // the window's procedure before ours
    // The window procedure is a free function, so it needs friendship to reach the protected and
    // private members.
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
private:
    bool m_bTemporary = false;
    bool m_bOwnsCtrlSite = false;  // made by CreateControl: released with the window
    friend struct AfxWndMaps;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sites of contained ActiveX controls by the control's window (kept by the dialogs that made them).
AFX_FW_API void AFXAPI AfxRegisterControlSite(HWND hWnd, COleControlSite* pSite);
// Windows reuses handle values. An entry left behind after its window is destroyed could later be
// found for an unrelated window.
AFX_FW_API void AFXAPI AfxUnregisterControlSite(HWND hWnd);
AFX_FW_API COleControlSite* AFXAPI AfxFindControlSite(HWND hWnd);

// Thread state the framework keeps for the application.
AFX_FW_API CWnd* AFXAPI AfxGetMainWnd();
AFX_FW_API void AFXAPI AfxSetMainWnd(CWnd* pMainWnd);
// Hooks the next window created on this thread to pWnd (used by Create paths and common dialogs).
AFX_FW_API void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// Pairs with AfxHookWindowCreate. If creation fails before any window appears, a hook left in
// place would attach the object to the next unrelated window made on this thread.
AFX_FW_API BOOL AFXAPI AfxUnhookWindowCreate();
// Offers a message to PreTranslateMessage of its window and of every parent/owner up the chain.
AFX_FW_API BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
// Gets and dispatches one message; FALSE on WM_QUIT.
AFX_FW_API BOOL AFXAPI AfxPumpMessage();
// Runs the thread's message loop until WM_QUIT; returns its exit code.
AFX_FW_API int AFXAPI AfxRunMessageLoop();
// The framework's own window class for plain windows made with Create/CreateEx.
AFX_FW_API LPCWSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                               HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

// ----- message map entries (MFC's names and handler signatures) -----
#define AFX_ENTRY(msg, code, id, lastId, ...) {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), AFX_THUNK(__VA_ARGS__)},

// The statements after the four numbers form the body of the entry's thunk, which uses self,
// wParam, lParam and pResult. Their commas survive because AFX_ENTRY takes them as variadic
// arguments. Returning TRUE marks the message as handled; the handler's own return value goes to
// the sender.
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, *pResult = (self->*(memberFxn))(wParam, lParam); return TRUE;)
// The handler's value matters: 0 lets creation go on, -1 makes Windows destroy the window and the
// create call fail.
#define ON_WM_CREATE() \
    AFX_ENTRY(WM_CREATE, 0, 0, 0, *pResult = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;)
#define ON_WM_DESTROY() \
    AFX_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); *pResult = 0; return TRUE;)
// OnNcDestroy may end in the deletion of the object, so nothing after the call may use self.
// Writing *pResult is fine, since it is the caller's variable.
#define ON_WM_NCDESTROY() \
    AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, self->OnNcDestroy(); *pResult = 0; return TRUE;)
// The entry counts as handled, so the window stays open unless the handler destroys it or calls
// the base OnClose.
#define ON_WM_CLOSE() \
    AFX_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); *pResult = 0; return TRUE;)
#define ON_WM_SHOWWINDOW() \
    AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); *pResult = 0; return TRUE;)
// The DC belongs to the system and is only lent to _dc; Detach must come before _dc goes out of
// scope, or its destructor would delete it. The subtraction gives the CTLCOLOR_ number:
// WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX (0x0132) is 6, CTLCOLOR_STATIC. The returned
// brush is used after the handler ends, so it must not be a local object.
#define ON_WM_CTLCOLOR() \
    AFX_ENTRY(WM_CTLCOLOR, 0, 0, 0, CDC _dc; _dc.Attach(reinterpret_cast<HDC>(wParam)); \
        *pResult = reinterpret_cast<LRESULT>(self->OnCtlColor(&_dc, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), nMsg - WM_CTLCOLORMSGBOX)); \
        _dc.Detach(); return TRUE;)
// Windows sends WM_SIZE and WM_MOVE from the default handling of this message. A handler that does
// not call the base version stops OnSize and OnMove from being called.
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); *pResult = 0; return TRUE;)
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); *pResult = 0; return TRUE;)
#define ON_WM_SIZE() \
    AFX_ENTRY(WM_SIZE, 0, 0, 0, self->OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); *pResult = 0; return TRUE;)
// The casts to short keep the sign: on a monitor left of the primary one, the low word 0xFFF6 must
// become -10, not 65526.
#define ON_WM_MOVE() \
    AFX_ENTRY(WM_MOVE, 0, 0, 0, self->OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); *pResult = 0; return TRUE;)
// Shared by the button and move messages, whose point is in client coordinates. With the mouse
// captured, the point can lie outside the window and be negative.
#define AFX_MOUSE_ENTRY(msg, fn) \
    AFX_ENTRY(msg, 0, 0, 0, self->fn(static_cast<UINT>(wParam), CPoint(lParam)); *pResult = 0; return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
// Cannot use AFX_MOUSE_ENTRY, since wParam holds two values: key flags in the low word and signed
// rotation in the high word, so 0xFF88 becomes -120, one notch towards the user. The point is in
// screen coordinates, unlike in the other mouse messages.
#define ON_WM_MOUSEWHEEL() \
    AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, *pResult = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(lParam)); return TRUE;)
// Windows sends this message only after a TrackMouseEvent request, and each request yields it
// once, so ask again when the mouse returns.
#define ON_WM_MOUSELEAVE() \
    AFX_ENTRY(WM_MOUSELEAVE, 0, 0, 0, self->OnMouseLeave(); *pResult = 0; return TRUE;)
#define ON_WM_CAPTURECHANGED() \
    AFX_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))); *pResult = 0; return TRUE;)
// The hit code can be negative, so it passes through short before widening: 0xFFFE becomes
// 0xFFFFFFFE, which equals HTERROR (-2) as a UINT. A TRUE result keeps the cursor that the handler
// set.
#define ON_WM_SETCURSOR() \
    AFX_ENTRY(WM_SETCURSOR, 0, 0, 0, *pResult = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), static_cast<short>(LOWORD(lParam)), HIWORD(lParam)); return TRUE;)
// The handler must validate the update region, normally through BeginPaint or the base OnPaint;
// otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() \
    AFX_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); *pResult = 0; return TRUE;)
#define ON_WM_NCPAINT() \
    AFX_ENTRY(WM_NCPAINT, 0, 0, 0, self->OnNcPaint(); *pResult = 0; return TRUE;)
// A nonzero result says the background is done; with 0 it stays marked for erasing. The DC is
// borrowed, hence the Detach.
#define ON_WM_ERASEBKGND() \
    AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, CDC _dc; _dc.Attach(reinterpret_cast<HDC>(wParam)); \
        *pResult = self->OnEraseBkgnd(&_dc); _dc.Detach(); return TRUE;)
#define ON_WM_TIMER() \
    AFX_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(wParam)); *pResult = 0; return TRUE;)
// lParam is null when the window's own scroll bar moved, and a control's handle otherwise. The
// position has only 16 bits and counts only for the thumb codes; for ranges above 32767 read it
// with GetScrollInfo.
#define ON_WM_HSCROLL() \
    AFX_ENTRY(WM_HSCROLL, 0, 0, 0, self->OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
        reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); *pResult = 0; return TRUE;)
#define ON_WM_VSCROLL() \
    AFX_ENTRY(WM_VSCROLL, 0, 0, 0, self->OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
        reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); *pResult = 0; return TRUE;)
#define ON_WM_DRAWITEM() \
    AFX_ENTRY(WM_DRAWITEM, 0, 0, 0, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM() \
    AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)
// Splits lParam into repeat count and flags: 0x401E0001 gives a count of 1 and flags 0x401E, that
// is scan code 0x1E plus 0x4000 for a key that was already down.
#define AFX_KEY_ENTRY(msg, fn) \
    AFX_ENTRY(msg, 0, 0, 0, self->fn(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); *pResult = 0; return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_GETDLGCODE() \
    AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, *pResult = self->OnGetDlgCode(); return TRUE;)
// wParam names the window losing the focus, and is null if there was none.
#define ON_WM_SETFOCUS() \
    AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); *pResult = 0; return TRUE;)
#define ON_WM_KILLFOCUS() \
    AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); *pResult = 0; return TRUE;)
#define ON_WM_ENABLE() \
    AFX_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(static_cast<BOOL>(wParam)); *pResult = 0; return TRUE;)
// When bCalcValidRects is FALSE, lParam points to a single RECT, so only rgrc[0] may be used. The
// result is fixed at 0, so a handler cannot answer with WVR_ flags.
#define ON_WM_NCCALCSIZE() \
    AFX_ENTRY(WM_NCCALCSIZE, 0, 0, 0, self->OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)); *pResult = 0; return TRUE;)
#define ON_WM_NCHITTEST() \
    AFX_ENTRY(WM_NCHITTEST, 0, 0, 0, *pResult = self->OnNcHitTest(CPoint(lParam)); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() \
    AFX_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, self->OnSysColorChange(); *pResult = 0; return TRUE;)
// nStyleType is GWL_STYLE (-16) or GWL_EXSTYLE (-20); the cast to int restores the negative value.
#define ON_WM_STYLECHANGED() \
    AFX_ENTRY(WM_STYLECHANGED, 0, 0, 0, self->OnStyleChanged(static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam)); *pResult = 0; return TRUE;)

// Commands and control notifications sent to the parent (WM_COMMAND / WM_NOTIFY).
#define ON_COMMAND(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, 0, id, id, (self->*(memberFxn))(); *pResult = 0; return TRUE;)
#define ON_CONTROL(code, id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, code, id, id, (self->*(memberFxn))(); *pResult = 0; return TRUE;)
// Both ends belong to the range. One handler serves all of it and receives the control's id from
// the low word of wParam: for 1001 to 1004, a notification from 1003 passes 1003.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, code, id, idLast, (self->*(memberFxn))(LOWORD(wParam)); *pResult = 0; return TRUE;)
// BN_CLICKED is 0, so this makes the same entry as ON_COMMAND for that id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// A single-line edit control also sends EN_CHANGE when the program sets its text, so a handler
// that writes to its own control is entered again.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
// Sent when the user changes the selection, not when the program sets it with CB_SETCURSEL; code
// that does so must run the follow-up work itself.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// Static controls send this only if they have the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// Unlike ON_CONTROL, the thunk leaves *pResult to the handler, because many notifications read the
// answer, for example to refuse a change.
#define ON_NOTIFY(code, id, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, code, id, id, (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, code, id, idLast, (self->*(memberFxn))(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom), reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;)

// Notifications handed back to the control that sent them. The _EX forms return FALSE to let the
// parent handle the notification as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))(); *pResult = 0; return TRUE;)
// *pResult is set first because the handler's own BOOL ends the thunk.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, *pResult = 0; return (self->*(memberFxn))();)
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult);)
// A null brush makes the entry return FALSE, so the parent still gets to choose the colours. CWnd
// declares no CtlColor; the class using this macro must supply it.
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, CDC _dc; _dc.Attach(reinterpret_cast<HDC>(wParam)); \
        HBRUSH _hbr = self->CtlColor(&_dc, nMsg - WM_CTLCOLORMSGBOX); _dc.Detach(); \
        *pResult = reinterpret_cast<LRESULT>(_hbr); return _hbr != nullptr;)
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)
// Lets a scroll bar or slider handle its own movement. As with the other reflected entries that
// name a fixed method, the class using it must supply HScroll, which CWnd does not declare.
#define ON_WM_HSCROLL_REFLECT() \
    AFX_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, self->HScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); *pResult = 0; return TRUE;)
