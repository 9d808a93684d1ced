// DCMTK's decoder for JPEG 2000 pixel data (lossless only and lossy, 1.2.840.10008.1.2.4.90 and
// .91), over OpenJPEG: DCMTK 3.6.7 has no codec of its own for them. It decodes a whole pixel
// sequence or one frame, gathering a frame's fragments however many items they span. A colour
// codestream with a multiple-component transform (YBR_ICT, YBR_RCT) comes out as RGB, which is what
// OpenJPEG's inverse transform gives; every other model comes out as stored. It does not encode.
#pragma once
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dccodec.h"
#include "dcmtk/dcmdata/dcxfer.h"

// The conditions this decoder answers beside DCMTK's own.
extern const OFConditionConst EC_J2KDamagedData;      // the codestream does not decode
extern const OFConditionConst EC_J2KGeometryMismatch; // it decodes to another size or sample count
extern const OFConditionConst EC_J2KMissingFragments; // the frame's fragments cannot be found

class CJpeg2000Decoder : public DcmCodec
{
public:
    explicit CJpeg2000Decoder(E_TransferSyntax xfer) : m_xfer(xfer) {}

    OFCondition decode(const DcmRepresentationParameter* fromRepParam, DcmPixelSequence* pixSeq,
                       DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter* cp,
                       const DcmStack& objStack, OFBool& removeOldRep) const override;
    OFCondition decodeFrame(const DcmRepresentationParameter* fromParam, DcmPixelSequence* fromPixSeq,
                            const DcmCodecParameter* cp, DcmItem* dataset, Uint32 frameNo, Uint32& startFragment,
                            void* buffer, Uint32 bufSize, OFString& decompressedColorModel) const override;
    OFCondition encode(const Uint16* pixelData, const Uint32 length, const DcmRepresentationParameter* toRepParam,
                       DcmPixelSequence*& pixSeq, const DcmCodecParameter* cp, DcmStack& objStack,
                       OFBool& removeOldRep) const override;
    OFCondition encode(const E_TransferSyntax fromRepType, const DcmRepresentationParameter* fromRepParam,
                       DcmPixelSequence* fromPixSeq, const DcmRepresentationParameter* toRepParam,
                       DcmPixelSequence*& toPixSeq, const DcmCodecParameter* cp, DcmStack& objStack,
                       OFBool& removeOldRep) const override;
    OFBool canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const override;
    OFCondition determineDecompressedColorModel(const DcmRepresentationParameter* fromParam,
                                                DcmPixelSequence* fromPixSeq, const DcmCodecParameter* cp,
                                                DcmItem* dataset, OFString& decompressedColorModel) const override;

private:
    struct Geometry;
    static OFCondition ReadGeometry(DcmItem* dataset, DcmPixelSequence* pixSeq, Geometry& g);
    static OFCondition DecodeOneFrame(DcmPixelSequence* pixSeq, const Geometry& g, Uint32 frameNo, Uint32& item,
                                      Uint8* buffer);
    static Uint32 FragmentsOfFrame(DcmPixelSequence* pixSeq, const Geometry& g, Uint32 frameNo, Uint32 firstItem);
    E_TransferSyntax m_xfer;
};
