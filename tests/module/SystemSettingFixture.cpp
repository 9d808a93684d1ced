/*
 * Helpers for the settings dialog tests: they build a local settings record, pass it through the
 * store and compare it with the band's edits as decimal text. The picker plan hides, shows and
 * closes an open picker through the dialog and notes what happened.
 */
#include "SystemSettingFixture.h"
#include <string>

LocalInfo MakeLocal(long lockTime, long patRecordMax, long studyRefreshTime, long fourthValue)
{
    LocalInfo info;
    info.LockTime = lockTime;
    info.PatRecordMax = patRecordMax;
    info.StudyRefreshTime = studyRefreshTime;
    info.FourthValue = fourthValue;
    return info;
}

LocalInfo SystemSettingFixture::SampleLocal() { return MakeLocal(25, 3000, 7, 1000); }

void SystemSettingFixture::StoreLocal(const LocalInfo& info)
{
    // A failed ASSERT_EQ leaves only this function; the calling test goes on.
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&info));
}

LocalInfo SystemSettingFixture::StoredLocal()
{
    // The return code is dropped, so these values are the caller's only sign of a read that filled
    // nothing in.
    LocalInfo info = MakeLocal(-7, -7, -7, -7);
    XMLGetLocalInfo(&info);
    return info;
}

void SystemSettingFixture::ExpectLocalShown(const LocalInfo& shown)
{
    EXPECT_EQ(std::to_wstring(shown.LockTime), Text(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME)) << "the lock time";
    EXPECT_EQ(std::to_wstring(shown.PatRecordMax), Text(IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX)) << "the record maximum";
    EXPECT_EQ(std::to_wstring(shown.StudyRefreshTime), Text(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME))
        << "the refresh time";
}

void SystemSettingFixture::PlanPickerWithDialog(PickerWithDialog& seen)
{
    // The action runs later and writes through the reference, so the caller's record must outlive
    // it.
    driver.act([this, &seen](HWND hPicker) {
        seen.picker = hPicker;
        seen.slot = dlg->m_hDlgDICOMColor;
        dlg->ShowWindow(SW_HIDE);
        seen.hidden = !IsWindowVisible(hPicker);
        dlg->ShowWindow(SW_SHOW);
        seen.shown = IsWindowVisible(hPicker) != FALSE;
        ::SendMessageW(dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
        // A picker the dialog does not know would stay open: closed here so the test goes on.
        if (seen.slot != hPicker)
            ::PostMessageW(hPicker, WM_CLOSE, 0, 0);
    });
}
