// Element bytes in each Specific Character Set against the text they hold: single-byte sets,
// UTF-8, GBK and GB18030 (two- and four-byte codes), and ISO 2022 code extensions with their
// escape sequences, including the examples the standard gives for Chinese, Japanese and Korean.
#include <gtest/gtest.h>
#include "CCharsetDecoder.h"
#include <string>

namespace {
struct CharsetCase
{
    const char* charset;
    std::string bytes;
    bool bPersonName;
    const wchar_t* text;
};
const CharsetCase kCases[] = {
    {"", "CompressedSamples^CT1", true, L"CompressedSamples^CT1"},
    {"ISO_IR 6", "ABC", false, L"ABC"},
    {"ISO_IR 100", "M\xfcller^Jos\xe9", true, L"Müller^José"},
    {"ISO_IR 101", "\xa3\xf3" "d\xbc", false, L"Łódź"},                 // Latin-2
    {"ISO_IR 144", "\xbb\xee\xe1\xd8\xef", false, L"Люсия"},         // Cyrillic
    {"ISO_IR 192", "Wang^Wei=\xe7\x8e\x8b^\xe4\xbc\x9f=", true, L"Wang^Wei=王^伟="},
    {"GBK", "\xc0\xee^\xcb\xc4", true, L"李^四"},
    {"GBK", "\x81\x5c CT", false, L"乗 CT"},                          // 0x5C as a second byte is no delimiter
    {"GB18030", "Wang^XiaoMing=\xcd\xf5^\xd0\xa1\xc3\xf7=", true, L"Wang^XiaoMing=王^小明="},
    {"GB18030", "\x81\x39\xee\x39\xb5\xda", false, L"\x3400第"},       // a four-byte code of the BMP
    {"GB18030", "\x81\x30\x81\x30", false, L"\x0080"},                // the first four-byte code
    {"GB18030", "\x95\x32\x82\x36", false, L"\xD840\xDC00"},          // U+20000, beyond the BMP
    {"GB18030", "\x84\x31\xa4\x39", false, L"\xFFFF"},                // the last code of the BMP
    // ISO 2022 IR 58: GB2312 in G1 after ESC $ ) A; a caret ends it in a name.
    {"\\ISO 2022 IR 58", "Zhang^XiaoDong=\x1b$)A\xd5\xc5^\x1b$)A\xd0\xa1\xb6\xab=", true,
     L"Zhang^XiaoDong=张^小东="},
    {"ISO 2022 IR 6\\ISO 2022 IR 58", "\x1b$)A\xb5\xda\xd2\xbb\xd2\xbd\xd4\xba", false, L"第一医院"},
    {"\\ISO 2022 IR 58", "\x1b$A\x55\x45", false, L"张"},              // GB2312 in G0: 7-bit bytes
    // ISO 2022 IR 87: JIS X 0208 in G0, back to ASCII by ESC ( B.
    {"\\ISO 2022 IR 87",
     "Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B^\x1b$B$?$m$&\x1b(B", true,
     L"Yamada^Tarou=山田^太郎=やまだ^たろう"},
    // JIS X 0201 katakana in G1 from the first term, with JIS X 0208 after it.
    {"ISO 2022 IR 13\\ISO 2022 IR 87", "\xd4\xcf\xc0\xde^\xc0\xdb\xb3=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B", true,
     L"ﾔﾏﾀﾞ^ﾀﾛｳ=山田^太郎"},
    // ISO 2022 IR 149: KS X 1001 in G1.
    {"\\ISO 2022 IR 149",
     "Hong^Gildong=\x1b$)C\xfb\xf3^\x1b$)C\xd1\xce\xd4\xd7=\x1b$)C\xc8\xab^\x1b$)C\xb1\xe6\xb5\xbf", true,
     L"Hong^Gildong=洪^吉洞=홍^길동"},
    // ISO 2022 IR 100 with Latin-1 in G1 from the start, and after an escape.
    {"ISO 2022 IR 100", "Fran\xe7ois", false, L"François"},
    {"ISO 2022 IR 6\\ISO 2022 IR 100", "\x1b-AFran\xe7ois", false, L"François"},
    // A delimiter ends an extension: the second value starts again without GB2312.
    {"\\ISO 2022 IR 58", "\x1b$)A\xd5\xc5\\\xd5\xc5", false, L"张\\ÕÅ"},
    // In JIS X 0208 0x5C is half of a character, not a delimiter.
    {"\\ISO 2022 IR 87", "\x1b$B;3\x5c\x45\x1b(B", false, L"山\x69B2"},
    // An escape the decoder does not know switches nothing; its bytes are not shown.
    {"\\ISO 2022 IR 58", "A\x1b$+ZB", false, L"AB"},
    // An unknown term: Latin-1, no byte lost.
    {"ISO_IR 999", "\xe9t\xe9", false, L"été"},
};
}

TEST(CharsetDecoder, EachCharacterSetDecodesItsBytes)
{
    for (const CharsetCase& c : kCases) {
        CCharsetDecoder decoder(c.charset);
        EXPECT_STREQ(c.text, decoder.Decode(c.bytes, c.bPersonName).GetString()) << "charset \"" << c.charset << "\"";
    }
}
