// Measurement annotations on the viewer's image: points, lines and arrows placed with the mouse,
// kept in image coordinates and drawn with the stored style, size and colour of their type, each
// labelled in the annotation font and colour. A line is labelled with its length in the stored
// unit and precision and the basis it was measured on (CMeasureCalibration). Each mark belongs to
// the frame it was placed on and is shown only with it.
#pragma once
#include "Afx.h"
#include "StoreRecords.h"
#include <functional>
#include <vector>

class CMeasureCalibration;
struct DrawnText;

class CAnnotationTool
{
public:
    enum Kind { None = -1, Point = 0, Line = 1, Arrow = 2 };
    struct Mark
    {
        int nKind;
        double x0, y0, x1, y1;  // image pixels; a point uses the first, an arrow points at the second
        int nFrame = 0;
    };
    using ToClient = std::function<POINT(double x, double y)>;

    void SetKind(int nKind) { m_nKind = nKind; m_bPlacing = false; }
    // The frame shown: new marks belong to it, and only its marks are drawn.
    void SetFrame(int nFrame) { m_nFrame = nFrame; m_bPlacing = false; }
    int GetKind() const { return m_nKind; }
    // Mouse steps in image coordinates: a point is placed at once, a line or an arrow on release.
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    bool IsPlacing() const { return m_bPlacing; }
    void Clear() { m_marks.clear(); m_bPlacing = false; }
    void Add(const Mark& mark) { m_marks.push_back(mark); }
    const std::vector<Mark>& Marks() const { return m_marks; }

    void Paint(HDC hdc, const DicomLabelInfo& style, const CMeasureCalibration& calibration, const ToClient& toClient,
               std::vector<DrawnText>& drawn) const;

private:
    void PaintMark(HDC hdc, const Mark& mark, const DicomLabelInfo& style, const CMeasureCalibration& calibration,
                   const ToClient& toClient, std::vector<DrawnText>& drawn) const;
    int m_nKind = None;
    int m_nFrame = 0;
    bool m_bPlacing = false;
    Mark m_current = {};
    std::vector<Mark> m_marks;
};
