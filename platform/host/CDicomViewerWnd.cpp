/*
 * Message handlers, menu commands and the public methods change one shared view state (image,
 * frame, grey window, zoom and offset, tool) and then invalidate; the paint alone turns that state
 * into a picture. Opening a file loads it, renders the current frame into bytes or 32-bit pixels
 * and hands the scaler a pointer to them. A paint scales that source, lays the overlay texts and
 * annotations over it, then the message, and records every text. A change of image, frame or grey
 * window must therefore render again before the repaint, while zoom, pan and annotations need only
 * the repaint.
 */
#include "CDicomViewerWnd.h"
#include <commdlg.h>
#include <shellapi.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The message map routes the whole range from the first to the last of these ids, 1 to 32, to
// OnCommandRange, so a new command needs a value inside it or a wider range there.
enum {
    ID_FILE_OPEN = 1, ID_FILE_CLOSE, ID_TOOL_PAN = 10, ID_TOOL_POINT, ID_TOOL_LINE, ID_TOOL_ARROW, ID_TOOL_CLEAR,
    ID_VIEW_FIT = 20, ID_VIEW_ACTUAL, ID_VIEW_NEXT_VOI, ID_VIEW_NEAREST, ID_FRAME_PLAY = 30, ID_FRAME_NEXT,
    ID_FRAME_PREVIOUS,
};
// Screen pixels per image pixel. Fitting and the wheel both clamp to this range, which keeps the
// zoom above zero for the division in ClientToImage.
const double kMinZoom = 0.05, kMaxZoom = 40;
const UINT_PTR kCineTimer = 1;
const UINT kCineTickMs = 10;  // the shortest a window timer gives: ticks well inside a frame time
// Posted by an open: the caption names the new file once the image is on the screen.
const UINT WM_SHOW_TITLE = WM_APP + 1;

double NowMs()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

// The text after each tab only shows the key; OnKeyDown does the work of it, so the two have to be
// changed together. The popups belong to the bar once appended and are destroyed with it.
HMENU BuildMenu()
{
    HMENU hFile = ::CreatePopupMenu(), hTools = ::CreatePopupMenu(), hView = ::CreatePopupMenu(),
          hFrames = ::CreatePopupMenu();
    ::AppendMenuW(hFile, MF_STRING, ID_FILE_OPEN, L"打开(&O)...\tCtrl+O");
    ::AppendMenuW(hFile, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hFile, MF_STRING, ID_FILE_CLOSE, L"关闭(&C)");
    ::AppendMenuW(hTools, MF_STRING, ID_TOOL_PAN, L"平移\tEsc");
    ::AppendMenuW(hTools, MF_STRING, ID_TOOL_POINT, L"点\tP");
    ::AppendMenuW(hTools, MF_STRING, ID_TOOL_LINE, L"直线（测量）\tL");
    ::AppendMenuW(hTools, MF_STRING, ID_TOOL_ARROW, L"箭头\tA");
    ::AppendMenuW(hTools, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hTools, MF_STRING, ID_TOOL_CLEAR, L"清除标注\tDel");
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_FIT, L"适合窗口\tF");
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_ACTUAL, L"实际大小\t1");
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_NEAREST, L"像素块（最近邻）\tN");
    ::AppendMenuW(hFrames, MF_STRING, ID_FRAME_PLAY, L"播放/暂停\t空格");
    ::AppendMenuW(hFrames, MF_STRING, ID_FRAME_NEXT, L"下一帧\tPageDown");
    ::AppendMenuW(hFrames, MF_STRING, ID_FRAME_PREVIOUS, L"上一帧\tPageUp");
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_NEXT_VOI, L"文件中的下一个窗\tW");
    HMENU hBar = ::CreateMenu();
    ::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), L"文件(&F)");
    ::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hTools), L"工具(&T)");
    ::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hView), L"视图(&V)");
    ::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFrames), L"帧(&M)");
    return hBar;
}

// The part after the last separator of either kind: "C:\scans\a.dcm" gives "a.dcm", and a path
// without one comes back whole.
std::wstring FileName(const std::wstring& strPath)
{
    size_t n = strPath.find_last_of(L"\\/");
    return n == std::wstring::npos ? strPath : strPath.substr(n + 1);
}
}

BEGIN_MESSAGE_MAP(CDicomViewerWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_DROPFILES, &CDicomViewerWnd::OnDropFiles)
    ON_MESSAGE(WM_SHOW_TITLE, &CDicomViewerWnd::OnShowTitle)
    // Menu commands arrive with notification code 0.
    ON_CONTROL_RANGE(0, ID_FILE_OPEN, ID_FRAME_PREVIOUS, &CDicomViewerWnd::OnCommandRange)
END_MESSAGE_MAP()

CDicomViewerWnd::CDicomViewerWnd() = default;
// Destroyed here rather than left to the base class, so that OnDestroy still runs as this class's
// handler, with the members it uses alive.
CDicomViewerWnd::~CDicomViewerWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDicomViewerWnd::CreateViewer(CWnd* pOwner)
{
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_CROSS),
                                      static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    m_hMenu = BuildMenu();
    // Creating the window already sends it size and paint messages, which the handlers must bear
    // while there is no image. A window takes its menu along when it is destroyed, so the menu is
    // freed by hand only when there is no window.
    if (!CreateEx(WS_EX_ACCEPTFILES, cls, L"DICOM 影像", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 60, 60,
                  820, 700, pOwner ? pOwner->m_hWnd : nullptr, m_hMenu)) {
        ::DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
        return FALSE;
    }
    return TRUE;
}

int CDicomViewerWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    ::DragAcceptFiles(m_hWnd, TRUE);
    // Stays on the screen until an open succeeds or replaces it with its error.
    m_strMessage = L"文件 → 打开，或把 DICOM 文件拖到这里";
    return 0;
}

BOOL CDicomViewerWnd::OpenFile(const std::wstring& strPath)
{
    CString strError;
    // Loaded into a local first: until it has succeeded nothing of the shown image, its frame or
    // its annotations is touched, and a failure changes the message alone.
    std::unique_ptr<CDicomImage> pImage = CDicomImage::Load(strPath, &strError);
    if (!pImage) {
        m_strMessage.Format(L"无法打开 %s：%s", FileName(strPath).c_str(), strError.GetString());
        Invalidate(FALSE);
        return FALSE;
    }
    // The cine runs on the old image's frame count and rate, so it stops before the image changes.
    Pause();
    // The scaler may point into the old image's grey rendering: it draws nothing until the new one.
    m_scaler.SetSource(static_cast<const BYTE*>(nullptr), 0, 0);
    m_pImage = std::move(pImage);
    // The calibration is derived from the attributes and these from the new image's file, hence
    // the order.
    m_pAttributes = CDicomAttributes::Of(m_pImage->File());
    m_calibration = CMeasureCalibration::FromAttributes(*m_pAttributes);
    m_nFrame = 0;
    // Annotations are held in the old image's coordinates and mean nothing on the new one.
    m_tool.Clear();
    m_tool.SetFrame(0);
    m_strMessage.Empty();
    m_pImage->DefaultWindow(&m_dCenter, &m_dWidth);
    // 0 counts the default window as the file's first, so with three in the file the next press of
    // W shows number 1. With none in the file, -1 stands.
    m_nFileVoi = m_pImage->FileVoiCount() > 0 ? 0 : -1;
    m_settings = CViewerSettings::Read(m_pImage->Modality());
    // Needs the centre and width set above.
    RenderGrey();
    m_strTitle.Format(L"DICOM 影像 — %s（%s，设置：%s）", FileName(strPath).c_str(), m_pImage->Modality().GetString(),
                      m_settings.m_strKey.GetString());
    // After the first paint: redrawing the caption costs about as much as painting the image.
    PostMessage(WM_SHOW_TITLE);
    // Also asks for the repaint of the new image.
    FitToWindow();
    return TRUE;
}

LRESULT CDicomViewerWnd::OnShowTitle(WPARAM, LPARAM)
{
    SetWindowText(m_strTitle);
    return 0;
}

void CDicomViewerWnd::ReloadSettings()
{
    if (!m_pImage)
        return;
    // The settings enter only when the overlay and the annotation labels are painted, so a repaint
    // is enough and the image is not rendered again.
    m_settings = CViewerSettings::Read(m_pImage->Modality());
    Invalidate(FALSE);
}

// Renders the current frame with the current window and points the scaler at the result. The
// pixels belong to the image (grey) or to m_pixels (colour), so whoever replaces either must set
// the source again before the next paint. A failed rendering leaves the scaler without a source,
// and the paint then shows black.
void CDicomViewerWnd::RenderGrey()
{
    const int w = m_pImage ? m_pImage->Width() : 0, h = m_pImage ? m_pImage->Height() : 0;
    if (m_pImage && !m_pImage->IsColour()) {
        // A grey image is scaled in its bytes: a 32-bit copy of it would be twice the decoded image.
        std::vector<DWORD>().swap(m_pixels);
        const BYTE* grey = m_pImage->RenderGrey(m_dCenter, m_dWidth);
        m_scaler.SetSource(grey, grey ? w : 0, grey ? h : 0);
        return;
    }
    // Emptied on failure, so that the frame rendered before does not stay up under the new frame's
    // number.
    if (m_pImage && !m_pImage->Render(m_dCenter, m_dWidth, m_pixels))
        m_pixels.clear();
    m_scaler.SetSource(m_pixels.empty() ? nullptr : m_pixels.data(), m_pixels.empty() ? 0 : w, m_pixels.empty() ? 0 : h);
}

void CDicomViewerWnd::SetNearest(bool bNearest)
{
    m_bNearest = bNearest;
    Invalidate(FALSE);
}

BOOL CDicomViewerWnd::ShowFrame(int nFrame)
{
    // Tried before any state changes: a frame that cannot be selected leaves the number, the
    // annotations and the picture agreeing with each other.
    if (!m_pImage || !m_pImage->SelectFrame(nFrame))
        return FALSE;
    m_nFrame = nFrame;
    // The tool has to know the frame before the next paint or press, as annotations are kept by
    // frame.
    m_tool.SetFrame(nFrame);
    RenderGrey();
    Invalidate(FALSE);
    return TRUE;
}

// Home and End rely on the clamping by stepping a whole frame count: at frame 4 of 10, -10 gives
// -6 and so 0, and +10 gives 14 and so 9.
void CDicomViewerWnd::StepFrame(int nDelta)
{
    // Stepping stops at the first and the last frame; only cine goes round.
    int n = FrameCount();
    if (n > 1)
        ShowFrame(std::max(0, std::min(n - 1, m_nFrame + nDelta)));
}

void CDicomViewerWnd::Play(double dRate)
{
    if (FrameCount() < 2 || !m_hWnd)
        return;
    // A rate of zero or less means the file's own. At least two frames imply an open image, so the
    // attributes exist here. Calling again while playing starts afresh from the frame shown, and
    // the timer of the same id is replaced, not doubled.
    m_cine.Start(dRate > 0 ? dRate : CCinePlayer::FileRate(*m_pAttributes), FrameCount(), m_nFrame, NowMs());
    SetTimer(kCineTimer, kCineTickMs);
}

void CDicomViewerWnd::Pause()
{
    // Harmless when nothing plays, so opening and destroying can call it without asking.
    if (!m_cine.IsPlaying())
        return;
    m_cine.Stop();
    if (m_hWnd)
        KillTimer(kCineTimer);
}

void CDicomViewerWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCineTimer)
        return;
    // The clock, not the number of ticks, decides the frame, since window timers come late or are
    // merged. At 20 frames a second a frame lasts 50 ms, so several ticks may pass before one is
    // due; a negative number shows nothing.
    int nFrame = m_cine.Tick(NowMs());
    // Painted at once: two frames shown in one tick would otherwise meet in one paint.
    if (nFrame >= 0 && ShowFrame(nFrame))
        UpdateWindow();
}

void CDicomViewerWnd::OnDestroy()
{
    // The window handle is still valid during this message, so the timer can be killed here.
    Pause();
    m_backBuffer.Release();
    CWnd::OnDestroy();
}

void CDicomViewerWnd::SetWindowLevel(double dCenter, double dWidth)
{
    // A colour image shows its own colours: no window applies to it.
    if (m_pImage && m_pImage->IsColour())
        return;
    // Marks the window as the user's own; the next press of W then starts at the file's first, as
    // -1 + 1 is 0.
    m_nFileVoi = -1;
    m_dCenter = dCenter;
    // A drag to the left can ask for a zero or negative width; 1 is the narrowest rendered.
    m_dWidth = std::max(dWidth, 1.0);
    RenderGrey();
    Invalidate(FALSE);
}

void CDicomViewerWnd::FitToWindow()
{
    if (!m_pImage || !m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The smaller ratio lets the whole image in. A client area of 800 by 600 and an image of 512
    // by 512 give 1.5625 and 1.171875; the second is taken, the picture is 600 wide and the
    // offsets become 100 and 0.
    double z = std::min(rc.Width() / double(m_pImage->Width()), rc.Height() / double(m_pImage->Height()));
    m_dZoom = std::max(kMinZoom, std::min(kMaxZoom, z));
    m_dOffsetX = (rc.Width() - m_pImage->Width() * m_dZoom) / 2;
    m_dOffsetY = (rc.Height() - m_pImage->Height() * m_dZoom) / 2;
    Invalidate(FALSE);
}

void CDicomViewerWnd::ZoomActualSize()
{
    if (!m_pImage)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_dZoom = 1;
    // Whole pixels, so that every image pixel lands on exactly one screen pixel.
    m_dOffsetX = std::floor((rc.Width() - m_pImage->Width()) / 2.0);
    // Rounding down also holds for an image larger than the window: 600 rows of client area and
    // 701 of image give -50.5, so -51.
    m_dOffsetY = std::floor((rc.Height() - m_pImage->Height()) / 2.0);
    Invalidate(FALSE);
}

// The offset is where the image's top left corner lies, so whole coordinates are pixel corners,
// not centres: with offset 100 and zoom 2, x = 10 lands on 120.
POINT CDicomViewerWnd::ImageToClient(double x, double y) const
{
    return {static_cast<LONG>(std::lround(m_dOffsetX + x * m_dZoom)), static_cast<LONG>(std::lround(m_dOffsetY + y * m_dZoom))};
}

// The inverse of ImageToClient, neither rounded nor clamped: a point beside the image gives
// coordinates below zero or beyond its size.
void CDicomViewerWnd::ClientToImage(POINT pt, double* pX, double* pY) const
{
    *pX = (pt.x - m_dOffsetX) / m_dZoom;
    *pY = (pt.y - m_dOffsetY) / m_dZoom;
}

BOOL CDicomViewerWnd::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint covers everything

void CDicomViewerWnd::OnPaint()
{
    // Constructed even when there is nothing to draw: it validates the window, and without that
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // Drawn off-screen and copied once, so that dragging does not flicker.
    HDC hMem = m_backBuffer.Prepare(dc.m_hDC, rc.Width(), rc.Height());
    if (!hMem) {
        // Without a back buffer the same picture is drawn straight to the screen, at the price of
        // some flicker.
        PaintInto(dc.m_hDC, nullptr, rc);
        return;
    }
    PaintInto(hMem, m_backBuffer.Bits(), rc);
    ::BitBlt(dc.m_hDC, 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
}

// Draws from the bottom up: image, overlay texts, annotations, message. The first three need a
// source in the scaler; the message appears even over plain black.
void CDicomViewerWnd::PaintInto(HDC hdc, DWORD* pBits, const RECT& rc)
{
    // Filled anew by the steps below, so LastDrawn speaks of this paint alone.
    m_drawn.clear();
    const int w = m_pImage ? m_pImage->Width() : 0, h = m_pImage ? m_pImage->Height() : 0;
    const bool bImage = m_pImage && w > 0 && h > 0 && m_scaler.HasSource();
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (!bImage) {
        ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    } else {
        // The scaler writes every pixel of the picture, black around the image: straight into the
        // back buffer, or else into a picture of its own put on the screen pixel for pixel.
        if (!pBits) {
            // Widened before multiplying, so the product is not computed in int.
            m_screen.resize(static_cast<size_t>(cx) * cy);
            pBits = m_screen.data();
        }
        m_scaler.Draw(m_dZoom, m_dOffsetX, m_dOffsetY, m_bNearest ? CImageScaler::Nearest : CImageScaler::Bilinear,
                      pBits, cx, cy);
        // True only when the picture was made in m_screen above; a back buffer already holds its
        // pixels.
        if (pBits == m_screen.data()) {
            const BITMAPINFO bi = CBackBuffer::Format(cx, cy);
            ::SetDIBitsToDevice(hdc, rc.left, rc.top, cx, cy, 0, 0, 0, cy, pBits, &bi, DIB_RGB_COLORS);
        }
        COverlayPainter::ViewState view = {m_dZoom, m_dCenter, m_dWidth, m_nFrame, FrameCount()};
        COverlayPainter::Paint(hdc, rc, *m_pImage, *m_pAttributes, m_settings, view, m_drawn);
        // Annotations are kept in image coordinates and converted at each paint, so they follow
        // zoom and pan without being changed.
        m_tool.Paint(hdc, m_settings.m_label, m_calibration,
                     [this](double x, double y) { return ImageToClient(x, y); }, m_drawn);
    }
    if (!m_strMessage.IsEmpty()) {
        // The message stands in a box across the top middle, above the image.
        CFont font;
        font.CreatePointFont(100, L"MS Shell Dlg");
        CDCSelect selectFont(hdc, font.m_hObject);
        SIZE size = {};
        ::GetTextExtentPoint32W(hdc, m_strMessage, m_strMessage.GetLength(), &size);
        // Ten pixels of margin at each side and twelve in the height: a text of 200 by 16 in a
        // client area 800 wide gives a box from 290 to 510 across and from 30 to 58 down.
        RECT box = {(rc.left + rc.right - size.cx) / 2 - 10, rc.top + 30, (rc.left + rc.right + size.cx) / 2 + 10,
                    rc.top + 30 + size.cy + 12};
        CBrush brush;
        // Red over an image, where the message is a failed open; dark grey while no image has been
        // opened yet.
        brush.CreateSolidBrush(m_pImage ? RGB(120, 20, 20) : RGB(50, 50, 50));
        ::FillRect(hdc, &box, static_cast<HBRUSH>(brush.m_hObject));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, RGB(255, 255, 255));
        ::DrawTextW(hdc, m_strMessage, m_strMessage.GetLength(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        m_drawn.push_back({L"message", m_strMessage, box});
    }
    WriteDrawLog();
}

void CDicomViewerWnd::WriteDrawLog() const
{
    if (m_strDrawLog.empty())
        return;
    // Binary, so that line ends stay a single LF; opened and closed for each paint, so the file is
    // complete between paints.
    FILE* f = _wfopen(m_strDrawLog.c_str(), L"ab");
    if (!f)
        return;  // a log that cannot be written does not stop the viewer
    auto put = [f](const CString& s) {
        // The first call only asks for the number of bytes, the second writes them. The length is
        // passed explicitly, so no terminating zero is counted or written: three Chinese
        // characters commonly make nine bytes.
        int n = ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(n), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), &bytes[0], n, nullptr, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
    };
    put(L"paint\n");
    for (const DrawnText& d : m_drawn)
        put(d.strWhat + L"\t" + d.strText + L"\n");
    fclose(f);
}

void CDicomViewerWnd::OnSize(UINT nType, int, int)
{
    // A minimised window has no client area to fit to, and fitting would throw the zoom down to
    // its minimum. Any other resize gives up the user's zoom and pan.
    if (nType != SIZE_MINIMIZED)
        FitToWindow();
}

BOOL CDicomViewerWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (!m_pImage)
        return TRUE;
    if (nFlags & MK_CONTROL) {
        // With Ctrl the wheel turns the frames: towards the user (down) is the next one.
        StepFrame(zDelta < 0 ? 1 : -1);
        return TRUE;
    }
    // Wheel messages carry screen coordinates, unlike the button and move messages.
    ScreenToClient(&pt);
    double x = 0, y = 0;
    // Taken before the zoom changes, as it must be measured in the old scale.
    ClientToImage(pt, &x, &y);
    // The image point under the pointer stays under it.
    m_dZoom = std::max(kMinZoom, std::min(kMaxZoom, m_dZoom * std::pow(1.25, zDelta / double(WHEEL_DELTA))));
    // Computed from the clamped zoom, so nothing drifts at the limits. With offset 100, zoom 1 and
    // the pointer at 300 the image point is 200; one notch makes the zoom 1.25 and the offset 300
    // - 250 = 50.
    m_dOffsetX = pt.x - x * m_dZoom;
    m_dOffsetY = pt.y - y * m_dZoom;
    Invalidate(FALSE);
    return TRUE;
}

void CDicomViewerWnd::NextFileVoi()
{
    int n = m_pImage ? m_pImage->FileVoiCount() : 0;
    if (n == 0)
        return;
    // Goes round, and after a window of the user's own (-1) begins at 0.
    m_nFileVoi = (m_nFileVoi + 1) % n;
    m_pImage->SelectFileVoi(m_nFileVoi, &m_dCenter, &m_dWidth);
    RenderGrey();
    Invalidate(FALSE);
}

void CDicomViewerWnd::OnLButtonDown(UINT, CPoint pt)
{
    // One drag at a time: a second button pressed during a drag is ignored, so it cannot overwrite
    // the starting values.
    if (!m_pImage || m_drag != DragNone)
        return;
    SetFocus();
    // Keeps moves and the release coming when the pointer leaves the window.
    SetCapture();
    m_ptDragStart = pt;
    if (m_tool.GetKind() == CAnnotationTool::None) {
        m_drag = DragPan;
        m_dDragOffsetX = m_dOffsetX;
        m_dDragOffsetY = m_dOffsetY;
        return;
    }
    m_drag = DragTool;
    double x = 0, y = 0;
    ClientToImage(pt, &x, &y);
    m_tool.Press(x, y);
    Invalidate(FALSE);
}

void CDicomViewerWnd::OnLButtonUp(UINT, CPoint pt)
{
    if (m_drag == DragTool) {
        double x = 0, y = 0;
        ClientToImage(pt, &x, &y);
        m_tool.Release(x, y);
        Invalidate(FALSE);
    }
    // Checked because the left button may come up during a right-button drag, which must go on.
    if (m_drag == DragTool || m_drag == DragPan) {
        m_drag = DragNone;
        ::ReleaseCapture();
    }
}

void CDicomViewerWnd::OnRButtonDown(UINT, CPoint pt)
{
    if (!m_pImage || m_drag != DragNone)
        return;
    SetCapture();
    m_drag = DragWindow;
    m_ptDragStart = pt;
    // The drag is reckoned from these values, not from the last move.
    m_dDragCenter = m_dCenter;
    m_dDragWidth = m_dWidth;
}

void CDicomViewerWnd::OnRButtonUp(UINT, CPoint)
{
    if (m_drag != DragWindow)
        return;
    m_drag = DragNone;
    ::ReleaseCapture();
}

void CDicomViewerWnd::OnMouseMove(UINT, CPoint pt)
{
    // The whole way since the press, not since the last move, so rounding and the width's lower
    // limit do not add up: dragging back to the start restores the starting values.
    int dx = pt.x - m_ptDragStart.x, dy = pt.y - m_ptDragStart.y;
    switch (m_drag) {
    case DragPan:
        m_dOffsetX = m_dDragOffsetX + dx;
        m_dOffsetY = m_dDragOffsetY + dy;
        Invalidate(FALSE);
        break;
    case DragWindow: {
        // Across widens the window, down raises the level; a step grows with the window.
        double k = std::max(1.0, m_dDragWidth / 256.0);
        // With a starting width of 1024 a pixel counts 4: ten to the right give 1064, five down
        // raise the centre by 20. Up to a width of 256 a pixel counts 1.
        SetWindowLevel(m_dDragCenter + dy * k, m_dDragWidth + dx * k);
        break;
    }
    case DragTool: {
        double x = 0, y = 0;
        ClientToImage(pt, &x, &y);
        m_tool.Move(x, y);
        Invalidate(FALSE);
        break;
    }
    case DragNone:
        break;
    }
}

void CDicomViewerWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    // These are virtual key codes, so letters match with or without Shift. Choosing a tool changes
    // nothing on the screen and asks for no repaint.
    switch (nChar) {
    case VK_ESCAPE: m_tool.SetKind(CAnnotationTool::None); break;
    case 'P': m_tool.SetKind(CAnnotationTool::Point); break;
    case 'L': m_tool.SetKind(CAnnotationTool::Line); break;
    case 'A': m_tool.SetKind(CAnnotationTool::Arrow); break;
    case VK_DELETE: m_tool.Clear(); Invalidate(FALSE); break;
    case 'F': FitToWindow(); break;
    case '1': ZoomActualSize(); break;
    case 'N': SetNearest(!m_bNearest); break;
    case VK_NEXT: case VK_RIGHT: case VK_DOWN: StepFrame(1); break;
    case VK_PRIOR: case VK_LEFT: case VK_UP: StepFrame(-1); break;
    case VK_HOME: StepFrame(-FrameCount()); break;
    case VK_END: StepFrame(FrameCount()); break;
    case VK_SPACE:
        if (m_cine.IsPlaying())
            Pause();
        else
            Play();
        break;
    case 'W': NextFileVoi(); break;
    case 'O':
        // A negative state means the key is down; O without Ctrl does nothing.
        if (::GetKeyState(VK_CONTROL) < 0)
            OpenWithDialog();
        break;
    }
}

LRESULT CDicomViewerWnd::OnDropFiles(WPARAM wParam, LPARAM)
{
    // The handle is this handler's to release, whether or not the file could be opened.
    HDROP hDrop = reinterpret_cast<HDROP>(wParam);
    wchar_t path[MAX_PATH * 4];
    // Of several files dropped together the first is shown.
    if (::DragQueryFileW(hDrop, 0, path, static_cast<UINT>(std::size(path))))
        OpenFile(path);
    ::DragFinish(hDrop);
    return 0;
}

void CDicomViewerWnd::OpenWithDialog()
{
    // Must start empty: the dialog takes its contents as the file name to propose.
    wchar_t path[MAX_PATH * 4] = L"";
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    // Pairs of label and patterns, each ended by a zero; the literal's own final zero makes the
    // double one that closes the list.
    ofn.lpstrFilter = L"DICOM 文件 (*.dcm)\0*.dcm;*.dicom;*.ima\0所有文件 (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    // Counted in characters, not bytes.
    ofn.nMaxFile = static_cast<DWORD>(std::size(path));
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (::GetOpenFileNameW(&ofn))
        OpenFile(path);
}

// Menu items run the same methods as the keys, so both ways behave alike.
void CDicomViewerWnd::OnCommandRange(UINT nID)
{
    switch (nID) {
    case ID_FILE_OPEN: OpenWithDialog(); break;
    case ID_FILE_CLOSE: DestroyWindow(); break;
    case ID_TOOL_PAN: m_tool.SetKind(CAnnotationTool::None); break;
    case ID_TOOL_POINT: m_tool.SetKind(CAnnotationTool::Point); break;
    case ID_TOOL_LINE: m_tool.SetKind(CAnnotationTool::Line); break;
    case ID_TOOL_ARROW: m_tool.SetKind(CAnnotationTool::Arrow); break;
    case ID_TOOL_CLEAR: m_tool.Clear(); Invalidate(FALSE); break;
    case ID_VIEW_FIT: FitToWindow(); break;
    case ID_VIEW_ACTUAL: ZoomActualSize(); break;
    case ID_VIEW_NEAREST: SetNearest(!m_bNearest); break;
    case ID_FRAME_PLAY: m_cine.IsPlaying() ? Pause() : Play(); break;
    case ID_FRAME_NEXT: StepFrame(1); break;
    case ID_FRAME_PREVIOUS: StepFrame(-1); break;
    case ID_VIEW_NEXT_VOI: NextFileVoi(); break;
    }
}
