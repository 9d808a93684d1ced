/*
 * Builds the constant tables that tie attribute names to record members, and flattens them into a
 * list of element paths. The makers turn a name and a member pointer into a row, the arrays gather
 * the rows of one record, and each table joins an array to its element name. Elements() passes the
 * tables through Describe, which drops the record type so that they all fit in one list. A table
 * keeps only the address and length of its array, so the arrays must live as long as the tables
 * do.
 */
#include "StoreFields.h"

namespace {
using Kind = CStoreFields::Kind;
template <class R>
using Field = CStoreFields::Field<R>;

// One maker per kind, so that a row's kind always agrees with its member's type.
template <class R>
constexpr Field<R> Int32(const wchar_t* psz, int32_t R::*m) { return {psz, Kind::Int32, m}; }
// LONG is a type of its own on Windows, though as wide as int32_t, so the LOGFONTW members need
// this overload; the kind and the text form stay the same.
template <class R>
constexpr Field<R> Int32(const wchar_t* psz, LONG R::*m) { return {psz, Kind::Int32, m}; }
// The kind is the same as for a required number: the optional member type alone makes IsRequired()
// false.
template <class R>
constexpr Field<R> OptionalInt32(const wchar_t* psz, std::optional<int32_t> R::*m) { return {psz, Kind::Int32, m}; }
template <class R>
constexpr Field<R> Int16(const wchar_t* psz, int16_t R::*m) { return {psz, Kind::Int16, m}; }
template <class R>
constexpr Field<R> Byte(const wchar_t* psz, uint8_t R::*m) { return {psz, Kind::Byte, m}; }
template <class R>
constexpr Field<R> Colour(const wchar_t* psz, COLORREF R::*m) { return {psz, Kind::Colour, m}; }
template <class R>
constexpr Field<R> Float(const wchar_t* psz, float R::*m) { return {psz, Kind::Float, m}; }
template <class R>
constexpr Field<R> Text(const wchar_t* psz, CString R::*m) { return {psz, Kind::Text, m}; }
// Takes the same member type as Text, so the compiler cannot tell a wrong choice between the two:
// the maker named in the row decides whether an empty string is allowed.
template <class R>
constexpr Field<R> Key(const wchar_t* psz, CString R::*m) { return {psz, Kind::Key, m}; }
// Points to the whole array, so its length is part of the type and a buffer of another size does
// not compile.
template <class R>
constexpr Field<R> FaceName(const wchar_t* psz, WCHAR (R::*m)[LF_FACESIZE]) { return {psz, Kind::FaceName, m}; }

// No member stands behind this row, and since monostate is not the optional alternative, the
// attribute counts as required.
const Field<CStoreDocument> kStoreFields[] = {
    {L"version", Kind::Version, std::monostate{}},
};

const Field<LocalInfo> kLocalInfoFields[] = {
    Int32(L"LockTime", &LocalInfo::LockTime),
    Int32(L"PatRecordMax", &LocalInfo::PatRecordMax),
    Int32(L"StudyRefreshTime", &LocalInfo::StudyRefreshTime),
    Int32(L"FourthValue", &LocalInfo::FourthValue),
};

// Text, not Key: an empty key is allowed in this list, unlike in the table of modalities below.
const Field<CStoreDocument::AddedModality> kAddedModalityFields[] = {
    Text(L"key", &CStoreDocument::AddedModality::strKey),
};

// The only table with attributes that may be left out. Of the two, headerFlag counts towards
// HasRecord() and displayKINImage does not.
const Field<CStoreDocument::Modality> kModalityFields[] = {
    Key(L"key", &CStoreDocument::Modality::strKey),
    OptionalInt32(L"headerFlag", &CStoreDocument::Modality::headerFlag),
    OptionalInt32(L"displayKINImage", &CStoreDocument::Modality::displayKINImage),
};

// A COLORREF holds red in its lowest byte, so RGB(16, 32, 48) stands in the file as 0x00302010,
// blue before red.
const Field<ModalityPatientInfo> kPatientInfoFields[] = {
    Text(L"topLeftText", &ModalityPatientInfo::topLeftText),
    Text(L"topRightText", &ModalityPatientInfo::topRightText),
    Text(L"bottomLeftText", &ModalityPatientInfo::bottomLeftText),
    Text(L"bottomRightText", &ModalityPatientInfo::bottomRightText),
    Int32(L"showZoom", &ModalityPatientInfo::showZoom),
    Int32(L"showImageSeriesNumber", &ModalityPatientInfo::showImageSeriesNumber),
    Int32(L"showImageSize", &ModalityPatientInfo::showImageSize),
    Int32(L"showWindowLevel", &ModalityPatientInfo::showWindowLevel),
    Int32(L"showOrientation", &ModalityPatientInfo::showOrientation),
    Colour(L"overlayColour", &ModalityPatientInfo::overlayColour),
    Int32(L"overlayFontHeight", &ModalityPatientInfo::overlayFontHeight),
};

const Field<DicomLabelInfo> kLabelInfoFields[] = {
    Int16(L"pointStyle", &DicomLabelInfo::pointStyle),
    Int32(L"pointSize", &DicomLabelInfo::pointSize),
    Int16(L"lineStyle", &DicomLabelInfo::lineStyle),
    Int32(L"lineSize", &DicomLabelInfo::lineSize),
    Int16(L"arrowStyle", &DicomLabelInfo::arrowStyle),
    Int32(L"arrowSize", &DicomLabelInfo::arrowSize),
    Int32(L"unit", &DicomLabelInfo::unit),
    Int32(L"precision", &DicomLabelInfo::precision),
    Colour(L"labelColour", &DicomLabelInfo::labelColour),
};

// Covers every member of LOGFONTW, in the order of the structure, so no part of a font is dropped.
// The sign of height matters to GDI: negative asks for a character height, positive for a cell
// height.
const Field<LOGFONTW> kLabelFontFields[] = {
    Int32(L"height", &LOGFONTW::lfHeight),
    Int32(L"width", &LOGFONTW::lfWidth),
    Int32(L"escapement", &LOGFONTW::lfEscapement),
    Int32(L"orientation", &LOGFONTW::lfOrientation),
    Int32(L"weight", &LOGFONTW::lfWeight),
    Byte(L"italic", &LOGFONTW::lfItalic),
    Byte(L"underline", &LOGFONTW::lfUnderline),
    Byte(L"strikeOut", &LOGFONTW::lfStrikeOut),
    Byte(L"charSet", &LOGFONTW::lfCharSet),
    Byte(L"outPrecision", &LOGFONTW::lfOutPrecision),
    Byte(L"clipPrecision", &LOGFONTW::lfClipPrecision),
    Byte(L"quality", &LOGFONTW::lfQuality),
    Byte(L"pitchAndFamily", &LOGFONTW::lfPitchAndFamily),
    FaceName(L"faceName", &LOGFONTW::lfFaceName),
};

// Holds the single values only; the colours and filter parameters are child elements with tables
// of their own.
const Field<EcgSettingInfo> kEcgSettingFields[] = {
    Int16(L"format", &EcgSettingInfo::format),
    Int16(L"gridType", &EcgSettingInfo::gridType),
    Int16(L"filterType", &EcgSettingInfo::filterType),
    Int16(L"magnifierWidth", &EcgSettingInfo::magnifierWidth),
    Int16(L"magnifierHeight", &EcgSettingInfo::magnifierHeight),
    Float(L"magnifierRatio", &EcgSettingInfo::magnifierRatio),
};

// The colour is split into three decimal bytes here, not written as one Colour value.
const Field<EcgItemColor> kItemColorFields[] = {
    Int16(L"item", &EcgItemColor::item),
    Byte(L"red", &EcgItemColor::red),
    Byte(L"green", &EcgItemColor::green),
    Byte(L"blue", &EcgItemColor::blue),
};

const Field<EcgFilterParam> kFilterParamFields[] = {
    Int16(L"filterType", &EcgFilterParam::filterType),
    Float(L"smoothOrQrs", &EcgFilterParam::smoothOrQrs),
    Float(L"baseline", &EcgFilterParam::baseline),
    Int16(L"colorLevel", &EcgFilterParam::colorLevel),
    Float(L"gamma", &EcgFilterParam::gamma),
};

template <class R>
CStoreFields::Element Describe(const std::wstring& strParent, const CStoreFields::Table<R>& table)
{
    // The document element has no parent and gets no leading slash: "" gives "DuzorivuStore", and
    // that as parent gives "DuzorivuStore/LocalInfo".
    CStoreFields::Element e{strParent.empty() ? std::wstring(table.pszElement) : strParent + L"/" + table.pszElement, {}};
    for (const Field<R>& f : table)
        e.attributes.push_back({f.pszName, f.kind, f.IsRequired()});
    return e;
}
}  // namespace

const wchar_t CStoreFields::kVersion[] = L"1";

const CStoreFields::Table<CStoreDocument> CStoreFields::kStore{L"DuzorivuStore", kStoreFields};
const CStoreFields::Table<LocalInfo> CStoreFields::kLocalInfo{L"LocalInfo", kLocalInfoFields};
// A bare name in place of a table, because the list element has no attributes.
const wchar_t CStoreFields::kAddedModalities[] = L"AddedModalities";
const CStoreFields::Table<CStoreDocument::AddedModality> CStoreFields::kAddedModality{L"Modality", kAddedModalityFields};
const wchar_t CStoreFields::kModalities[] = L"Modalities";
// Shares its element name with kAddedModality, so only the parent in the path tells the two apart.
const CStoreFields::Table<CStoreDocument::Modality> CStoreFields::kModality{L"Modality", kModalityFields};
const CStoreFields::Table<ModalityPatientInfo> CStoreFields::kPatientInfo{L"PatientInfo", kPatientInfoFields};
const CStoreFields::Table<DicomLabelInfo> CStoreFields::kLabelInfo{L"LabelInfo", kLabelInfoFields};
const CStoreFields::Table<LOGFONTW> CStoreFields::kLabelFont{L"LabelFont", kLabelFontFields};
const CStoreFields::Table<EcgSettingInfo> CStoreFields::kEcgSetting{L"EcgSetting", kEcgSettingFields};
const CStoreFields::Table<EcgItemColor> CStoreFields::kItemColor{L"ItemColor", kItemColorFields};
const CStoreFields::Table<EcgFilterParam> CStoreFields::kFilterParam{L"FilterParam", kFilterParamFields};

// Parents come before their children. A new table does not show up here by itself: it needs its
// own line, with the path of the element that holds it.
std::vector<CStoreFields::Element> CStoreFields::Elements()
{
    const std::wstring root = kStore.pszElement;
    const std::wstring added = root + L"/" + kAddedModalities;
    const std::wstring modalities = root + L"/" + kModalities;
    const std::wstring modality = modalities + L"/" + kModality.pszElement;
    const std::wstring label = modality + L"/" + kLabelInfo.pszElement;
    const std::wstring ecg = root + L"/" + kEcgSetting.pszElement;
    std::vector<Element> elements;
    elements.push_back(Describe(L"", kStore));
    elements.push_back(Describe(root, kLocalInfo));
    elements.push_back({added, {}});
    elements.push_back(Describe(added, kAddedModality));
    elements.push_back({modalities, {}});
    elements.push_back(Describe(modalities, kModality));
    elements.push_back(Describe(modality, kPatientInfo));
    elements.push_back(Describe(modality, kLabelInfo));
    // The deepest path: DuzorivuStore/Modalities/Modality/LabelInfo/LabelFont.
    elements.push_back(Describe(label, kLabelFont));
    elements.push_back(Describe(root, kEcgSetting));
    elements.push_back(Describe(ecg, kItemColor));
    elements.push_back(Describe(ecg, kFilterParam));
    return elements;
}
