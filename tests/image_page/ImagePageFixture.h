// The image page inside the real settings dialog, opened by the dialog's fixture (its store,
// host window and message-box driver), with what the page tests need on top: the page's items,
// the stored records of a modality, and the choices a user makes in its lists and combos.
#pragma once
#include "CDlgDicomImageSetting.h"
#include "Screenshot.h"
#include "SettingDialogFixture.h"
#include <initializer_list>
#include <string>
#include <vector>

class ImagePageFixture : public SettingDialogFixture
{
protected:
    CDlgDicomImageSetting& page() { return ImagePage(); }
    HWND PageItem(int id) { return ImageItem(id); }
    std::wstring PageText(int id) { return TextOf(ImageItem(id)); }

    // The sample records of a modality: every field differs from the constructor's values and
    // lies in its range, so that what the page shows is what is stored. The key-image flag 0
    // checks "always download all images".
    static ModalityPatientInfo SamplePatient();
    static DicomLabelInfo SampleLabel();
    static const int32_t kSampleKeyImage = 0;
    // The three stored for the key (a modality of the stored list).
    static void StoreSample(const wchar_t* key);
    // The page shows every field of the samples that it shows without being touched: the corner
    // lists and the available list, the check boxes, the overlay height, face and colour, the
    // line type's size and style (the page opens on it), the unit, the precision, the annotation
    // font and colour.
    void ExpectSampleShown();
    // The point's and the arrow's sizes and styles, each type chosen in turn, then the line again.
    // Choosing a type rewrites the size field, which the page takes for an edit.
    void ExpectSampleTypesShown();

    // The store as another program left it.
    static void StoreModalities(std::initializer_list<const wchar_t*> keys);
    static void StorePatient(const wchar_t* key, const ModalityPatientInfo& info);
    static void StoreLabel(const wchar_t* key, const DicomLabelInfo& info);
    static void StoreKeyImage(const wchar_t* key, int32_t value);
    // What the store holds now (the constructor values where it holds nothing).
    static ModalityPatientInfo StoredPatient(const wchar_t* key);
    static DicomLabelInfo StoredLabel(const wchar_t* key);
    static int32_t StoredKeyImage(const wchar_t* key, int32_t whenNone = -99);

    // The colour of a list view row's cell, right of its text, in a picture of the page's client area.
    COLORREF RowColour(const Image& pagePicture, HWND hList, int item);

    // The rows of a list view, texts and item data.
    std::vector<std::wstring> ListTexts(int id);
    std::vector<UINT> ListData(int id);
    std::vector<std::wstring> ComboTexts(int id);
    int ComboSel(int id) { return static_cast<int>(::SendMessageW(PageItem(id), CB_GETCURSEL, 0, 0)); }
    std::wstring ComboSelText(int id);

    // A choice in a drop-down list as the user makes it: the list opens, the item is picked and the
    // combo tells the page (CBN_SELCHANGE), then the list closes.
    void Choose(int comboId, int index);
    // A choice of an item of the annotation type list box 3024 (LBN_SELCHANGE follows).
    void ChooseType(int index);
    // Typing into an edit (its text changes, EN_CHANGE follows) and leaving it for list 3004.
    void Type(int editId, const wchar_t* text);
    void Leave();
    // An edit that leaves every value as it was: the precision is chosen away and back again.
    void EditWithoutChange();
    // Apply pressed with the mouse.
    void PressApply();
};
