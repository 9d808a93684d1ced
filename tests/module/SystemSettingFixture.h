// The settings dialog's own tests: the dialog's fixture with the local settings band on top, its
// sample record and the check that the band shows a record.
#pragma once
#include "SettingDialogFixture.h"

class SystemSettingFixture : public SettingDialogFixture
{
protected:
    // A valid record whose three shown fields differ from the defaults (10, 1000, 5).
    static LocalInfo SampleLocal();
    // Writes the local settings record as the store will hand it out.
    static void StoreLocal(const LocalInfo& info);
    // The record the store holds now; every field -7 when it holds none.
    static LocalInfo StoredLocal();
    // The band's three edits show the record's lock time, record maximum and refresh time.
    void ExpectLocalShown(const LocalInfo& shown);

    // What the dialog did with the next colour picker while it was open: the slot it held for it,
    // whether it was hidden and shown with the dialog; then the dialog's close-popups message.
    struct PickerWithDialog
    {
        HWND picker = nullptr, slot = nullptr;
        bool hidden = false, shown = false;
    };
    void PlanPickerWithDialog(PickerWithDialog& seen);
};

LocalInfo MakeLocal(long lockTime, long patRecordMax, long studyRefreshTime, long fourthValue);
