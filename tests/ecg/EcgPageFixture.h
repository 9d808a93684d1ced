// The ECG page as a user meets it: inside the real settings dialog, opened on the ECG tab by the
// dialog's fixture (its store, host window and message-box driver), with what the page tests need
// on top: the page's items, its sample record, the preview's calls and the control's own answers.
#pragma once
#include "CEcgCallRecorder.h"
#include "SettingDialogFixture.h"
#include <ostream>
#include <string>

// The colours the real control reports before any is set (its README): waveform, grid,
// background, lead text, scale.
extern const COLORREF kViewerDefaultColours[5];

class EcgPageFixture : public SettingDialogFixture
{
public:
    // A complete valid record: every field differs from the defaults and the repair values.
    static EcgSettingInfo Sample();

    void TearDown() override;

    static void Store(const EcgSettingInfo& info);
    // What the store holds now (read into a fresh record).
    static EcgSettingInfo Stored();

    // The preview's calls are recorded from the next Open on.
    void Record();
    // The page shows every field of Sample(): the lists, the magnifier's edits, the filter's
    // entry on its sliders and labels, the swatch of the first item, and the preview's grid and
    // five colours.
    void ExpectSampleShown();
    // Every slider of the page on the screen draws its thumb where its value lies on its channel,
    // however and whenever the value was set.
    void ExpectThumbsAtTheirValues();
    // Creates the dialog with the host window as parent, shows it on the ECG tab.
    void Open() { SettingDialogFixture::Open(EcgTab); }

    CDlgECGSetting& Page() { return EcgPage(); }
    // The page's controls: in these tests an item is the page's, not the dialog's.
    HWND Item(int id) const { return EcgItem(id); }
    std::wstring Text(int id) const { return TextOf(EcgItem(id)); }
    int Selection(int id) const { return static_cast<int>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    std::wstring SelectedText(int id) const;
    int SliderPos(int id) const { return static_cast<int>(::SendMessageW(Item(id), TBM_GETPOS, 0, 0)); }
    bool Visible(int id) const { return (::GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }

    // What a user's choice in a list sends the page.
    void Choose(int id, int index);
    // A slider moved to a position: one notification of the drag.
    void Slide(int id, int pos);
    // Typing into an edit that has the focus, and leaving it for another control.
    void Type(int id, const wchar_t* text);
    void Leave(int idTo);

    // The control's own answers (its dispatch, not the page's view of it).
    COLORREF PreviewColour(short item);
    short PreviewGrid();
    // The swatch as the screen shows it now: pending paints are done, nothing is forced.
    COLORREF SwatchOnScreen();

    std::unique_ptr<CEcgCallRecorder> recorder;
};

bool operator==(const EcgItemColor& a, const EcgItemColor& b);
bool operator==(const EcgFilterParam& a, const EcgFilterParam& b);
std::ostream& operator<<(std::ostream& os, const EcgItemColor& c);
std::ostream& operator<<(std::ostream& os, const EcgFilterParam& p);
