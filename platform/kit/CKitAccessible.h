// What a screen reader learns of a kit control through Active Accessibility: its name, role, state,
// value and default action, and for the tab row and the lists their items as child elements. The
// object reads everything from the window with the control's own messages each time it is asked,
// so it holds nothing but the window and is made only when a client sends WM_GETOBJECT for the
// client area (Answer); a control costs nothing until then.
#pragma once
#include "Afx.h"
#include "DodOveApi.h"
#include "CAccessibleObject.h"

class DODOVE_API CKitAccessible : public CAccessibleObject
{
public:
    // ListBox and CheckList are list boxes (a check list's items are ticked or not); a Pane holds
    // another control (the viewport of a list, named by the list's title); a Swatch shows a colour,
    // its value the colour in words (given by its CKitAccessibleHook); a Field is the edit inside
    // a combo box, named by the combo's label.
    enum Kind { PushButton, CheckButton, Combo, TabRow, Slider, List, ListBox, CheckList, Pane, Swatch, Field };

    // The answer to WM_GETOBJECT for OBJID_CLIENT: a new object marshalled by LresultFromObject.
    // False for any other object, which the control's own procedure answers.
    static bool Answer(HWND hWnd, Kind kind, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // The colour as a user names it: a word for the colours of the pickers' basic set ("红色"),
    // otherwise its components ("RGB(18, 52, 86)").
    static CString ColorName(COLORREF clr);
    // A control's text as a reader says it: the mnemonic marks taken out ("&&" is one "&"); the
    // key of the mnemonic in pKey when there is one.
    static CString Spoken(const CString& strText, wchar_t* pKey = nullptr);
    // Tells listening clients that the client area (nChild 0) or one of its items changed.
    static void Notify(HWND hWnd, DWORD dwEvent, LONG nChild = CHILDID_SELF);
    // Passes a message on (pass) and raises dwEvent when the control's answer to nQuery changed
    // with it; a selection event names the item selected now.
    template <class Pass>
    static LRESULT Watching(HWND hWnd, UINT nQuery, DWORD dwEvent, Pass pass)
    {
        const LRESULT nBefore = ::SendMessageW(hWnd, nQuery, 0, 0);
        const LRESULT lResult = pass();
        if (::IsWindow(hWnd)) {
            const LRESULT nAfter = ::SendMessageW(hWnd, nQuery, 0, 0);
            if (nAfter != nBefore)
                Notify(hWnd, dwEvent, dwEvent == EVENT_OBJECT_SELECTION ? static_cast<LONG>(nAfter) + 1 : CHILDID_SELF);
        }
        return lResult;
    }

    // IAccessible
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
    CKitAccessible(HWND hWnd, Kind kind) : m_hWnd(hWnd), m_kind(kind) {}
    // The child id asked for: 0 the control, 1..count an item; -1 when it is neither.
    long ChildOf(const VARIANT& varChild) const;
    // Checks the answer's pointer, that the control still exists and the child asked for, and
    // empties the answer: S_OK to go on.
    template <class Out>
    HRESULT Asked(const VARIANT& varChild, Out* pOut, long& nChild) const;
    static void Clear(BSTR* pbstr);
    static void Clear(VARIANT* pvar);
    long ItemCount() const;
    CString ItemText(long nItem) const;
    bool ItemSelected(long nItem) const;
    bool ItemRect(long nItem, RECT& rc) const;
    long ItemAt(POINT ptScreen) const;
    long FocusItem() const;
    bool ItemChecked(long nItem) const;
    bool IsListBox() const { return m_kind == ListBox || m_kind == CheckList; }
    // Selects the item as the user's click would: the parent hears what it hears of a click.
    HRESULT SelectItem(long nItem, long flagsSelect);
    // The control's own text or, without one, its label's, as written (with its mnemonic marks).
    CString RawName() const;
    CString Name() const;
    // The text as a new BSTR; an empty text is none (S_FALSE).
    static HRESULT Give(const CString& str, BSTR* pbstr);

    const HWND m_hWnd;
    const Kind m_kind;
};
