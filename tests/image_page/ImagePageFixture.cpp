#include "ImagePageFixture.h"
#include "ControlTexts.h"
#include "UserInput.h"
#include <commctrl.h>

std::wstring ImagePageFixture::PageText(int id)
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(PageItem(id), buf, 256);
    return buf;
}

void ImagePageFixture::StoreModalities(std::initializer_list<const wchar_t*> keys)
{
    AddedModalityList list;
    for (const wchar_t* key : keys)
        list.Add(key);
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
    int32_t value = whenNone;
    XMLGetDICOMDisplayKINImage(CString(key), &value);
    return value;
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
        wchar_t buf[128] = {};
        ::SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        texts.push_back(buf);
    }
    return texts;
}

std::wstring ImagePageFixture::ComboSelText(int id)
{
    int n = ComboSel(id);
    if (n < 0)
        return L"";
    wchar_t buf[128] = {};
    ::SendMessageW(PageItem(id), CB_GETLBTEXT, n, reinterpret_cast<LPARAM>(buf));
    return buf;
}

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

void ImagePageFixture::Leave()
{
    ::SetFocus(PageItem(IDC_LIST_OVERLAY_AVAILABLE));
    PumpPending();
}

void ImagePageFixture::EditWithoutChange()
{
    int n = ComboSel(IDC_COMBO_LABEL_PRECISION);
    Choose(IDC_COMBO_LABEL_PRECISION, n == 0 ? 1 : 0);
    Choose(IDC_COMBO_LABEL_PRECISION, n);
}

void ImagePageFixture::PressApply()
{
    Click(Item(IDC_APPLY));
    PumpPending();
}
