// The kit's message box as the module uses it: a real modal dialog over its parent, answered here by
// the bench's modal driver pressing its buttons by id.
#include "CDarkPalette.h"
#include "CDlgMsgBox.h"
#include "KitResource.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "KitPixels.h"
#include "Screenshot.h"
#include <gtest/gtest.h>
#include <string>

namespace {

const wchar_t kCaption[] = L"Zovoririr信息提示";

// A parent window with its C++ object, as a module dialog would be.
struct Parent
{
    MessageRecorder window;
    CWnd wnd;
    Parent() { wnd.Attach(window.hwnd()); }
    ~Parent() { wnd.Detach(); }
};

// What a box showed while it was open.
struct Measured
{
    CRect client;  // the box's client rectangle
    CRect text;    // its text, in client coordinates
    int nLineHeight = 0;
    bool bTextFits = false;  // the text's own measure fits its static
    Image shot;
};

Measured Measure(HWND hBox)
{
    Measured m;
    ::GetClientRect(hBox, &m.client);
    HWND hText = ::GetDlgItem(hBox, IDC_DODOVE_MSGBOX_TEXT);
    ::GetWindowRect(hText, &m.text);
    ::MapWindowPoints(nullptr, hBox, reinterpret_cast<POINT*>(&m.text), 2);
    wchar_t sz[512] = {};
    ::GetWindowTextW(hText, sz, 511);
    HDC hdc = ::GetDC(hText);
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageW(hText, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(hdc, &tm);
    m.nLineHeight = tm.tmHeight;
    RECT rcCalc = {0, 0, m.text.Width(), 0};
    ::DrawTextW(hdc, sz, -1, &rcCalc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hText, hdc);
    m.bTextFits = rcCalc.right <= m.text.Width() && rcCalc.bottom <= m.text.Height();
    m.shot = Image::captureClient(hBox);
    return m;
}

struct StyleCase
{
    UINT nStyle;
    const char* name;
    std::vector<int> buttons;  // shown, in order
    bool bIcon;
    int nPress;
};

const StyleCase kStyles[] = {
    {0x40, "information-ok", {IDOK}, true, IDOK},
    {4, "yes-no", {IDYES, IDNO}, false, IDYES},
    {4, "yes-no", {IDYES, IDNO}, false, IDNO},
    {0x24, "question-yes-no", {IDYES, IDNO}, true, IDYES},
    {0x24, "question-yes-no", {IDYES, IDNO}, true, IDNO},
};

TEST(MsgBoxTest, EachStyleShowsItsButtonsAndReturnsThePressedOne)
{
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(std::string(c.name) + " pressing " + std::to_string(c.nPress));
        Parent parent;
        ModalDriver driver;
        Measured m;
        driver.act([&](HWND h) {
            m = Measure(h);
            PostMessageW(GetDlgItem(h, c.nPress), BM_CLICK, 0, 0);
        });
        CDlgMsgBox box(&parent.wnd);
        box.SetMsgPara(L"保存设置失败！", c.nStyle, kCaption);
        INT_PTR nResult = box.DoModal();
        EXPECT_EQ(c.nPress, nResult);
        ASSERT_EQ(1u, driver.seen().size());
        const SeenDialog& seen = driver.seen()[0];
        EXPECT_EQ(kCaption, seen.caption);
        EXPECT_EQ(L"保存设置失败！", seen.text());
        EXPECT_EQ(c.buttons, seen.buttonIds);
        EXPECT_EQ(c.bIcon, seen.hasIcon);
        EXPECT_EQ(parent.window.hwnd(), seen.owner);
        EXPECT_EQ(0, driver.unplanned());
        EXPECT_TRUE(IsWindowEnabled(parent.window.hwnd()));

        // The dark look: panel background, 0x5A5A5A buttons with white captions, white text.
        ASSERT_FALSE(m.shot.empty());
        m.shot.writePng(ScreenshotDir() + L"\\kit-msgbox-" + std::wstring(c.name, c.name + strlen(c.name)) + L".png");
        EXPECT_EQ(0x3C3C3Cu, m.shot.pixel(2, 2));
        EXPECT_GT(CountWhite(m.shot, m.text), 40);
        EXPECT_GT(m.shot.count(CDarkPalette::Button, CRect(0, 0, m.shot.width(), m.shot.height())),
                  1000 * static_cast<int>(c.buttons.size()));
        EXPECT_TRUE(m.bTextFits);
    }
}

TEST(MsgBoxTest, EscapeAndCloseAnswerOkOnAnOkBoxAndNotYesOnAYesNoBox)
{
    for (UINT nStyle : {0x40u, 4u, 0x24u}) {
        Parent parent;
        ModalDriver driver;
        driver.act([](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); });
        CDlgMsgBox box(&parent.wnd);
        box.SetMsgPara(L"当前使用设备设置已变化，需要保存吗？", nStyle, kCaption);
        INT_PTR nResult = box.DoModal();
        if (nStyle == 0x40)
            EXPECT_EQ(IDOK, nResult);
        else
            EXPECT_EQ(IDCANCEL, nResult) << "style " << nStyle;  // anything but IDYES is "no"
    }
}

TEST(MsgBoxTest, SizesItselfToOneAndTwoLinesOfChineseText)
{
    Parent parent;
    // Yes/No without an icon: the text alone decides the height.
    auto show = [&](const wchar_t* pszText) {
        ModalDriver driver;
        Measured m;
        driver.act([&](HWND h) {
            m = Measure(h);
            PostMessageW(GetDlgItem(h, IDNO), BM_CLICK, 0, 0);
        });
        CDlgMsgBox box(&parent.wnd);
        box.SetMsgPara(pszText, 4, kCaption);
        EXPECT_EQ(IDNO, box.DoModal());
        return m;
    };
    Measured shortText = show(L"请输入1-60之间的数值！");
    Measured longText = show(L"请输入100-10000之间的数值，超出范围的数值将被替换为默认值！");
    Measured twoLines = show(L"当前使用设备设置已变化，\n需要保存吗？");
    twoLines.shot.writePng(ScreenshotDir() + L"\\kit-msgbox-two-lines.png");
    longText.shot.writePng(ScreenshotDir() + L"\\kit-msgbox-long-line.png");

    for (const Measured* m : {&shortText, &longText, &twoLines}) {
        EXPECT_TRUE(m->bTextFits) << "the whole text is shown";
        EXPECT_TRUE(m->client.PtInRect(m->text.TopLeft()) && m->text.right <= m->client.right &&
                    m->text.bottom <= m->client.bottom);
    }
    EXPECT_EQ(shortText.nLineHeight, shortText.text.Height());
    EXPECT_EQ(2 * twoLines.nLineHeight, twoLines.text.Height());
    EXPECT_EQ(twoLines.client.Height() - shortText.client.Height(), twoLines.nLineHeight) << "one line taller";
    EXPECT_GT(longText.text.Width(), shortText.text.Width());
    EXPECT_GE(longText.client.Width(), shortText.client.Width());
    EXPECT_EQ(shortText.client.Height(), longText.client.Height()) << "one line either way";
}

// The kit knows no program's caption: a box given none shows the default the program set, or
// nothing before it set one; a caption given to the box wins over the default.
struct CaptionCase
{
    const wchar_t* pszDefault;  // set with SetDefaultCaption first (null: never set)
    const wchar_t* pszGiven;    // given to SetMsgPara
    const wchar_t* pszShown;
};

const CaptionCase kCaptions[] = {
    {nullptr, nullptr, L""},
    {nullptr, L"", L""},
    {L"某程序提示", nullptr, L"某程序提示"},
    {L"某程序提示", L"", L"某程序提示"},
    {L"某程序提示", kCaption, kCaption},
    {L"", kCaption, kCaption},
};

TEST(MsgBoxTest, ABoxGivenNoCaptionShowsTheDefaultTheProgramSet)
{
    const CString strBefore = CDlgMsgBox::GetDefaultCaption();
    EXPECT_TRUE(strBefore.IsEmpty()) << "nothing in this program sets a default";
    for (const CaptionCase& c : kCaptions) {
        SCOPED_TRACE(std::string("default ") + (c.pszDefault ? "set" : "unset") + ", caption " +
                     (c.pszGiven ? (*c.pszGiven ? "given" : "empty") : "null"));
        CDlgMsgBox::SetDefaultCaption(c.pszDefault);
        Parent parent;
        ModalDriver driver;
        driver.press(IDOK);
        CDlgMsgBox box(&parent.wnd);
        box.SetMsgPara(L"保存设置失败！", 0x40, c.pszGiven);
        EXPECT_EQ(IDOK, box.DoModal());
        ASSERT_EQ(1u, driver.seen().size());
        EXPECT_EQ(std::wstring(c.pszShown), driver.seen()[0].caption);
        EXPECT_EQ(c.pszShown, std::wstring(box.GetCaption()));
    }
    CDlgMsgBox::SetDefaultCaption(strBefore);
}

}  // namespace
