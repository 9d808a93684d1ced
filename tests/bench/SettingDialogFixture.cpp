/*
 * Checks the host window before each test, and the dialog and its boxes afterwards.
 */
#include "SettingDialogFixture.h"

void SettingDialogFixture::SetUp()
{
    ASSERT_EQ(host.hwnd(), hostWnd.m_hWnd) << "the host window is the framework's main window";
}

void SettingDialogFixture::TearDown()
{
    // Closing comes first, so that boxes opened by it still count in the driver checks below.
    const std::string stayed = Close();
    EXPECT_EQ("", stayed) << "closing the dialog left this behind";
    EXPECT_EQ(0, driver.unplanned()) << "a box opened that the test did not expect";
    EXPECT_EQ(0u, driver.unanswered()) << "a planned box never opened";
}

void SettingDialogFixture::Open(Tab tab)
{
    ASSERT_TRUE(CSettingDialogBench::Open(tab)) << "the dialog did not open on tab " << tab;
}
