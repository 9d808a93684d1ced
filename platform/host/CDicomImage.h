// One DICOM image as the viewer shows it, read by DCMTK: the file's elements as text, its geometry,
// its windows and its pixels as a bitmap. Every transfer syntax DCMTK and the registered decoders
// read (uncompressed, deflated, RLE, JPEG, JPEG-LS, JPEG 2000, with or without a meta header) and
// every monochrome and colour model of dcmimage: one frame is decoded into a dataset of its own,
// uncompressed. A plain monochrome frame is rendered from its stored values by CMonochromeRenderer;
// DCMTK renders the rest with the file's modality LUT, VOI and presentation LUT. Colour images show
// their stored colours: no window applies to them; an 8-bit RGB frame (most decoded colour frames,
// uncompressed RGB) is shown from its samples (CRgbFrame), the other colour models through DCMTK's
// image. A multi-frame file's compressed frames stay in the file, which is kept open (readable, not
// writable, by others) while the image is, until each is shown.
#pragma once
#include "Afx.h"
#include <memory>
#include <string>
#include <vector>

class CMonochromeRenderer;
class DcmDataset;
class DcmFileFormat;
class DicomImage;
class CRgbFrame;

class CDicomImage
{
public:
    ~CDicomImage();
    // Reads and checks a file and decodes its first frame. On failure returns nullptr and sets
    // *pError to a message for the user, in Chinese, naming the reason.
    static std::unique_ptr<CDicomImage> Load(const std::wstring& strPath, CString* pError);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const std::wstring& Path() const { return m_strPath; }
    CString Modality() const { return ElementText(0x00080060); }
    // The element's value as stored (values separated by "\"), decoded by the file's character
    // set; empty when the file does not hold it.
    CString ElementText(UINT nTag) const;
    bool HasElement(UINT nTag) const;
    // The file as DCMTK read it, shared with the overlay's attributes so that it is read once.
    std::shared_ptr<DcmFileFormat> File() const { return m_pFile; }
    // Millimetres between row centres and between column centres; false when the file has none.
    bool PixelSpacing(double* pRowMm, double* pColumnMm) const;
    // Direction cosines of a row (left to right) and of a column (top to bottom) in the patient.
    bool Orientation(double row[3], double column[3]) const;

    // Colour images (RGB, YBR, palette) are drawn in their own colours, with no window.
    bool IsColour() const { return m_bColour; }
    // The file's own VOI: its windows (Window Center/Width) first, then its VOI LUTs.
    int FileVoiCount() const;
    // Chooses the file's VOI number n for Render (a window sets *pCenter and *pWidth, a LUT leaves
    // them); false when there is no such VOI.
    bool SelectFileVoi(int n, double* pCenter, double* pWidth);
    // The window the viewer opens with: the file's first VOI, else the value range.
    void DefaultWindow(double* pCenter, double* pWidth);
    // Width * height pixels 0x00RRGGBB, top row first: a monochrome image through its modality LUT,
    // then the chosen VOI LUT or else the linear window, then its presentation LUT.
    bool Render(double dCenter, double dWidth, std::vector<DWORD>& pixels) const;
    // A monochrome image rendered as Render does, one grey byte a pixel (Render's pixels are it
    // times 0x010101), kept with the image until the next rendering; nullptr for a colour image or
    // when DCMTK cannot render it.
    const BYTE* RenderGrey(double dCenter, double dWidth) const;

    // The decoded frame as values, for comparing with other decoders: a monochrome image's modality
    // values (rescale or modality LUT, and RT Dose's Dose Grid Scaling), one per pixel; a colour
    // image's samples, pixel by pixel, scaled to nBits, as RGB (palette colour looked up) or, with
    // bKeepYbr, in the YBR model they were decoded in (4:2:2 widened); *pModel names the model.
    bool DecodedValues(int nBits, bool bKeepYbr, std::vector<double>& values, int* pSamples,
                       std::string* pModel) const;

    // Frames of a multi-frame image: how many the file holds, and which one Render shows (the
    // first when the file is opened). SelectFrame is false for a frame outside the file or one that
    // cannot be decoded; the frame shown then stays.
    int FrameCount() const { return m_nFrames; }
    bool SelectFrame(int nFrame);

private:
    CDicomImage();
    // Decodes frame nFrame (from 0) of the file and makes it the one shown; on failure the frame
    // shown stays and *pError says why.
    bool DecodeFrame(int nFrame, CString* pError);
    DicomImage* MakeImage(unsigned long nFlags) const;
    // Shows the 8-bit RGB samples of frame nFrame (by the file's planar configuration) without
    // DCMTK's image; true.
    bool ShowRgb(std::vector<BYTE> samples, int nFrame);
    // DCMTK's image of the frame, made when first asked for beside a monochrome renderer (for the
    // file's VOI LUT); nullptr when DCMTK cannot make it.
    DicomImage* Image() const;
    std::shared_ptr<DcmFileFormat> m_pFile;
    std::unique_ptr<DcmDataset> m_pFrame;  // the decoded frame of a compressed file
    std::unique_ptr<CMonochromeRenderer> m_pMonochrome;  // a plain monochrome frame, else nullptr
    std::unique_ptr<CRgbFrame> m_pRgb;     // an 8-bit RGB frame, shown from its samples without m_pImage
    mutable std::unique_ptr<DicomImage> m_pImage;      // every other frame, made with it
    std::wstring m_strPath;
    UINT m_nCodePage = 28591;
    int m_nWidth = 0, m_nHeight = 0;
    bool m_bColour = false;
    double m_dValueScale = 1;  // Dose Grid Scaling: DCMTK renders stored values, the user sees doses
    int m_nVoiLut = -1;        // the file's VOI LUT chosen, or the window
    // The last monochrome rendering, 8 bits a pixel, width * height; left unfilled when made, as
    // the rendering writes every byte (zeroing 9 MB first costs a 3000 x 3000 open milliseconds).
    BYTE* GreyBuffer() const;
    mutable std::unique_ptr<BYTE[]> m_grey;
    mutable size_t m_nGreyPixels = 0;
    int m_nFrames = 1;         // the file's frames
    int m_nFrame = 0;          // the frame decoded, of the file's frames
    unsigned long m_nImageFlags = 0;
};
