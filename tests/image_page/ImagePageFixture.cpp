/*
 * Gives the image page tests their sample records, their access to the store and their ways of
 * working the page's controls. A test writes records under a modality key, opens the dialog, acts
 * on controls through helpers that also raise the notifications a user's action would, and presses
 * Apply. It then compares the page with the store, which is read afresh at each call and not
 * through the page. Records have to be stored before the page loads them, and the sample values
 * here must match the texts and numbers expected in ExpectSampleShown and ExpectSampleTypesShown.
 */
#include "ImagePageFixture.h"
#include "ControlTexts.h"
#include "UserInput.h"
#include <commctrl.h>

// The five flags alternate between 1 and 0, so a box tied to its neighbour's field shows up.
// %00000000 stands for a blank row.
ModalityPatientInfo ImagePageFixture::SamplePatient()
{
    ModalityPatientInfo info;
    info.topLeftText = L"%00100010\n%00100020\n%00000000";
    info.bottomLeftText = L"%00200011\n%00200013";
    info.topRightText = L"%00080080";
    info.bottomRightText = L"%00080060\n%00000000";
    info.showZoom = 1;
    info.showImageSeriesNumber = 0;
    info.showImageSize = 1;
    info.showWindowLevel = 0;
    info.showOrientation = 1;
    info.overlayColour = RGB(0x12, 0x34, 0x56);
    info.overlayFontHeight = 24;
    return info;
}

// Style and size differ among point, line and arrow (1 and 12, 5 and 4, 3 and 25), so values shown
// for the wrong type are noticed.
DicomLabelInfo ImagePageFixture::SampleLabel()
{
    DicomLabelInfo info;
    info.pointStyle = 1;
    info.pointSize = 12;
    info.lineStyle = 5;
    info.lineSize = 4;
    info.arrowStyle = 3;
    info.arrowSize = 25;
    info.unit = 1;
    info.precision = 4;
    info.labelFont.lfHeight = -16;
    info.labelFont.lfWeight = FW_BOLD;
    lstrcpyW(info.labelFont.lfFaceName, L"Arial");
    info.labelColour = RGB(0x11, 0x22, 0x33);
    return info;
}

void ImagePageFixture::StoreSample(const wchar_t* key)
{
    StorePatient(key, SamplePatient());
    StoreLabel(key, SampleLabel());
    StoreKeyImage(key, kSampleKeyImage);
}

void ImagePageFixture::ExpectSampleShown()
{
    typedef std::vector<std::wstring> Rows;
    EXPECT_EQ((Rows{L"Patient's Name", L"Patient ID", L"空行"}), ListTexts(IDC_LIST_OVERLAY_TOP_LEFT));
    EXPECT_EQ((Rows{L"Series Number", L"Instance Number"}), ListTexts(IDC_LIST_OVERLAY_BOTTOM_LEFT));
    EXPECT_EQ((Rows{L"Institution Name"}), ListTexts(IDC_LIST_OVERLAY_TOP_RIGHT));
    EXPECT_EQ((Rows{L"Modality", L"空行"}), ListTexts(IDC_LIST_OVERLAY_BOTTOM_RIGHT));
    // Two attributes top left, two bottom left and one in each right corner make six; the two
    // blank rows take nothing out of the table.
    EXPECT_EQ(34u - 6u, ListTexts(IDC_LIST_OVERLAY_AVAILABLE).size()) << "the table less the six attributes in use";

    auto checked = [&](int id) { return ::SendMessageW(PageItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_TRUE(checked(IDC_CHECK_ZOOM));
    EXPECT_FALSE(checked(IDC_CHECK_IMAGE_SERIES_NO));
    EXPECT_TRUE(checked(IDC_CHECK_IMAGE_SIZE));
    EXPECT_FALSE(checked(IDC_CHECK_WINDOW_LEVEL));
    EXPECT_TRUE(checked(IDC_CHECK_ORIENTATION));
    // The box is the inverse of the stored flag: ticked means 0.
    EXPECT_TRUE(checked(IDC_CHECK_DOWNLOAD_ALL_IMAGES)) << "key-image flag 0";

    EXPECT_EQ(L"24", PageText(IDC_EDIT_FONT_HEIGHT));
    LOGFONTW lf = {};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(PageItem(IDC_STATIC_OVERLAY_SAMPLE), WM_GETFONT, 0, 0)),
                 sizeof lf, &lf);
    EXPECT_EQ(24, lf.lfHeight) << "the overlay sample's font";
    EXPECT_STREQ(L"Gothic", lf.lfFaceName);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), page().m_clrOverlay);

    EXPECT_EQ(1, static_cast<int>(::SendMessageW(PageItem(IDC_LIST_LABEL_TYPE), LB_GETCURSEL, 0, 0)))
        << "the page opens on the line type";
    EXPECT_EQ(L"4", PageText(IDC_EDIT_LABEL_SIZE)) << "the line's size";
    EXPECT_EQ(5, ComboSel(IDC_COMBO_LABEL_STYLE)) << "the line's style";
    EXPECT_EQ(L"CM", ComboSelText(IDC_COMBO_LABEL_UNIT));
    EXPECT_EQ(L"4", ComboSelText(IDC_COMBO_LABEL_PRECISION));
    EXPECT_EQ(-16, page().m_lfLabel.lfHeight);
    EXPECT_EQ(FW_BOLD, page().m_lfLabel.lfWeight);
    EXPECT_STREQ(L"Arial", page().m_lfLabel.lfFaceName);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), page().m_clrLabel);
}

// Walks through the types by selecting them, so it changes what the page shows. The line type,
// index 1, comes last, which leaves the page on the type it opened with.
void ImagePageFixture::ExpectSampleTypesShown()
{
    struct Type { int index; const wchar_t* size; int style; };
    for (const Type& t : {Type{0, L"12", 1}, Type{2, L"25", 3}, Type{1, L"4", 5}}) {
        ChooseType(t.index);
        EXPECT_EQ(t.size, PageText(IDC_EDIT_LABEL_SIZE)) << "annotation type " << t.index;
        EXPECT_EQ(t.style, ComboSel(IDC_COMBO_LABEL_STYLE)) << "annotation type " << t.index;
    }
}

void ImagePageFixture::StoreModalities(std::initializer_list<const wchar_t*> keys)
{
    AddedModalityList list;
    for (const wchar_t* key : keys)
        list.Add(key);
    // A failed ASSERT leaves this helper but not the test that called it; the failure is recorded
    // and the test runs on. The same goes for the three store helpers below.
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMAddedModality(&list));
}

void ImagePageFixture::StorePatient(const wchar_t* key, const ModalityPatientInfo& info)
{
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMModalityPatientInfo(CString(key), &info));
}

void ImagePageFixture::StoreLabel(const wchar_t* key, const DicomLabelInfo& info)
{
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMLabelInfo(CString(key), &info));
}

void ImagePageFixture::StoreKeyImage(const wchar_t* key, int32_t value)
{
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMDisplayKINImage(CString(key), value));
}

// Reads the store and not the page, so edits that have not been applied do not appear in it.
ModalityPatientInfo ImagePageFixture::StoredPatient(const wchar_t* key)
{
    ModalityPatientInfo info;
    XMLGetDICOMModalityPatientInfo(CString(key), &info);
    return info;
}

DicomLabelInfo ImagePageFixture::StoredLabel(const wchar_t* key)
{
    DicomLabelInfo info;
    XMLGetDICOMLabelInfo(CString(key), &info);
    return info;
}

int32_t ImagePageFixture::StoredKeyImage(const wchar_t* key, int32_t whenNone)
{
    // Set beforehand, so that whenNone is the answer if the read leaves the value untouched.
    int32_t value = whenNone;
    XMLGetDICOMDisplayKINImage(CString(key), &value);
    return value;
}

// The picture must be of the page's client area, taken while the list stands as it does now,
// because the row's place is asked for at the time of the call.
COLORREF ImagePageFixture::RowColour(const Image& pagePicture, HWND hList, int item)
{
    // LVM_GETITEMRECT takes the kind of rectangle wanted in the left member and overwrites it with
    // the result.
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageW(hList, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
    // Samples the row's background near its right end, at half height: a row from 40 to 60 with
    // its right edge at 200 is read at (180, 50), then mapped from list to page coordinates.
    POINT p = {r.right - 20, (r.top + r.bottom) / 2};
    ::MapWindowPoints(hList, page().m_hWnd, &p, 1);
    return pagePicture.pixel(p.x, p.y);
}

std::vector<std::wstring> ImagePageFixture::ListTexts(int id)
{
    return ListViewTexts(PageItem(id));
}

std::vector<UINT> ImagePageFixture::ListData(int id)
{
    HWND hList = PageItem(id);
    std::vector<UINT> data;
    int n = ListView_GetItemCount(hList);
    for (int i = 0; i < n; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        ListView_GetItem(hList, &item);
        // The number kept with the row, cut to 32 bits; rows come in display order.
        data.push_back(static_cast<UINT>(item.lParam));
    }
    return data;
}

std::vector<std::wstring> ImagePageFixture::ComboTexts(int id)
{
    HWND hCombo = PageItem(id);
    std::vector<std::wstring> texts;
    int n = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is given no buffer size, so an entry may have at most 127 characters.
        wchar_t buf[128] = {};
        ::SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        texts.push_back(buf);
    }
    return texts;
}

std::wstring ImagePageFixture::ComboSelText(int id)
{
    int n = ComboSel(id);
    // CB_ERR is negative and means that nothing is selected.
    if (n < 0)
        return L"";
    wchar_t buf[128] = {};
    ::SendMessageW(PageItem(id), CB_GETLBTEXT, n, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the page is told by hand, while the list is dropped down
// as it would be for a user. The notification goes out even if index was already selected.
void ImagePageFixture::Choose(int comboId, int index)
{
    HWND hCombo = PageItem(comboId);
    ::SetFocus(hCombo);
    ::SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    ::SendMessageW(hCombo, CB_SETCURSEL, index, 0);
    ::SendMessageW(page().m_hWnd, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    ::SendMessageW(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    PumpPending();
}

// LB_SETCURSEL is silent too, hence the notification sent by hand. Taking the focus here also
// makes an edit field that had it run its check on leaving.
void ImagePageFixture::ChooseType(int index)
{
    HWND hList = PageItem(IDC_LIST_LABEL_TYPE);
    ::SetFocus(hList);
    ::SendMessageW(hList, LB_SETCURSEL, index, 0);
    ::SendMessageW(page().m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_LIST_LABEL_TYPE, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    PumpPending();
}

void ImagePageFixture::Type(int editId, const wchar_t* text)
{
    TypeInto(PageItem(editId), text);
    PumpPending();
}

// Moving the focus to the list of available attributes makes the edit field check its value. If
// that brings up a message, the driver must have its answer ready before this call.
void ImagePageFixture::Leave()
{
    ::SetFocus(PageItem(IDC_LIST_OVERLAY_AVAILABLE));
    PumpPending();
}

// Ends on the entry it began with but notifies the page twice: from entry 4 it goes to 0 and back
// to 4, from entry 0 to 1 and back.
void ImagePageFixture::EditWithoutChange()
{
    int n = ComboSel(IDC_COMBO_LABEL_PRECISION);
    Choose(IDC_COMBO_LABEL_PRECISION, n == 0 ? 1 : 0);
    Choose(IDC_COMBO_LABEL_PRECISION, n);
}

void ImagePageFixture::PressApply()
{
    // The button belongs to the dialog and not to the page, hence Item and not PageItem.
    Click(Item(IDC_APPLY));
    PumpPending();
}
