// What a screen reader learns of the ECG viewer: a chart named "心电图" whose description is what
// it draws the trace at (speed, gain, format, filter), read from the control's settings each time it
// is asked. Made for one WM_GETOBJECT request for the client area and handed over marshalled; it
// holds only the window, and fails each question once the window is gone.
#pragma once
#include <windows.h>
#include "CAccessibleObject.h"
#include <string>

class CEcgAccessible : public CAccessibleObject
{
public:
    // The answer to WM_GETOBJECT: true with lResult for the client area, false for other objects.
    // describe gives the description of the window's control (false: the window has none now).
    using Describe = bool (*)(HWND hWnd, std::wstring& description);
    static bool Answer(HWND hWnd, Describe describe, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;

private:
    CEcgAccessible(HWND hWnd, Describe describe) : m_hWnd(hWnd), m_describe(describe) {}
    // S_OK when the window is there and the child is the control itself.
    HRESULT Self(const VARIANT& varChild) const;

    const HWND m_hWnd;
    const Describe m_describe;
};
