// The base of the fixtures of the settings dialog's tests: the dialog's bench for one test, the
// dialog closed afterwards with a check that it went away, and the driver's count of boxes that
// opened unplanned or never opened.
#pragma once
#include "CSettingDialogBench.h"
#include <gtest/gtest.h>

class SettingDialogFixture : public ::testing::Test, public CSettingDialogBench
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the dialog on the tab (the bench's Open); the test stops when it cannot.
    void Open(Tab tab = ImageTab);
};
