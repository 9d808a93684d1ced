// The elements of the store's file and the attributes of each, every name spelled here once: an
// attribute's kind (how its text reads and writes, and what the schema calls its type) and the
// record member it holds. Reading, writing and the text checks of CStoreDocument all go through
// these tables, in their order, which is the order of the attributes in the file.
#pragma once
#include "StoreDocument.h"
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CStoreFields
{
public:
    enum class Kind
    {
        Int32,     // decimal, 32-bit signed
        Int16,     // decimal, 16-bit signed
        Byte,      // decimal, 0..255
        Colour,    // a COLORREF as "0x" and eight hex digits
        Float,     // the shortest decimal that reads back bit for bit, finite only
        Text,      // any text XML can carry, the empty one included
        Key,       // a text that is not empty
        FaceName,  // a LOGFONTW face name: at most 31 characters, the rest of the array NUL
        Version,   // the file format's version: holds no member, always kVersion
    };

    // The member an attribute maps to; an optional one is an attribute a file may leave out.
    template <class R>
    using Member = std::variant<std::monostate, int32_t R::*, LONG R::*, int16_t R::*, uint8_t R::*, COLORREF R::*,
                                float R::*, CString R::*, WCHAR (R::*)[LF_FACESIZE], std::optional<int32_t> R::*>;

    template <class R>
    struct Field
    {
        const wchar_t* pszName;
        Kind kind;
        Member<R> member;

        bool IsRequired() const { return !std::holds_alternative<std::optional<int32_t> R::*>(member); }
    };

    // One element of the file and the fields of the record it holds.
    template <class R>
    struct Table
    {
        const wchar_t* pszElement;
        const Field<R>* pFirst;
        size_t nCount;

        template <size_t N>
        constexpr Table(const wchar_t* psz, const Field<R> (&fields)[N]) : pszElement(psz), pFirst(fields), nCount(N)
        {
        }
        const Field<R>* begin() const { return pFirst; }
        const Field<R>* end() const { return pFirst + nCount; }
    };

    static const wchar_t kVersion[];

    static const Table<CStoreDocument> kStore;   // the document element
    static const Table<LocalInfo> kLocalInfo;
    static const wchar_t kAddedModalities[];     // holds kAddedModality entries only
    static const Table<CStoreDocument::AddedModality> kAddedModality;
    static const wchar_t kModalities[];          // holds kModality entries only
    static const Table<CStoreDocument::Modality> kModality;  // its attributes; its parts follow
    static const Table<ModalityPatientInfo> kPatientInfo;
    static const Table<DicomLabelInfo> kLabelInfo;
    static const Table<LOGFONTW> kLabelFont;     // inside kLabelInfo
    static const Table<EcgSettingInfo> kEcgSetting;
    static const Table<EcgItemColor> kItemColor;     // inside kEcgSetting
    static const Table<EcgFilterParam> kFilterParam;  // inside kEcgSetting

    // Every element of the file by its path from the document element ("DuzorivuStore/Modalities/
    // Modality"), with its attributes in file order: what a schema of the file must describe.
    struct Attribute
    {
        std::wstring strName;
        Kind kind;
        bool bRequired;
    };
    struct Element
    {
        std::wstring strPath;
        std::vector<Attribute> attributes;
    };
    static std::vector<Element> Elements();
};
