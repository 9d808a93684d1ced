/*
 * Feeds DCMTK the bytes of a shared open file and remembers where long values were left in it.
 * DCMTK calls the stream, whose base class draws on the producer, and the stream reports what was
 * read or skipped to the source for its item count. For a value left behind, newFactory records
 * the current position, and the factory later builds a new stream starting there. Streams and
 * factories share ownership of the source, but once it is closed, new reads from it fail.
 */
#include "CDicomFileStream.h"
#include "CDicomFileSource.h"
#include "dcmtk/dcmdata/dcerror.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The bytes of the file at a position of its own, through a small window: DCMTK reads a header in
// pieces of a few bytes and skips what it leaves in the file, so each window is read where it is
// needed and a large read goes straight into its target.
class CFileProducer : public DcmProducer
{
public:
    explicit CFileProducer(std::shared_ptr<CDicomFileSource> pSource) : m_pSource(std::move(pSource)) {}
    OFBool good() const override { return m_status.good(); }
    OFCondition status() const override { return m_status; }
    // A failed producer also counts as ended, so a caller looping until the end of the stream
    // stops.
    OFBool eos() override { return m_nAt >= m_pSource->Size() || m_status.bad(); }
    offile_off_t avail() override { return m_status.good() ? m_pSource->Size() - m_nAt : 0; }

    offile_off_t read(void* buf, offile_off_t buflen) override
    {
        if (m_status.bad() || buflen <= 0 || !buf)
            return 0;
        unsigned char* target = static_cast<unsigned char*>(buf);
        offile_off_t result = 0;
        while (result < buflen && m_nAt < m_pSource->Size()) {
            // After a window filled at offset 132, a read at 140 copies from window offset 8. A
            // read that runs past the window's end takes what is there, and the next turn of the
            // loop fetches the rest.
            if (m_nAt >= m_nWindowAt && m_nAt < m_nWindowAt + static_cast<LONGLONG>(m_nWindow)) {
                const size_t nOffset = static_cast<size_t>(m_nAt - m_nWindowAt);
                const size_t n = std::min<size_t>(m_nWindow - nOffset, static_cast<size_t>(buflen - result));
                std::memcpy(target + result, m_window.data() + nOffset, n);
                result += n;
                m_nAt += n;
            } else if (buflen - result >= kWindow) {
                // Capped so that the count fits a DWORD; the loop asks again for what remains.
                const DWORD nWant = static_cast<DWORD>(std::min<offile_off_t>(buflen - result, 1 << 30));
                const DWORD n = m_pSource->ReadAt(m_nAt, target + result, nWant);
                if (n == 0)
                    break;
                result += n;
                m_nAt += n;
            } else {
                m_window.resize(kWindow);
                m_nWindowAt = m_nAt;
                m_nWindow = m_pSource->ReadAt(m_nAt, m_window.data(), kWindow);
                if (m_nWindow == 0)
                    break;
            }
        }
        // A short read at the file's end is normal and leaves the status good; only one that stops
        // earlier is an error.
        if (result < buflen && m_nAt < m_pSource->Size())
            m_status = EC_InvalidStream;  // the file could not be read, or was let go
        return result;
    }

    offile_off_t skip(offile_off_t skiplen) override
    {
        if (m_status.bad() || skiplen <= 0)
            return 0;
        const offile_off_t n = std::min<offile_off_t>(skiplen, m_pSource->Size() - m_nAt);
        // Only the position moves. The window is kept, since read checks whether the position lies
        // inside it before using it.
        m_nAt += n;
        return n;
    }

    void putback(offile_off_t num) override
    {
        if (m_status.good() && num > 0) {
            // Going back needs no stored bytes: if the position falls before the window, the next
            // read fetches them from the file again. Only a move before the file's start fails.
            if (num > m_nAt)
                m_status = EC_PutbackFailed;
            else
                m_nAt -= num;
        }
    }

private:
    static const size_t kWindow = 4096;
    std::shared_ptr<CDicomFileSource> m_pSource;
    OFCondition m_status = EC_Normal;
    LONGLONG m_nAt = 0;  // the next byte's offset in the file
    std::vector<unsigned char> m_window;
    LONGLONG m_nWindowAt = 0;
    size_t m_nWindow = 0;
};

// Makes a stream over the same file, at the place a value was left.
class CFileAt : public DcmInputStreamFactory
{
public:
    CFileAt(std::shared_ptr<CDicomFileSource> pSource, offile_off_t nAt) : m_pSource(std::move(pSource)), m_nAt(nAt) {}
    DcmInputStream* create() const override
    {
        CDicomFileStream* p = new CDicomFileStream(m_pSource);
        // The new stream starts at offset 0, so skipping by the recorded offset lands on the
        // value's first byte.
        p->skip(m_nAt);
        return p;
    }
    DcmInputStreamFactory* clone() const override { return new CFileAt(m_pSource, m_nAt); }
    DcmInputStreamFactoryType ident() const override { return DFT_DcmInputFileStreamFactory; }

private:
    std::shared_ptr<CDicomFileSource> m_pSource;
    offile_off_t m_nAt;
};
}

CDicomFileStream::CDicomFileStream(std::shared_ptr<CDicomFileSource> pSource)
    : CDicomFileStream(new CFileProducer(pSource), pSource)
{
}

CDicomFileStream::CDicomFileStream(DcmProducer* pProducer, std::shared_ptr<CDicomFileSource> pSource)
    : DcmInputStream(pProducer), m_pProducer(pProducer), m_pSource(std::move(pSource))
{
}

CDicomFileStream::~CDicomFileStream()
{
    delete m_pProducer;
}

OFBool CDicomFileStream::good() const
{
    return !m_pSource->OverBudget() && DcmInputStream::good();
}

OFCondition CDicomFileStream::status() const
{
    // Being over budget is reported as an error of the stream itself, so DCMTK's parser gives up
    // instead of taking the empty reads for the file's end.
    return m_pSource->OverBudget() ? EC_IllegalCall : DcmInputStream::status();
}

offile_off_t CDicomFileStream::read(void* buf, offile_off_t buflen)
{
    if (m_pSource->OverBudget())
        return 0;
    // Counted as DCMTK gets the bytes, after any inflating.
    const offile_off_t nAt = tell();
    const offile_off_t n = DcmInputStream::read(buf, buflen);
    m_pSource->Delivered(static_cast<const unsigned char*>(buf), static_cast<size_t>(n), nAt);
    return n;
}

offile_off_t CDicomFileStream::skip(offile_off_t skiplen)
{
    // The start of the skipped value, which the source compares with the end of the last item tag
    // to recognise a fragment.
    const offile_off_t nAt = tell();
    const offile_off_t n = DcmInputStream::skip(skiplen);
    m_pSource->Skipped(nAt);
    return n;
}

DcmInputStreamFactory* CDicomFileStream::newFactory() const
{
    // Once a decompression filter is installed, the current producer is that filter and tell
    // counts inflated bytes, which cannot be used as a file offset.
    if (currentProducer() != m_pProducer)
        return nullptr;
    return new CFileAt(m_pSource, tell());
}
