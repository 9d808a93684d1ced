// One DICOM image as the viewer shows it, read and rendered by DCMTK: the file's elements as text,
// its geometry, its window and its grey values with the rescale and a window applied. Only
// monochrome images in an uncompressed transfer syntax are shown.
#pragma once
#include "Afx.h"
#include <memory>
#include <string>
#include <vector>

class DcmFileFormat;
class DicomImage;

class CDicomImage
{
public:
    ~CDicomImage();
    // Reads and checks a file. On failure returns nullptr and sets *pError to a message for the user.
    static std::unique_ptr<CDicomImage> Load(const std::wstring& strPath, CString* pError);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const std::wstring& Path() const { return m_strPath; }
    CString Modality() const { return ElementText(0x00080060); }
    // The element's value as stored (values separated by "\"), decoded by the file's character
    // set; empty when the file does not hold it.
    CString ElementText(UINT nTag) const;
    bool HasElement(UINT nTag) const;
    // Millimetres between row centres and between column centres; false when the file has none.
    bool PixelSpacing(double* pRowMm, double* pColumnMm) const;
    // Direction cosines of a row (left to right) and of a column (top to bottom) in the patient.
    bool Orientation(double row[3], double column[3]) const;
    // The window stored in the file, else one from the smallest to the largest rescaled value.
    void DefaultWindow(double* pCenter, double* pWidth) const;
    // Width * height grey values 0..255, top row first: rescale, then the linear window.
    bool Render(double dCenter, double dWidth, std::vector<BYTE>& grey) const;

    // Frames of a multi-frame image: how many the file holds, and which one Render shows (the
    // first when the file is opened). SelectFrame is false for a frame outside the file or one that
    // cannot be decoded; the frame shown then stays.
    int FrameCount() const { return m_nFrames; }
    bool SelectFrame(int nFrame);

private:
    CDicomImage();
    std::unique_ptr<DcmFileFormat> m_pFile;
    std::unique_ptr<DicomImage> m_pImage;
    std::wstring m_strPath;
    UINT m_nCodePage = 28591;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nFrames = 1, m_nFrame = 0;
};
