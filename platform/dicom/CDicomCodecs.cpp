/*
 * Registers the decoders with DCMTK's global codec list through one static object, whose
 * constructor and destructor mirror each other. EnsureRegistered must run before compressed pixel
 * data is decoded; calling it again costs nothing.
 */
#include "CDicomCodecs.h"
#include "CJpeg2000Decoder.h"
#include "dcmtk/dcmdata/dcrledrg.h"
#include "dcmtk/dcmjpeg/djdecode.h"
#include "dcmtk/dcmjpls/djdecode.h"

namespace {
// DCMTK hands every codec a parameter object; the JPEG 2000 decoder needs none of its own.
class CJpeg2000Parameter : public DcmCodecParameter
{
public:
    DcmCodecParameter* clone() const override { return new CJpeg2000Parameter; }
    const char* className() const override { return "CJpeg2000Parameter"; }
};

class CRegistration
{
public:
    CRegistration()
    {
        DcmRLEDecoderRegistration::registerCodecs();
        DJDecoderRegistration::registerCodecs(EDC_photometricInterpretation);
        DJLSDecoderRegistration::registerCodecs();
        // The codec list keeps these pointers and copies nothing, so the members must live until
        // they are deregistered. There is one decoder object for each transfer syntax.
        DcmCodecList::registerCodec(&m_lossless, nullptr, &m_parameter);
        DcmCodecList::registerCodec(&m_lossy, nullptr, &m_parameter);
    }
    ~CRegistration()
    {
        DcmCodecList::deregisterCodec(&m_lossy);
        DcmCodecList::deregisterCodec(&m_lossless);
        DJLSDecoderRegistration::cleanup();
        DJDecoderRegistration::cleanup();
        DcmRLEDecoderRegistration::cleanup();
    }

private:
    CJpeg2000Parameter m_parameter;
    CJpeg2000Decoder m_lossless{EXS_JPEG2000LosslessOnly};
    CJpeg2000Decoder m_lossy{EXS_JPEG2000};
};
}

void CDicomCodecs::EnsureRegistered()
{
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static CRegistration registration;
}
