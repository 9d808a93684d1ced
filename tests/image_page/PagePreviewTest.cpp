// The annotation preview, read pixel by pixel from the real static 3031 after the page painted it,
// and the size checks of edit 3029 with their messages, typed key by key.
#include "ImagePageFixture.h"
#include "Screenshot.h"
#include <cmath>
#include <sstream>

namespace {
using PagePreview = ImagePageFixture;

const COLORREF kLabel = RGB(0xC0, 0x40, 0x20);
const COLORREF kField = RGB(0x86, 0x86, 0x86);

struct Preview
{
    Image img;
    int W = 0, H = 0, y = 0;  // the static's window size and the axis, as the page draws them
    bool on(int x, int yy) const { return img.pixel(x, yy) == kLabel; }
    bool anyOn(int x0, int y0, int x1, int y1) const
    {
        for (int yy = y0; yy <= y1; ++yy)
            for (int x = x0; x <= x1; ++x)
                if (on(x, yy))
                    return true;
        return false;
    }
    // Pixels in neither the annotation colour nor the preview's ground.
    int foreign() const
    {
        int n = 0;
        for (int yy = 0; yy < img.height(); ++yy)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, yy) != kLabel && img.pixel(x, yy) != kField)
                    ++n;
        return n;
    }
    std::string row(int yy, int x0, int n) const
    {
        std::string s;
        for (int x = x0; x < x0 + n; ++x)
            s += on(x, yy) ? '#' : '.';
        return s;
    }
};

class PreviewPage : public ImagePageFixture
{
protected:
    void SetUp() override
    {
        ImagePageFixture::SetUp();
        DicomLabelInfo label;
        label.labelColour = kLabel;
        StoreLabel(L"General", label);
        Open();
    }
    Preview Capture()
    {
        HWND hPreview = PageItem(IDC_STATIC_LABEL_PREVIEW);
        ::UpdateWindow(page().m_hWnd);
        PumpPending();
        Preview p;
        p.img = Image::captureClient(hPreview);
        RECT rc;
        ::GetWindowRect(hPreview, &rc);
        p.W = rc.right - rc.left;
        p.H = rc.bottom - rc.top;
        p.y = p.H / 2 - 2;
        return p;
    }
    // The line settings the point markers and the arrow shaft use.
    void SetLine(int style, const wchar_t* width)
    {
        ChooseType(1);
        Choose(IDC_COMBO_LABEL_STYLE, style);
        Type(IDC_EDIT_LABEL_SIZE, width);
    }
};

// The dash pattern of each line style in line widths (dash, gap, ...), and whether its dashes are
// round dots. Written out here as the look the user chooses.
struct DashCase
{
    int style;
    const wchar_t* name;
    std::vector<int> pattern;  // empty: solid
    bool round;
};
const DashCase kDashes[] = {
    {0, L"实线", {}, false},
    {1, L"圆点线", {0, 2}, true},
    {2, L"方点线", {1, 2}, false},
    {3, L"短虚线", {4, 2}, false},
    {4, L"短点划线", {4, 2, 1, 2}, false},
    {5, L"长虚线", {8, 2}, false},
    {6, L"长点划线", {8, 2, 1, 2}, false},
    {7, L"双点划线", {8, 2, 1, 2, 1, 2}, false},
};

// Whether pixel x of the axis is drawn, for a line starting at x = 4.
bool ExpectedOn(const DashCase& dc, int w, int x)
{
    if (dc.pattern.empty())
        return true;
    int period = 0;
    for (int n : dc.pattern)
        period += n * w;
    if (dc.round) {
        // Dots centred every two widths, one width across (one pixel at width 1).
        int rel = ((x - 4) % period + period) % period;
        return w == 1 ? rel == 0 : (rel < w / 2 || rel >= period - w / 2);
    }
    int rel = (x - 4) % period, pos = 0;
    for (size_t i = 0; i < dc.pattern.size(); ++i) {
        pos += dc.pattern[i] * w;
        if (rel < pos)
            return i % 2 == 0;
    }
    return false;
}

TEST_F(PreviewPage, EachLineStyleAtWidthsOneAndFourDrawsItsDashPatternAlongTheAxis)
{
    for (int w : {1, 4}) {
        for (const DashCase& dc : kDashes) {
            SCOPED_TRACE(testing::Message() << "style " << dc.style << " width " << w);
            SetLine(dc.style, w == 1 ? L"1" : L"4");
            ASSERT_EQ(dc.name, ComboSelText(IDC_COMBO_LABEL_STYLE));
            Preview p = Capture();
            ASSERT_FALSE(p.img.empty());
            EXPECT_EQ(0, p.foreign()) << "every drawn pixel is in the annotation colour";
            // Two full periods and more along the axis, from the first dash.
            std::string want, got;
            for (int x = 4; x < 4 + 44; ++x) {
                want += ExpectedOn(dc, w, x) ? '#' : '.';
                got += p.on(x, p.y) ? '#' : '.';
            }
            EXPECT_EQ(want, got);
            EXPECT_TRUE(p.on(p.W - 9, p.y) || !dc.pattern.empty()) << "a solid line reaches its end";
            EXPECT_FALSE(p.on(p.W - 8, p.y)) << "the end point is not drawn";
            // Across the axis the line is w pixels thick: rows y - w/2 .. y + (w-1)/2.
            const int top = p.y - w / 2, bottom = p.y + (w - 1) / 2;
            EXPECT_FALSE(p.anyOn(0, top - 1, p.img.width() - 1, top - 1)) << "nothing above the line";
            EXPECT_FALSE(p.anyOn(0, bottom + 1, p.img.width() - 1, bottom + 1)) << "nothing below the line";
            if (w == 4 && dc.style == 1) {
                // A round dot: its corners are missing, its middle rows are full.
                EXPECT_EQ(".##......", p.row(top, 2, 9));
                EXPECT_EQ("####....#", p.row(top + 1, 2, 9)) << "the next dot begins two widths on";
                EXPECT_EQ(".##......", p.row(bottom, 2, 9));
            }
            if (w == 4 && dc.style == 2) {
                // A square dot: four full rows of four pixels.
                for (int yy = top; yy <= bottom; ++yy)
                    EXPECT_EQ("####........####", p.row(yy, 4, 16)) << "row " << yy;
            }
        }
    }
}

TEST_F(PreviewPage, APointCircleIsADashedRingFourPixelsWideWithLongDashesOfWidthFour)
{
    SetLine(5, L"4");  // "长虚线", width 4
    ChooseType(0);
    Choose(IDC_COMBO_LABEL_STYLE, 0);  // "圆形"
    Type(IDC_EDIT_LABEL_SIZE, L"20");
    Preview p = Capture();
    EXPECT_EQ(0, p.foreign());
    const int c = p.W / 2 - 5, s = 20;
    double rMin = 1e9, rMax = 0;
    int nOn = 0;
    for (int yy = 0; yy < p.img.height(); ++yy)
        for (int x = 0; x < p.img.width(); ++x)
            if (p.on(x, yy)) {
                ++nOn;
                double r = std::hypot(x + 0.5 - c, yy + 0.5 - p.y);
                rMin = std::min(rMin, r);
                rMax = std::max(rMax, r);
            }
    ASSERT_GT(nOn, 100);
    EXPECT_NEAR(s, (rMin + rMax) / 2, 1.0) << "the ring lies on the circle of radius s";
    EXPECT_NEAR(4, rMax - rMin, 1.5) << "the ring is as wide as the line: " << rMin << " to " << rMax;
    // Around the ring, dashes and gaps alternate: a dashed ring, not a full one.
    int transitions = 0;
    bool last = false;
    for (int a = 0; a <= 720; ++a) {
        double t = a * 3.14159265358979 / 360;
        bool now = p.on(static_cast<int>(c + s * std::cos(t)), static_cast<int>(p.y + s * std::sin(t)));
        if (a > 0 && now != last)
            ++transitions;
        last = now;
    }
    EXPECT_GE(transitions, 4) << "long dashes 32 pixels, gaps 8, around a ring of 125";
    EXPECT_LE(transitions, 10);
    p.img.writePng(ScreenshotDir() + L"\\image-preview-point.png");
}

// Probe points around the tip x = W - 8, for a head of size 20 (h = 10).
struct HeadCase
{
    int style;
    const wchar_t* name;
    std::vector<std::pair<int, int>> on, off;  // offsets from the tip
};
const HeadCase kHeads[] = {
    {0, L"普通", {}, {{-10, -2}}},                        // open strokes: nothing between them
    {1, L"实心", {{-10, -2}, {-17, -2}, {-19, -8}}, {}},  // the whole triangle
    {2, L"尖角", {{-10, -2}}, {{-17, -2}}},               // notched back to 0.7 s behind the tip
    {3, L"棱形", {{-10, -2}, {-17, -2}}, {{-19, -8}}},    // rhombus 2h long
    {4, L"球形", {{-10, -2}, {-10, -8}}, {{-19, -8}}},    // ellipse: no corners
};

TEST_F(PreviewPage, EachArrowHeadIsDrawnAtTheTipForEveryLineStyle)
{
    for (int w : {1, 4}) {
        for (int lineStyle = 0; lineStyle < 8; ++lineStyle) {
            SetLine(lineStyle, w == 1 ? L"1" : L"4");
            ChooseType(2);
            for (const HeadCase& hc : kHeads) {
                SCOPED_TRACE(testing::Message() << "head " << hc.style << " line style " << lineStyle << " width " << w);
                Choose(IDC_COMBO_LABEL_STYLE, hc.style);
                Type(IDC_EDIT_LABEL_SIZE, L"20");
                ASSERT_EQ(hc.name, ComboSelText(IDC_COMBO_LABEL_STYLE));
                Preview p = Capture();
                const int x = p.W - 8, y = p.y;
                EXPECT_EQ(0, p.foreign());
                // Off the axis right behind the tip only a head draws.
                EXPECT_TRUE(p.anyOn(x - 5, y - 4 - w / 2, x - 2, y - 1 - w / 2)) << "a head at the tip";
                EXPECT_FALSE(p.anyOn(x + 3, 0, p.img.width() - 1, p.img.height() - 1)) << "nothing beyond the tip";
                if (w == 1) {
                    for (auto [dx, dy] : hc.on)
                        EXPECT_TRUE(p.on(x + dx, y + dy)) << dx << "," << dy;
                    for (auto [dx, dy] : hc.off)
                        EXPECT_FALSE(p.on(x + dx, y + dy)) << dx << "," << dy;
                    if (hc.style == 0) {
                        EXPECT_TRUE(p.anyOn(x - 11, y - 6, x - 9, y - 4)) << "the upper stroke";
                    }
                }
                if (lineStyle == 3 && w == 1)
                    p.img.writePng(ScreenshotDir() + L"\\image-preview-arrow-" + std::to_wstring(hc.style) + L".png");
            }
        }
    }
}

TEST_F(PreviewPage, TheLinePreviewFollowsTheTypedWidthAndWritesAScreenshot)
{
    SetLine(4, L"3");
    Preview p = Capture();
    EXPECT_TRUE(p.on(5, p.y - 1) && p.on(5, p.y) && p.on(5, p.y + 1));
    EXPECT_FALSE(p.on(5, p.y - 2));
    EXPECT_FALSE(p.on(5, p.y + 2));
    p.img.writePng(ScreenshotDir() + L"\\image-preview-line.png");
}

// Over the preview alone, as a window that covered it leaves it: the page is not asked to paint.
TEST_F(PreviewPage, ThePreviewRepaintsItselfWhenOnlyItsOwnAreaIsUncovered)
{
    struct ShownCase
    {
        int type, style;
        const wchar_t* size;
    };
    const ShownCase kShown[] = {{1, 5, L"4"}, {0, 1, L"12"}, {2, 4, L"20"}};
    HWND hPreview = PageItem(IDC_STATIC_LABEL_PREVIEW);
    for (const ShownCase& sc : kShown) {
        SCOPED_TRACE(testing::Message() << "type " << sc.type);
        ChooseType(sc.type);
        Choose(IDC_COMBO_LABEL_STYLE, sc.style);
        Type(IDC_EDIT_LABEL_SIZE, sc.size);
        const Preview drawn = Capture();
        ASSERT_GT(drawn.img.count(kLabel, RECT{0, 0, drawn.img.width(), drawn.img.height()}), 10);

        {
            CRect rc;
            page().m_stcLabelPreview.GetClientRect(&rc);
            CClientDC dc(&page().m_stcLabelPreview);
            dc.FillSolidRect(&rc, RGB(0, 0, 0));
        }
        ::InvalidateRect(hPreview, nullptr, FALSE);
        ::UpdateWindow(hPreview);

        const Image again = Image::captureClient(hPreview);
        ASSERT_EQ(drawn.img.width(), again.width());
        ASSERT_EQ(drawn.img.height(), again.height());
        int nDiffer = 0;
        for (int yy = 0; yy < again.height(); ++yy)
            for (int x = 0; x < again.width(); ++x)
                nDiffer += again.pixel(x, yy) != drawn.img.pixel(x, yy);
        EXPECT_EQ(0, nDiffer) << "the same drawing, nothing of the cover left";
    }
}

// ----- the size checks of edit 3029 -----

TEST_F(PreviewPage, ZeroOnALineDrawsWidthOneAndIsReplacedWithTheMessageWhenLeft)
{
    ChooseType(1);
    Choose(IDC_COMBO_LABEL_STYLE, 0);
    Type(IDC_EDIT_LABEL_SIZE, L"0");
    EXPECT_TRUE(driver.seen().empty()) << "below the range passes while typing";
    EXPECT_EQ(L"0", PageText(IDC_EDIT_LABEL_SIZE));
    Preview p = Capture();
    EXPECT_TRUE(p.on(10, p.y));
    EXPECT_FALSE(p.on(10, p.y - 1));
    EXPECT_FALSE(p.on(10, p.y + 1)) << "the preview draws the minimum width";

    driver.press(IDOK);
    Leave();
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"请输入线的大小在1～10之间！", driver.seen()[0].text());
    EXPECT_EQ(L"Zovoririr信息提示", driver.seen()[0].caption);
    EXPECT_EQ(L"1", PageText(IDC_EDIT_LABEL_SIZE));
    EXPECT_EQ(PageItem(IDC_EDIT_LABEL_SIZE), ::GetFocus()) << "the focus returns to the field";
    EXPECT_TRUE(page().m_bSettingChanged);
}

TEST_F(PreviewPage, ThirtyOneOnAPointIsReplacedAtOnce)
{
    ChooseType(0);
    driver.press(IDOK);
    Type(IDC_EDIT_LABEL_SIZE, L"31");
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"请输入点的大小在3～30之间！", driver.seen()[0].text());
    EXPECT_EQ(L"3", PageText(IDC_EDIT_LABEL_SIZE));
    EXPECT_EQ(PageItem(IDC_EDIT_LABEL_SIZE), ::GetFocus());
    Leave();
    EXPECT_EQ(1u, driver.seen().size()) << "3 is in the range: no second message";
}

TEST_F(PreviewPage, FourLeftOnAnArrowBecomesFive)
{
    ChooseType(2);
    Type(IDC_EDIT_LABEL_SIZE, L"4");
    EXPECT_TRUE(driver.seen().empty());
    driver.press(IDOK);
    Leave();
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_EQ(L"请输入箭头的大小在5～50之间！", driver.seen()[0].text());
    EXPECT_EQ(L"5", PageText(IDC_EDIT_LABEL_SIZE));
}

TEST_F(PreviewPage, SwitchingTypesKeepsTheValuesLastTypedForEach)
{
    ChooseType(1);
    Choose(IDC_COMBO_LABEL_STYLE, 6);
    Type(IDC_EDIT_LABEL_SIZE, L"7");
    ChooseType(2);
    EXPECT_EQ(5, static_cast<int>(::SendMessageW(PageItem(IDC_COMBO_LABEL_STYLE), CB_GETCOUNT, 0, 0)));
    EXPECT_EQ(L"尖角", ComboSelText(IDC_COMBO_LABEL_STYLE)) << "the record's arrow style 2";
    Type(IDC_EDIT_LABEL_SIZE, L"33");
    ChooseType(0);
    EXPECT_EQ(L"圆形", ComboSelText(IDC_COMBO_LABEL_STYLE));
    EXPECT_EQ(L"3", PageText(IDC_EDIT_LABEL_SIZE));
    ChooseType(1);
    EXPECT_EQ(L"长点划线", ComboSelText(IDC_COMBO_LABEL_STYLE));
    EXPECT_EQ(L"7", PageText(IDC_EDIT_LABEL_SIZE));
    ChooseType(2);
    EXPECT_EQ(L"33", PageText(IDC_EDIT_LABEL_SIZE));
    EXPECT_EQ(7, page().m_nLineWidth);
    EXPECT_EQ(6, page().m_nLineStyle);
}

// Choosing another annotation type rewrites the size field, and that rewrite is what marks the
// page changed: one answer whether the two types hold the same size or not.
TEST_F(PagePreview, ChoosingAnotherTypeLightsApplyWhetherOrNotTheSizesDiffer)
{
    const struct {
        const char* name;
        int pointSize, lineSize;
    } cases[] = {{"equal sizes", 5, 5}, {"different sizes", 12, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DicomLabelInfo info = SampleLabel();
        info.pointSize = c.pointSize;
        info.lineSize = c.lineSize;
        StoreLabel(L"General", info);
        Open();
        ASSERT_EQ(std::to_wstring(c.lineSize), PageText(IDC_EDIT_LABEL_SIZE)) << "the page opens on the line";
        ASSERT_FALSE(ApplyEnabled());
        ChooseType(0);
        EXPECT_EQ(std::to_wstring(c.pointSize), PageText(IDC_EDIT_LABEL_SIZE));
        EXPECT_TRUE(page().m_bSettingChanged);
        EXPECT_TRUE(ApplyEnabled());
        EXPECT_EQ("", Close());
    }
}
}  // namespace
