// One group of settings (the local band, the image page, the ECG page) and the protocol every
// group keeps: its changed flag, WM_SETTING_CHANGED to the main dialog each time the flag is set
// or cleared, and WM_SETTING_SAVED to the application's main window after each successful save.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"
#include "DovarozMessages.h"

class DOVAROZ_API CSettingGroup
{
public:
    // Who is told of the flag: the owner itself (the main dialog) or the owner's parent (a page).
    enum Told { Owner, OwnersParent };
    // In which order a save's two effects come: the local band clears its flag before the main
    // window hears of the save, the pages after it.
    enum SavedOrder { ClearThenTell, TellThenClear };

    // nFlag is the owner's own changed flag, kept under the owner's name: the group sets it.
    CSettingGroup(CWnd& owner, SettingGroup nGroup, int& nFlag, Told told, SavedOrder order);

    bool IsChanged() const { return m_nFlag != 0; }
    // The flag set or cleared, and the main dialog told (also when it does not change).
    void SetChanged(int bChanged);
    void MarkChanged() { SetChanged(1); }
    // After the group was written: the flag cleared and the main window told, in the group's order.
    void Saved();
    // WM_SETTING_SAVED for the group, alone: a popup wrote the group's records itself.
    void TellSaved() const { TellMainWindow(m_nGroup); }
    // WM_SETTING_SAVED with the group to the application's main window, when this thread has one.
    static void TellMainWindow(SettingGroup nGroup);

private:
    CWnd& m_owner;
    const SettingGroup m_nGroup;
    int& m_nFlag;
    const Told m_told;
    const SavedOrder m_order;
};
