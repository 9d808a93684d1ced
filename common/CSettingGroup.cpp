/*
 * Sets the owner's changed flag and sends the group's notifications with SendMessage, so the flag
 * already has its new value when WM_SETTING_CHANGED is handled and Saved returns after both
 * handlers ran; a missing window is skipped.
 */
#include "CSettingGroup.h"

CSettingGroup::CSettingGroup(CWnd& owner, SettingGroup nGroup, int& nFlag, Told told, SavedOrder order)
    : m_owner(owner), m_nGroup(nGroup), m_nFlag(nFlag), m_told(told), m_order(order)
{
}

void CSettingGroup::SetChanged(int bChanged)
{
    m_nFlag = bChanged;
    CWnd* pTold = m_told == Owner ? &m_owner : m_owner.GetParent();
    if (pTold && pTold->m_hWnd)
        pTold->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CSettingGroup::Saved()
{
    if (m_order == ClearThenTell)
        SetChanged(0);
    TellMainWindow(m_nGroup);
    if (m_order == TellThenClear)
        SetChanged(0);
}

void CSettingGroup::TellMainWindow(SettingGroup nGroup)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd)
        pMain->SendMessage(WM_SETTING_SAVED, nGroup, 0);
}
