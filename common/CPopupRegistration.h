// A popup's registration with the settings dialog, so that the dialog can hide, show and close it
// with itself: the popup's window sent with the popup's own message to its owner (the parent the
// system reports for a popup, the settings dialog) when it is made, and 0 to the same owner when
// it goes.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"

class DOVAROZ_API CPopupRegistration
{
public:
    explicit CPopupRegistration(UINT nMessage) : m_nMessage(nMessage) {}
    ~CPopupRegistration() { Unregister(); }
    CPopupRegistration(const CPopupRegistration&) = delete;
    CPopupRegistration& operator=(const CPopupRegistration&) = delete;

    // From the popup's WM_INITDIALOG.
    void Register(HWND hPopup);
    // From the popup's WM_DESTROY; nothing when it is not registered.
    void Unregister();

private:
    const UINT m_nMessage;
    HWND m_hOwner = nullptr;
};
