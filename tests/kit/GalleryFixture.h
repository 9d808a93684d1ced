// The fixture of the tests that drive the gallery with real input: the gallery open, in front and
// painted; closed again afterwards with no button left down.
#pragma once
#include "CKitGallery.h"
#include "UserInput.h"
#include "MessageRecorder.h"
#include <gtest/gtest.h>

class GalleryFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Open());
        SetForegroundWindow(m_dlg.m_hWnd);
        PumpPending();
    }
    void TearDown() override
    {
        ReleasePointer();
        m_dlg.DestroyWindow();
        PumpPending();
    }

    CKitGallery m_dlg;
};
