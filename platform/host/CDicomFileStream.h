// A DCMTK input stream over a file the viewer keeps open (CDicomFileSource), which lets DCMTK leave
// a long value in the file until it is used, as its own file stream does, whatever the characters
// of the file's path: opening a multi-frame file reads its header and, when shown, one frame's
// fragments, not every frame's.
#pragma once
#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcistrma.h"
#include <memory>

class CDicomFileSource;

class CDicomFileStream : public DcmInputStream
{
public:
    // Reads the file from its start.
    explicit CDicomFileStream(std::shared_ptr<CDicomFileSource> pSource);
    ~CDicomFileStream() override;
    // As DCMTK's, but failing once the file's item count is over its budget (CDicomFileSource),
    // which counts the item tags in the bytes DCMTK gets (inflated when the file is deflated).
    OFBool good() const override;
    OFCondition status() const override;
    offile_off_t read(void* buf, offile_off_t buflen) override;
    offile_off_t skip(offile_off_t skiplen) override;
    // Where a value left in the file is read from when it is used; none when the stream is
    // inflated (deflated syntax: its positions are not the file's), so DCMTK reads the value now.
    DcmInputStreamFactory* newFactory() const override;

private:
    explicit CDicomFileStream(DcmProducer* pProducer, std::shared_ptr<CDicomFileSource> pSource);
    DcmProducer* m_pProducer;  // owned; the base keeps its address
    std::shared_ptr<CDicomFileSource> m_pSource;
};
