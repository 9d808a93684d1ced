/*
 * Sends a popup's handle to its owner and later a 0, forgetting the owner first so the 0 goes out
 * once.
 */
#include "CPopupRegistration.h"

void CPopupRegistration::Register(HWND hPopup)
{
    Unregister();
    m_hOwner = hPopup ? ::GetParent(hPopup) : nullptr;
    if (m_hOwner)
        ::SendMessageW(m_hOwner, m_nMessage, reinterpret_cast<WPARAM>(hPopup), 0);
}

void CPopupRegistration::Unregister()
{
    const HWND hOwner = m_hOwner;
    m_hOwner = nullptr;
    if (hOwner && ::IsWindow(hOwner))
        ::SendMessageW(hOwner, m_nMessage, 0, 0);
}
