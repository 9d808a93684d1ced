/*
 * Builds local settings records, moves them to and from the store, and compares the band's edits
 * with a record as decimal text.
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
    // A failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(STORE_SET_OK, XMLSetLocalInfo(&info));
}

LocalInfo SystemSettingFixture::StoredLocal()
{
    // The read's result is ignored; -7 fits no valid range, so untouched fields stand out.
    LocalInfo info = MakeLocal(-7, -7, -7, -7);
    XMLGetLocalInfo(&info);
    return info;
}

// FourthValue has no edit and is not compared.
void SystemSettingFixture::ExpectLocalShown(const LocalInfo& shown)
{
    EXPECT_EQ(std::to_wstring(shown.LockTime), Text(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME)) << "the lock time";
    EXPECT_EQ(std::to_wstring(shown.PatRecordMax), Text(IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX)) << "the record maximum";
    EXPECT_EQ(std::to_wstring(shown.StudyRefreshTime), Text(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME))
        << "the refresh time";
}
