/*
 * Runs each test on a real main window over a settings store of its own, a temporary file named
 * through an environment variable. SetUp names that file before it creates the window, and
 * TearDown removes both. Tests write records, then open a file; opening ends in a forced paint,
 * and the drawn texts are read back from that last paint. A change made after opening therefore
 * needs another repaint before its texts or pixels are checked.
 */
#include "CViewerFixture.h"
#include "DemoStore.h"
#include <fstream>
#include <sstream>

namespace {
CString FromUtf8(const std::string& s)
{
    // The first call only measures. Empty text gives n = 0 and so an empty CString.
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return CString(w.c_str());
}
}

std::wstring CViewerFixture::DataFile(const wchar_t* name)
{
    return ExeFolder() + L"\\viewer-data\\" + name;
}

void CViewerFixture::Pump(DWORD ms)
{
    // The unsigned difference stays right when the tick count wraps, and even ms = 0 empties the
    // queue once.
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is dropped here, so it cannot end a later message loop in the test
            // program.
            if (msg.message == WM_QUIT)
                continue;
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        // Sleeps until input arrives or 5 ms pass, so the loop neither spins nor overruns ms by
        // much while idle.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

void CViewerFixture::SetUp()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t name[MAX_PATH];
    wsprintfW(name, L"%sviewer-test-%lu-%lu.xml", folder, GetCurrentProcessId(), GetTickCount());
    m_strStore = name;
    // A file left under the same name would bring old records into this test.
    DeleteFileW(m_strStore.c_str());
    SetEnvironmentVariableW(DUZORIVU_STORE_ENV, m_strStore.c_str());
    AfxEnableControlContainer();  // as the host does: the dialog's ECG page holds an ActiveX control
    ASSERT_TRUE(m_main.CreateMain());
    AfxSetMainWnd(&m_main);
    m_main.ShowWindow(SW_SHOWNORMAL);
}

void CViewerFixture::TearDown()
{
    if (m_main.m_hWnd)
        m_main.DestroyWindow();
    // The main window ends the program's loop when it goes; a test program has none to end.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    AfxSetMainWnd(nullptr);
    DeleteFileW(m_strStore.c_str());
}

void CViewerFixture::StoreOverlay(const CString& key, const ModalityPatientInfo& info)
{
    // A failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(key, &info));
}

void CViewerFixture::StoreLabel(const CString& key, const DicomLabelInfo& info)
{
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMLabelInfo(key, &info));
}

CDicomViewerWnd* CViewerFixture::Open(const wchar_t* name)
{
    m_pViewer = m_main.OpenViewer(DataFile(name));
    // Repaint uses m_pViewer unchecked, so it is skipped when no viewer came back; callers assert
    // on the result.
    if (m_pViewer)
        Repaint();
    return m_pViewer;
}

void CViewerFixture::Repaint()
{
    Pump(20);
    m_pViewer->Invalidate(FALSE);
    // Paints before returning, so LastDrawn then holds the current state.
    m_pViewer->UpdateWindow();
}

std::vector<CString> CViewerFixture::Drawn(const wchar_t* what) const
{
    std::vector<CString> texts;
    for (const DrawnText& d : m_pViewer->LastDrawn())
        if (d.strWhat == what)
            texts.push_back(d.strText);
    return texts;
}

std::vector<ReferenceElement> ReadReferenceElements(const std::wstring& path)
{
    std::vector<ReferenceElement> elements;
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag, presence, text;
        std::getline(fields, tag, '\t');
        std::getline(fields, presence, '\t');
        // Takes the rest of the line, so tabs inside the text survive: "00100020", "present" and
        // "4MR1" become tag 0x00100020, true and "4MR1".
        std::getline(fields, text);
        elements.push_back({static_cast<UINT>(std::stoul(tag, nullptr, 16)), presence == "present", FromUtf8(text)});
    }
    return elements;
}
