// Files the viewer cannot show: each says why in Chinese, in the window, naming the file and the
// reason, with no library's English, and the image that was open stays.
#include "CViewerFixture.h"
#include <cwctype>

namespace {
struct MessageCase
{
    const wchar_t* file;     // in the decode data folder
    const wchar_t* message;  // what the message must say
};

const MessageCase kMessageCases[] = {
    {L"message-no-image.dcm", L"文件中没有影像（没有像素数据）"},
    {L"message-report.dcm", L"文件中没有影像（没有像素数据）"},
    {L"message-encrypted.dcm", L"文件已加密"},
    {L"message-unknown-syntax.dcm", L"未知的传输语法（1.2.826.0.1.3680043.9.9999.1）"},
    {L"message-mpeg2.dcm", L"不支持的传输语法：MPEG-2 视频（1.2.840.10008.1.2.4.100）"},
    {L"message-short-pixels.dcm", L"文件不完整：像素数据 30768 字节，影像需要 32768 字节"},
    {L"message-bits-stored-over-allocated.dcm", L"影像属性的值无效"},
    {L"message-high-bit-over-allocated.dcm", L"影像属性的值无效"},
    {L"message-damaged-j2k.dcm", L"像素数据已损坏：JPEG 2000 压缩数据无法解码"},
    {L"message-cut-j2k.dcm", L"像素数据已损坏：JPEG 2000 压缩数据无法解码"},
    {L"message-damaged-jpeg-ls.dcm", L"像素数据已损坏：JPEG-LS 压缩数据无法解码"},
    {L"message-cut-jpeg-ls.dcm", L"像素数据已损坏：JPEG-LS 压缩数据无法解码"},
    {L"message-damaged-jpeg.dcm", L"像素数据已损坏：JPEG 压缩数据无法解码"},
    {L"message-damaged-rle.dcm", L"像素数据已损坏：RLE 压缩数据无法解码"},
    {L"message-huge-length.dcm", L"文件已损坏：数据元素声明的长度远大于文件"},
};

// A run of four or more lower-case Latin letters: a library's English, never ours.
bool HasEnglishWords(const CString& text)
{
    int run = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        run = (text[i] >= L'a' && text[i] <= L'z') ? run + 1 : 0;
        if (run >= 4)
            return true;
    }
    return false;
}
}

TEST_F(CViewerFixture, EveryFileThatCannotBeShownSaysWhyAndKeepsThePreviousImage)
{
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(testing::Message() << CString(c.file).GetString());
        const CDicomImage* pBefore = m_pViewer->Image();
        EXPECT_FALSE(m_pViewer->OpenFile(DataFile(L"decode\\") + c.file));
        Repaint();
        CString message = m_pViewer->Message();
        EXPECT_NE(-1, message.Find(c.message)) << message.GetString();
        EXPECT_NE(-1, message.Find(c.file)) << "the message names the file";
        CString reason = message;
        reason.Replace(c.file, L"");
        EXPECT_FALSE(HasEnglishWords(reason)) << message.GetString();
        std::vector<CString> shown = Drawn(L"message");
        ASSERT_EQ(1u, shown.size());
        EXPECT_STREQ(message.GetString(), shown[0].GetString());
        EXPECT_EQ(pBefore, m_pViewer->Image());
    }
}
