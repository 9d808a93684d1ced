// The demo host's DICOM viewer: a window showing one image with its rescale and window, the stored
// overlay and annotation settings of its modality, and the user's measurements. Files come from
// File → Open, from a drop or from the host's command line. The right button drags the window
// (width across, level up and down), the left button pans or places the chosen annotation, the
// wheel zooms about the pointer, and a resize fits the image to the window; scaled, the image is
// interpolated, N switches to nearest-neighbour blocks and back. A multi-frame image steps frame
// by frame with Ctrl and the wheel, PageUp/PageDown and the arrow keys (Home, End: first, last),
// and Space plays and pauses it at the file's own rate; each measurement belongs to the frame it
// was drawn on. A file that cannot be shown leaves the previous image and says why in the window.
#pragma once
#include "Afx.h"
#include "CAnnotationTool.h"
#include "CBackBuffer.h"
#include "CCinePlayer.h"
#include "CDicomAttributes.h"
#include "CImageScaler.h"
#include "CMeasureCalibration.h"
#include "COverlayPainter.h"
#include "CViewerSettings.h"
#include "CDicomImage.h"
#include <memory>
#include <string>
#include <vector>

class CDicomViewerWnd : public CWnd
{
public:
    CDicomViewerWnd();
    ~CDicomViewerWnd() override;
    BOOL CreateViewer(CWnd* pOwner);

    // Opens a file; FALSE when it cannot be shown (the previous image stays, Message() says why).
    BOOL OpenFile(const std::wstring& strPath);
    // Reads the stored settings of the image's modality again and redraws.
    void ReloadSettings();
    void SetWindowLevel(double dCenter, double dWidth);
    void ZoomActualSize();   // one screen pixel per image pixel, centred
    void FitToWindow();
    void SetTool(int nKind) { m_tool.SetKind(nKind); }
    // Interpolated when scaled (the default), or nearest-neighbour blocks.
    void SetNearest(bool bNearest);
    bool IsNearest() const { return m_bNearest; }

    // Frames, counted from 0: the one shown, how many, and a step to another (FALSE outside the
    // image or when that frame cannot be decoded: the frame shown stays).
    int Frame() const { return m_nFrame; }
    int FrameCount() const { return m_pImage ? m_pImage->FrameCount() : 0; }
    BOOL ShowFrame(int nFrame);
    // Cine at the file's rate (or dRate frames a second), from the frame shown, round and round.
    void Play(double dRate = 0);
    void Pause();
    const CCinePlayer& Cine() const { return m_cine; }
    CAnnotationTool& Tool() { return m_tool; }
    // Every paint also appends what it drew to this file (UTF-8), one "what<TAB>text" line each.
    void SetDrawLogPath(const std::wstring& strPath) { m_strDrawLog = strPath; }

    const CDicomImage* Image() const { return m_pImage.get(); }
    const CDicomAttributes* Attributes() const { return m_pAttributes.get(); }
    const CMeasureCalibration& Calibration() const { return m_calibration; }
    const CViewerSettings& Settings() const { return m_settings; }
    const CString& Message() const { return m_strMessage; }
    double Zoom() const { return m_dZoom; }
    void GetWindowLevel(double* pCenter, double* pWidth) const { *pCenter = m_dCenter; *pWidth = m_dWidth; }
    // The texts of the last paint.
    const std::vector<DrawnText>& LastDrawn() const { return m_drawn; }
    POINT ImageToClient(double x, double y) const;
    void ClientToImage(POINT pt, double* pX, double* pY) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowTitle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommandRange(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void RenderGrey();
    void StepFrame(int nDelta);
    void NextFileVoi();  // the file's next window or VOI LUT (key W)
    void OpenWithDialog();
    // pBits: the picture behind hdc when the scaler may write it directly, else nullptr.
    void PaintInto(HDC hdc, DWORD* pBits, const RECT& rc);
    void WriteDrawLog() const;
    std::unique_ptr<CDicomImage> m_pImage;
    std::unique_ptr<CDicomAttributes> m_pAttributes;
    CMeasureCalibration m_calibration;
    CViewerSettings m_settings;
    std::vector<DWORD> m_pixels;  // the rendered frame of a colour image, 0x00RRGGBB
    CBackBuffer m_backBuffer;     // the client area as a paint draws it
    std::vector<DWORD> m_screen;  // the scaler's picture when there is no back buffer
    int m_nFileVoi = -1;          // the file's window or VOI LUT shown, -1 for the user's own
    bool m_bNearest = false;
    int m_nFrame = 0;
    CCinePlayer m_cine;
    CImageScaler m_scaler;  // of m_pixels, or of the image's own grey rendering
    double m_dCenter = 0, m_dWidth = 1;
    double m_dZoom = 1, m_dOffsetX = 0, m_dOffsetY = 0;  // client position of the image's top left
    CAnnotationTool m_tool;
    CString m_strMessage;
    CString m_strTitle;  // the caption of the file open, set after its first paint
    std::vector<DrawnText> m_drawn;
    std::wstring m_strDrawLog;
    enum Drag { DragNone, DragPan, DragWindow, DragTool } m_drag = DragNone;
    CPoint m_ptDragStart;
    double m_dDragCenter = 0, m_dDragWidth = 1, m_dDragOffsetX = 0, m_dDragOffsetY = 0;
    HMENU m_hMenu = nullptr;
};
