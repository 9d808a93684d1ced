// Measurement annotations on the viewer's image: points, lines and arrows placed with the mouse,
// kept in image coordinates and drawn with the stored style, size and colour of their type, each
// labelled in the annotation font and colour. A line is labelled with its length in the stored
// unit and precision, from Pixel Spacing, or in pixels when the image has none.
#pragma once
#include "Afx.h"
#include "StoreRecords.h"
#include <functional>
#include <vector>

class CDicomImage;
struct DrawnText;

class CAnnotationTool
{
public:
    enum Kind { None = -1, Point = 0, Line = 1, Arrow = 2 };
    struct Mark
    {
        int nKind;
        double x0, y0, x1, y1;  // image pixels; a point uses the first, an arrow points at the second
    };
    using ToClient = std::function<POINT(double x, double y)>;

    void SetKind(int nKind) { m_nKind = nKind; m_bPlacing = false; }
    int GetKind() const { return m_nKind; }
    // Mouse steps in image coordinates: a point is placed at once, a line or an arrow on release.
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    bool IsPlacing() const { return m_bPlacing; }
    void Clear() { m_marks.clear(); m_bPlacing = false; }
    void Add(const Mark& mark) { m_marks.push_back(mark); }
    const std::vector<Mark>& Marks() const { return m_marks; }

    void Paint(HDC hdc, const DicomLabelInfo& style, const CDicomImage& image, const ToClient& toClient,
               std::vector<DrawnText>& drawn) const;
    // "12.35 mm", "1.24 cm" or "100.00 px": the line's length with the stored unit and precision.
    static CString LengthText(const Mark& line, const CDicomImage& image, const DicomLabelInfo& style);

private:
    void PaintMark(HDC hdc, const Mark& mark, const DicomLabelInfo& style, const CDicomImage& image,
                   const ToClient& toClient, std::vector<DrawnText>& drawn) const;
    int m_nKind = None;
    bool m_bPlacing = false;
    Mark m_current = {};
    std::vector<Mark> m_marks;
};
