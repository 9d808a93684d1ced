// A small object that sees one window's messages before and after its procedure. Hooking replaces
// the window's procedure once, by the framework's, for every hook of that window (a comctl32
// subclass would cost window-property look-ups on every message under Wine); the hook hooked last
// sees a message first. The hooks of a window are released at its WM_NCDESTROY, each told by
// OnUnhooked. No exception of a hook crosses into the system's code: each is caught and counted
// at the boundary, as AfxWndProc does. A window whose procedure another party replaced after ours
// keeps ours in its chain, passing messages on, until a later hook takes it up again.
#pragma once
#include "AfxDefs.h"

class AFX_FW_API CWindowHook
{
public:
    CWindowHook() = default;
    virtual ~CWindowHook();
    CWindowHook(const CWindowHook&) = delete;
    CWindowHook& operator=(const CWindowHook&) = delete;

    // Puts the hook in front of hWnd's procedure. FALSE when the hook is on a window already, hWnd
    // is no window of this process or its procedure could not be replaced.
    BOOL Hook(HWND hWnd);
    // Takes the hook out; also done by the destructor and when the window is destroyed.
    void Unhook();
    HWND GetHookedWindow() const { return m_hHooked; }

    // The hooks on hWnd in the order they were hooked (null past the last).
    static CWindowHook* HookAt(HWND hWnd, int nIndex);
    // The first hook on hWnd that is a T (null: none).
    template <class T>
    static T* Find(HWND hWnd)
    {
        for (int i = 0; CWindowHook* p = HookAt(hWnd, i); ++i)
            if (T* pFound = dynamic_cast<T*>(p))
                return pFound;
        return nullptr;
    }

protected:
    // Before the window's procedure. TRUE: the hook answers with lResult, and neither the
    // procedure nor the hooks under this one get the message (no AfterMessage follows).
    virtual BOOL BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // After the procedure answered lResult.
    virtual void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult);
    // The window is being destroyed (WM_NCDESTROY, before its procedure has it): the hook is out.
    virtual void OnUnhooked();
    // The window's own procedure, under every hook.
    LRESULT CallWindow(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hHooked = nullptr;
};
