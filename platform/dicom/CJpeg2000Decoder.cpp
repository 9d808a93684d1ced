/*
 * Decodes JPEG 2000 pixel data for DCMTK by means of OpenJPEG, either all frames at once (decode)
 * or a single one (decodeFrame). Both read the image's geometry from the dataset, find the
 * fragments that make up a frame, join them in memory and have DecodeOneFrame check and decode
 * them into the caller's buffer. The dataset's geometry rules: a codestream that declares another
 * size or number of components is refused, because the buffers are sized from the dataset. The
 * colour model is worked out separately, from the dataset and the first fragment's header.
 */
#include "CJpeg2000Decoder.h"
#include <algorithm>
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "dcmtk/dcmdata/dcvrpobw.h"
#include "dcmtk/dcmdata/dcstack.h"
#include <openjpeg.h>
#include <cstring>
#include <vector>

// A module number of its own, so that these conditions never equal one of DCMTK's.
makeOFConditionConst(EC_J2KDamagedData, 0x4A32, 1, OF_error, "JPEG 2000 codestream cannot be decoded");
makeOFConditionConst(EC_J2KGeometryMismatch, 0x4A32, 2, OF_error, "JPEG 2000 image does not match the dataset");
makeOFConditionConst(EC_J2KMissingFragments, 0x4A32, 3, OF_error, "JPEG 2000 frame fragments not found");

// The image as the dataset describes it, filled by ReadGeometry. A frame of 512 x 512 with one
// 16-bit sample takes 512 * 512 * 1 * 2 = 524288 bytes.
struct CJpeg2000Decoder::Geometry
{
    Uint16 rows = 0, columns = 0, samples = 0, bitsAllocated = 0, planar = 0;
    Uint32 frames = 1;
    size_t bytesPerSample = 1;
    size_t FrameBytes() const { return size_t(rows) * columns * samples * bytesPerSample; }
};

namespace {
// OpenJPEG reads the gathered codestream from memory.
struct MemoryStream
{
    const Uint8* data;
    size_t size;
    size_t pos;
};

// Gives what is left when less than n remains, and OpenJPEG's end-of-stream value of -1, not 0,
// when nothing is.
OPJ_SIZE_T ReadStream(void* buffer, OPJ_SIZE_T n, void* user)
{
    MemoryStream* s = static_cast<MemoryStream*>(user);
    if (s->pos >= s->size)
        return static_cast<OPJ_SIZE_T>(-1);
    size_t count = std::min<size_t>(n, s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, count);
    s->pos += count;
    return count;
}

// Moves by n but stays within the data, and returns the distance really moved. With 100 bytes and
// pos 90, a skip of 20 moves 10; with pos 5, a skip of -20 moves -5.
OPJ_OFF_T SkipStream(OPJ_OFF_T n, void* user)
{
    MemoryStream* s = static_cast<MemoryStream*>(user);
    OPJ_OFF_T room = n < 0 ? -static_cast<OPJ_OFF_T>(s->pos) : static_cast<OPJ_OFF_T>(s->size - s->pos);
    OPJ_OFF_T step = n < 0 ? std::max(n, room) : std::min(n, room);
    s->pos = static_cast<size_t>(static_cast<OPJ_OFF_T>(s->pos) + step);
    return step;
}

// Unlike a skip, a target outside the data fails and leaves pos alone. The end itself is allowed;
// the next read then reports the end of the stream.
OPJ_BOOL SeekStream(OPJ_OFF_T n, void* user)
{
    MemoryStream* s = static_cast<MemoryStream*>(user);
    if (n < 0 || static_cast<size_t>(n) > s->size)
        return OPJ_FALSE;
    s->pos = static_cast<size_t>(n);
    return OPJ_TRUE;
}

// Swallows OpenJPEG's messages; a failure is reported through the OFCondition alone.
void Quiet(const char*, void*) {}

// Accepts a bare codestream, whose SOC marker must be followed directly by SIZ, or the signature
// box of a JP2 file. The length is tested before the bytes, so a short fragment is never read past
// its end.
bool IsCodestreamStart(const Uint8* p, Uint32 n)
{
    static const Uint8 kJp2Signature[] = {0, 0, 0, 12, 'j', 'P', ' ', ' '};
    return (n >= 4 && p[0] == 0xFF && p[1] == 0x4F && p[2] == 0xFF && p[3] == 0x51) ||
           (n >= 8 && std::memcmp(p, kJp2Signature, 8) == 0);
}

// Whether the codestream's main header asks for the multiple-component transform (the COD
// marker's MCT byte); a JP2 file is searched for its codestream first.
bool UsesColourTransform(const Uint8* p, size_t n)
{
    size_t i = 0;
    while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] == 0x4F))
        ++i;
    // Steps over SOC and walks the marker segments. If no SOC was found, i is now past the end and
    // the loop does not run.
    for (i += 2; i + 4 <= n;) {
        if (p[i] != 0xFF)
            return false;
        Uint8 marker = p[i + 1];
        if (marker == 0x90 || marker == 0x93)  // a tile begins: the main header is over
            return false;
        // The length counts its own two bytes but not the marker's, hence the 2 added for the next
        // step: a segment of length 12 puts the next marker 14 bytes on.
        size_t length = size_t(p[i + 2]) << 8 | p[i + 3];
        // In COD the length is at i + 2, the style at i + 4, the progression order at i + 5 and
        // the layers at i + 6 and i + 7, which puts the MCT byte at i + 8.
        if (marker == 0x52)
            return i + 9 <= n && p[i + 8] != 0;
        i += 2 + length;
    }
    return false;
}

OFCondition DatasetOf(const DcmStack& objStack, DcmItem*& dataset)
{
    // Works on a copy, since popping would change the caller's stack. The element below the pixel
    // data may be an item as well as the dataset, as in an icon image sequence.
    DcmStack localStack(objStack);
    (void)localStack.pop();  // the pixel data element
    DcmObject* object = localStack.pop();
    if (!object || (object->ident() != EVR_dataset && object->ident() != EVR_item))
        return EC_InvalidTag;
    dataset = static_cast<DcmItem*>(object);
    return EC_Normal;
}

bool IsColourTransformModel(const OFString& model) { return model == "YBR_ICT" || model == "YBR_RCT"; }
}

// Reads the attributes that size the buffers and refuses what the copy loops cannot handle: empty
// images, sample counts other than 1 or 3, and more than 16 bits. Planar configuration is read
// only for colour and stays 0 otherwise.
OFCondition CJpeg2000Decoder::ReadGeometry(DcmItem* dataset, DcmPixelSequence* pixSeq, Geometry& g)
{
    if (dataset->findAndGetUint16(DCM_Rows, g.rows).bad() || dataset->findAndGetUint16(DCM_Columns, g.columns).bad() ||
        dataset->findAndGetUint16(DCM_SamplesPerPixel, g.samples).bad() ||
        dataset->findAndGetUint16(DCM_BitsAllocated, g.bitsAllocated).bad())
        return EC_TagNotFound;
    if (g.rows == 0 || g.columns == 0 || (g.samples != 1 && g.samples != 3) || g.bitsAllocated == 0 ||
        g.bitsAllocated > 16)
        return EC_InvalidValue;
    g.bytesPerSample = g.bitsAllocated > 8 ? 2 : 1;
    if (g.samples > 1)
        dataset->findAndGetUint16(DCM_PlanarConfiguration, g.planar);
    Sint32 frames = 1;
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1)
        frames = 1;
    // No more frames than fragments after the offset table.
    if (pixSeq->card() < 2)
        return EC_J2KMissingFragments;
    // Item 0 is the offset table, so 11 items hold at most 10 frames. A dataset claiming 1000
    // frames is cut to 10 here, which also limits what decode allocates.
    g.frames = std::min<Uint32>(static_cast<Uint32>(frames), static_cast<Uint32>(pixSeq->card() - 1));
    return EC_Normal;
}

// Counts the fragments of frameNo, which must begin at firstItem; 0 means that they cannot be
// told. The last frame takes all that is left. With 3 frames in 4 items each frame has one
// fragment; with 3 frames in 7 items the fragments have to be searched for the next start.
Uint32 CJpeg2000Decoder::FragmentsOfFrame(DcmPixelSequence* pixSeq, const Geometry& g, Uint32 frameNo,
                                          Uint32 firstItem)
{
    Uint32 items = static_cast<Uint32>(pixSeq->card());
    if (firstItem >= items)
        return 0;
    if (g.frames <= 1 || frameNo + 1 == g.frames)
        return items - firstItem;
    if (g.frames + 1 == items)
        return 1;
    // Several fragments a frame: the next frame begins where a fragment begins a codestream.
    for (Uint32 next = firstItem + 1; next < items; ++next) {
        DcmPixelItem* item = nullptr;
        Uint8* data = nullptr;
        if (pixSeq->getItem(item, next).bad() || item->getUint8Array(data).bad())
            return 0;
        if (data && IsCodestreamStart(data, item->getLength()))
            return next - firstItem;
    }
    // This is not the last frame, yet no later fragment begins a codestream, so the frames cannot
    // be separated.
    return 0;
}

namespace {
// Whether the codestream's size (its SIZ marker segment, after SOC) is the image's, checked
// before OpenJPEG sees it: OpenJPEG's header reading alone allocates for every tile the size
// declares, hundreds of MB for a damaged one. A codestream without a whole SIZ where one is
// looked for is left to OpenJPEG to refuse.
OFCondition CheckSize(const std::vector<Uint8>& stream, Uint32 nColumns, Uint32 nRows, Uint16 nSamples)
{
    static const Uint8 kStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
    const size_t nLook = std::min<size_t>(stream.size(), 4096);  // a JP2 file's header boxes come first
    auto at = std::search(stream.begin(), stream.begin() + nLook, kStart, kStart + 4);
    // Both markers take 4 bytes, so i is the index of the segment's length field. The fixed part
    // of the segment is 38 bytes from there, which the next test makes sure of.
    const size_t i = static_cast<size_t>(at - stream.begin()) + 4;  // Lsiz
    if (at == stream.begin() + nLook || i + 38 > stream.size())
        return EC_Normal;
    auto u32 = [&](size_t k) {
        return Uint32(stream[k]) << 24 | Uint32(stream[k + 1]) << 16 | Uint32(stream[k + 2]) << 8 | stream[k + 3];
    };
    // Counted from the length field, the image's far corner is at 4 and 8, its origin at 12 and
    // 16, and the component count at 36. The image's size is the difference, not the far corner
    // alone.
    const Uint32 x1 = u32(i + 4), y1 = u32(i + 8), x0 = u32(i + 12), y0 = u32(i + 16);
    const Uint16 comps = static_cast<Uint16>(stream[i + 36] << 8 | stream[i + 37]);
    // A segment whose length does not hold its components, or that the stream cuts, is damaged
    // rather than of another size: OpenJPEG refuses it before it allocates anything.
    const size_t nLength = size_t(stream[i]) << 8 | stream[i + 1];
    // Each component adds 3 bytes, so three components need a length of 38 + 9 = 47.
    if (nLength != 38 + 3 * size_t(comps) || i + nLength > stream.size())
        return EC_Normal;
    // The order matters: the values are unsigned, and a difference taken with x1 below x0 would
    // wrap to a huge number.
    if (x1 > x0 && y1 > y0 && x1 - x0 == nColumns && y1 - y0 == nRows && comps == nSamples)
        return EC_Normal;
    // No DICOM image is wider or taller than 65535: such a size is damage, not another image.
    return x1 <= x0 || y1 <= y0 || x1 - x0 > 65535 || y1 - y0 > 65535 ? EC_J2KDamagedData : EC_J2KGeometryMismatch;
}
}

// Decodes the frame whose first fragment is item into buffer, which must hold g.FrameBytes()
// bytes. Once the fragments are gathered, item moves on to the next frame's first fragment, even
// if decoding then fails.
OFCondition CJpeg2000Decoder::DecodeOneFrame(DcmPixelSequence* pixSeq, const Geometry& g, Uint32 frameNo,
                                             Uint32& item, Uint8* buffer)
{
    Uint32 count = FragmentsOfFrame(pixSeq, g, frameNo, item);
    if (count == 0)
        return EC_J2KMissingFragments;
    std::vector<Uint8> stream;
    for (Uint32 i = item; i < item + count; ++i) {
        DcmPixelItem* fragment = nullptr;
        Uint8* data = nullptr;
        if (pixSeq->getItem(fragment, i).bad() || fragment->getUint8Array(data).bad())
            return EC_J2KMissingFragments;
        if (data)
            stream.insert(stream.end(), data, data + fragment->getLength());
    }
    item += count;
    if (stream.size() < 4)
        return EC_J2KDamagedData;
    OFCondition size = CheckSize(stream, g.columns, g.rows, g.samples);
    if (size.bad())
        return size;

    MemoryStream memory = {stream.data(), stream.size(), 0};
    // A bare codestream begins with 0xFF, while a JP2 file begins with a box length whose first
    // byte is 0 and whose type follows at index 4.
    bool jp2 = stream[0] == 0 && stream.size() >= 8 && stream[4] == 'j';
    opj_codec_t* codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_stream_t* s = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_image_t* image = nullptr;
    OFCondition result = EC_Normal;
    if (!codec || !s) {
        result = EC_MemoryExhausted;
    } else {
        opj_set_error_handler(codec, Quiet, nullptr);
        opj_set_warning_handler(codec, Quiet, nullptr);
        opj_set_info_handler(codec, Quiet, nullptr);
        // The stream only points to memory, a local that outlives it because the stream is
        // destroyed before the return. There is nothing to free, hence no free function.
        opj_stream_set_user_data(s, &memory, nullptr);
        opj_stream_set_user_data_length(s, memory.size);
        opj_stream_set_read_function(s, ReadStream);
        opj_stream_set_skip_function(s, SkipStream);
        opj_stream_set_seek_function(s, SeekStream);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(s, codec, &image))
            result = EC_J2KDamagedData;
        // The codestream's size is checked before it is decoded: decoding allocates for what the
        // codestream declares, and a damaged one may declare far more than the dataset's image.
        else if (image->numcomps != g.samples || image->x1 - image->x0 != g.columns || image->y1 - image->y0 != g.rows)
            result = EC_J2KGeometryMismatch;
        else if (!opj_decode(codec, s, image) || !opj_end_decompress(codec, s))
            result = EC_J2KDamagedData;
    }
    if (result.good()) {
        // The whole image matched above, but a component can still be subsampled and hold fewer
        // samples than rows * columns. The copy below reads that many from each one, so every
        // component must be full size and have data.
        bool fits = image->numcomps == g.samples;
        for (OPJ_UINT32 c = 0; fits && c < image->numcomps; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            fits = comp.w == g.columns && comp.h == g.rows && comp.dx == 1 && comp.dy == 1 && comp.data;
        }
        if (!fits)
            result = EC_J2KGeometryMismatch;
    }
    if (result.good()) {
        size_t pixels = size_t(g.rows) * g.columns;
        // start and step count samples, not bytes. For the third component (c = 2) and pixel 10 of
        // a 100-pixel image, the sample goes to 2 + 10 * 3 = 32 by pixel, or to 200 + 10 = 210 by
        // plane.
        for (Uint16 c = 0; c < g.samples; ++c) {
            const OPJ_INT32* from = image->comps[c].data;
            // Colour by pixel or by plane, as the dataset says.
            size_t start = g.planar == 1 ? c * pixels : c, step = g.planar == 1 ? 1 : g.samples;
            if (g.bytesPerSample == 1) {
                for (size_t i = 0; i < pixels; ++i)
                    buffer[start + i * step] = static_cast<Uint8>(from[i]);
            } else {
                // OpenJPEG gives 32-bit integers. The cast keeps the low bits, so a signed sample
                // stays in two's complement: -5 is stored as 0xFFFB.
                Uint16* to = reinterpret_cast<Uint16*>(buffer);
                for (size_t i = 0; i < pixels; ++i)
                    to[start + i * step] = static_cast<Uint16>(from[i]);
            }
        }
    }
    // Reached by success and failure alike once the codec and stream were asked for; each may be
    // null when its creation failed.
    if (image)
        opj_image_destroy(image);
    if (s)
        opj_stream_destroy(s);
    if (codec)
        opj_destroy_codec(codec);
    return result;
}

// Decodes all frames into one new array owned by uncompressedPixelData. The dataset's colour model
// and removeOldRep change only after the last frame succeeded, so a failure leaves the header
// describing the compressed data.
OFCondition CJpeg2000Decoder::decode(const DcmRepresentationParameter*, DcmPixelSequence* pixSeq,
                                     DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter* cp,
                                     const DcmStack& objStack, OFBool& removeOldRep) const
{
    DcmItem* dataset = nullptr;
    OFCondition result = DatasetOf(objStack, dataset);
    Geometry g;
    if (result.good())
        result = ReadGeometry(dataset, pixSeq, g);
    OFString model;
    // Must come before the header is rewritten at the end, since the model is derived from the
    // stored one.
    if (result.good())
        result = determineDecompressedColorModel(nullptr, pixSeq, cp, dataset, model);
    if (result.bad())
        return result;
    size_t total = g.FrameBytes() * g.frames;
    // The length must fit the 32-bit length of a DICOM element, also after rounding up to an even
    // number.
    if (total > 0xFFFFFFF0u)
        return EC_InvalidValue;
    Uint16* words = nullptr;
    // The array is made of 16-bit words, so an odd number of bytes is rounded up: 5 bytes take 3
    // words.
    result = uncompressedPixelData.createUint16Array(static_cast<Uint32>((total + 1) / 2), words);
    if (result.bad())
        return result;
    Uint8* out = reinterpret_cast<Uint8*>(words);
    Uint32 item = 1;  // item 0 is the offset table
    for (Uint32 frame = 0; frame < g.frames && result.good(); ++frame)
        result = DecodeOneFrame(pixSeq, g, frame, item, out + frame * g.FrameBytes());
    if (result.good()) {
        // The header now describes the decoded samples.
        removeOldRep = OFTrue;
        result = dataset->putAndInsertString(DCM_PhotometricInterpretation, model.c_str());
    }
    return result;
}

// Decodes one frame, counted from 0. startFragment is 0 when the caller does not know where the
// frame begins; on success it is the first fragment of the next frame, so a caller reading in
// order can pass it back and spare the search.
OFCondition CJpeg2000Decoder::decodeFrame(const DcmRepresentationParameter*, DcmPixelSequence* fromPixSeq,
                                          const DcmCodecParameter* cp, DcmItem* dataset, Uint32 frameNo,
                                          Uint32& startFragment, void* buffer, Uint32 bufSize,
                                          OFString& decompressedColorModel) const
{
    if (!dataset || !fromPixSeq || !buffer)
        return EC_IllegalCall;
    Geometry g;
    OFCondition result = ReadGeometry(dataset, fromPixSeq, g);
    if (result.bad())
        return result;
    if (frameNo >= g.frames || bufSize < g.FrameBytes())
        return EC_IllegalCall;
    if (startFragment == 0 &&
        determineStartFragment(frameNo, static_cast<Sint32>(g.frames), fromPixSeq, startFragment).bad()) {
        // No usable offset table: counted through the frames before it.
        startFragment = 1;
        // Starts after the offset table and adds up the fragments of each earlier frame. With two
        // per frame, frame 3 begins at 1 + 3 * 2 = 7.
        for (Uint32 frame = 0; frame < frameNo; ++frame) {
            Uint32 count = FragmentsOfFrame(fromPixSeq, g, frame, startFragment);
            if (count == 0)
                return EC_J2KMissingFragments;
            startFragment += count;
        }
    }
    result = DecodeOneFrame(fromPixSeq, g, frameNo, startFragment, static_cast<Uint8*>(buffer));
    if (result.good())
        result = determineDecompressedColorModel(nullptr, fromPixSeq, cp, dataset, decompressedColorModel);
    return result;
}

// This codec only decodes, so both encode overloads refuse.
OFCondition CJpeg2000Decoder::encode(const Uint16*, const Uint32, const DcmRepresentationParameter*,
                                     DcmPixelSequence*&, const DcmCodecParameter*, DcmStack&, OFBool&) const
{
    return EC_IllegalCall;
}

OFCondition CJpeg2000Decoder::encode(const E_TransferSyntax, const DcmRepresentationParameter*, DcmPixelSequence*,
                                     const DcmRepresentationParameter*, DcmPixelSequence*&, const DcmCodecParameter*,
                                     DcmStack&, OFBool&) const
{
    return EC_IllegalCall;
}

// Each object serves the one transfer syntax it was made with, and only towards uncompressed data.
OFBool CJpeg2000Decoder::canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const
{
    return oldRepType == m_xfer && DcmXfer(newRepType).isNotEncapsulated();
}

// Tells which colour model the decoded samples have. Models other than YBR_ICT and YBR_RCT pass
// through unchanged; for these two the codestream decides, because the dataset may name a
// transform that the codestream does not use.
OFCondition CJpeg2000Decoder::determineDecompressedColorModel(const DcmRepresentationParameter*,
                                                              DcmPixelSequence* fromPixSeq, const DcmCodecParameter*,
                                                              DcmItem* dataset, OFString& decompressedColorModel) const
{
    if (!dataset)
        return EC_IllegalCall;
    OFCondition result = dataset->findAndGetOFString(DCM_PhotometricInterpretation, decompressedColorModel);
    if (result.bad() || !IsColourTransformModel(decompressedColorModel) || !fromPixSeq)
        return result;
    // Decoded through the inverse component transform the samples are RGB; without it, as stored.
    DcmPixelItem* first = nullptr;
    Uint8* data = nullptr;
    // Item 1 is the first fragment after the offset table, where the main header of the first
    // frame begins. If it cannot be read, the stored model stands.
    if (fromPixSeq->card() > 1 && fromPixSeq->getItem(first, 1).good() && first->getUint8Array(data).good() && data)
        decompressedColorModel = UsesColourTransform(data, first->getLength()) ? "RGB" : "YBR_FULL";
    return EC_Normal;
}
