// The text of an element value in the file's Specific Character Set (0008,0005): single-byte and
// UTF-8 sets through their Windows code page, GB18030 (through its own decoding where the system
// has no code page 54936) and ISO 2022 code extensions, whose escape sequences switch between
// ASCII, the Latin sets, JIS X 0201/0208/0212, KS X 1001 and GB2312 within one value.
#pragma once
#include "Afx.h"
#include <string>

class CCharsetDecoder
{
public:
    // From the stored value of Specific Character Set, its terms separated by "\"; empty is the
    // default repertoire (ASCII). An unknown term decodes as Latin-1, so that no byte is lost.
    explicit CCharsetDecoder(const std::string& strCharset = std::string());
    // One element value, all its values with "\" between them. In a person name "^" and "="
    // also end a code extension, as they end a name's component and group.
    CString Decode(const std::string& bytes, bool bPersonName = false) const;

    // The code sets an escape sequence designates, and the one a term names.
    enum Set { Ascii, Latin, Katakana, Jis0208, Jis0212, Ksc5601, Gb2312, Utf8, Gbk, Gb18030 };

private:
    struct Designation
    {
        Set nSet;
        UINT nCodePage;  // of a single-byte Latin set
    };
    static bool TermDesignation(const std::string& term, Designation* pDesignation, bool* pIso2022);
    CString DecodeIso2022(const std::string& bytes, bool bPersonName) const;
    static CString DecodeGb18030(const std::string& bytes);

    bool m_bIso2022 = false;
    Designation m_single = {Latin, 28591};  // the whole value's set when there are no code extensions
    Designation m_g1 = {Ascii, 0};          // the set of bytes above 0x7F at the start of a value
};
