// The demo host as the viewer's tests run it: its main window (the application's main window,
// which receives WM_SETTING_SAVED) on a store of the test's own, the reference data made by
// pydicom at build time, and helpers that read what the viewer drew.
#pragma once
#include <gtest/gtest.h>
#include "CDicomViewerWnd.h"
#include "CHostMainWnd.h"
#include "DemoStore.h"
#include "Duzorivu.h"
#include <string>
#include <vector>

class CViewerFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The file in the build's viewer data folder.
    static std::wstring DataFile(const wchar_t* name);
    // Processes this thread's messages for a while.
    static void Pump(DWORD ms = 50);

    // Writes the general device's overlay (and, when given, a record for another key).
    void StoreOverlay(const CString& key, const ModalityPatientInfo& info);
    void StoreLabel(const CString& key, const DicomLabelInfo& info);
    // The viewer showing the file, painted.
    CDicomViewerWnd* Open(const wchar_t* name);
    // The texts the last paint drew for one place ("TL", "zoom", "label", ...), in order.
    std::vector<CString> Drawn(const wchar_t* what) const;
    void Repaint();

    CHostMainWnd m_main;
    CDicomViewerWnd* m_pViewer = nullptr;
    std::wstring m_strStore;
};

// One file's element values as pydicom read them: tag, whether the file holds it, its text.
struct ReferenceElement
{
    UINT nTag;
    bool bPresent;
    CString strText;
};
std::vector<ReferenceElement> ReadReferenceElements(const std::wstring& path);
