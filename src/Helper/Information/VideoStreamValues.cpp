/*
 * Fills one set of stream values from several sources: the decoder's connection types, the
 * renderer's quality figures, the decoder's codec API and its property set. The readers write into
 * the same fields and convert each source's units on the way, so where two sources deliver the
 * same value the later call wins. Fields that no source delivers keep what they held before.
 * StreamType is not stored but worked out from the FourCC, so it must be asked after the reading
 * is done.
 */
#include "Helper/Information/VideoStreamValues.h"

#include "Helper/HelperCommon.h"
#include "Helper/VariantCopyTo.h"
#include "Outside/Ids/VideoDecoderProperties.h"
#include "Platform/Filters/MediaType.h"

#include <algorithm>
#include <array>
#include <optional>

namespace DirectShowHelper
{
namespace
{
// REFERENCE_TIME counts units of 100 ns. A frame time of 400,000 units gives 10,000,000 / 400,000
// = 25 frames per second.
constexpr double kTimeUnitsPerSecond = 10'000'000;
// Turns the property set's kilobytes of 1000 bytes into bits: a delivered 500 becomes 4,000,000.
constexpr DWORD kBitsPerKilobyte = 8000;

struct FourccType
{
    std::wstring_view fourcc;
    QVPCVideoStreamType eType;
};

// Every other FourCC has no type code of its own.
constexpr FourccType VideoStreamTypeMap[] = {
    {L"MPG1", QVPC_VIDEO_STREAM_MPEG1}, {L"MPEG", QVPC_VIDEO_STREAM_MPEG1}, {L"MPG2", QVPC_VIDEO_STREAM_MPEG2},
    {L"ZDIG", QVPC_VIDEO_STREAM_ZDIG},  {L"H263", QVPC_VIDEO_STREAM_H263},  {L"FLV1", QVPC_VIDEO_STREAM_FLV1},
    {L"AVC1", QVPC_VIDEO_STREAM_AVC},   {L"WVC1", QVPC_VIDEO_STREAM_VC1},   {L"WMV3", QVPC_VIDEO_STREAM_WMV3},
};

// Holds the subtype by address, because the GUIDs are external objects: their addresses can stand
// in a constexpr table, while their values need not be known to the compiler.
struct NamedSubType
{
    const GUID* pSubType;
    LPCWSTR pszFourcc;
    LPCWSTR pszCompressorName;
};

constexpr NamedSubType kNamedSubTypes[] = {
    {&MEDIASUBTYPE_MPEG1Packet, L"MPEG", L"MPEG-1"},
    {&MEDIASUBTYPE_MPEG1Payload, L"MPEG", L"MPEG-1"},
    {&MEDIASUBTYPE_MPEG2_VIDEO, L"MPG2", L"MPEG-2"},
    {&MEDIASUBTYPE_H264, L"H264", L"AVC"},
};

// What the two kinds of video format block have to say.
struct VideoFormat
{
    // In units of 100 ns; zero or less means that the frame rate is not known.
    REFERENCE_TIME timePerFrame;
    DWORD dwBitRate;
    SIZE size;
    // Empty when the format block has no ratio or one with a zero side.
    std::optional<SIZE> aspectRatio;
};

// A template because the two header structures name these members alike but place them at
// different offsets, so neither can be read through the other.
template <class Header>
VideoFormat ReadHeader(const Header& header, std::optional<SIZE> aspectRatio)
{
    // A bitmap height is negative when the rows run from top to bottom, so a biHeight of -1080 has
    // to be read as 1080.
    const auto magnitude = [](LONGLONG llValue) { return static_cast<LONG>(std::abs(llValue)); };
    const SIZE size{magnitude(header.bmiHeader.biWidth), magnitude(header.bmiHeader.biHeight)};
    return {header.AvgTimePerFrame, header.dwBitRate, size, aspectRatio};
}

// Empty for any other format type, so the callers must test the result before they use a field of
// it.
std::optional<VideoFormat> ReadVideoFormat(const AM_MEDIA_TYPE& mt)
{
    if (const auto* pHeader = FormatAs<VIDEOINFOHEADER>(mt); pHeader && mt.formattype == FORMAT_VideoInfo)
        return ReadHeader(*pHeader, std::nullopt);

    const auto* pHeader = FormatAs<VIDEOINFOHEADER2>(mt);
    // An MPEG2VIDEOINFO begins with a VIDEOINFOHEADER2, which is why one cast serves both format
    // types.
    if (!pHeader || (mt.formattype != FORMAT_VideoInfo2 && mt.formattype != FORMAT_MPEG2Video))
        return std::nullopt;

    // A ratio with a zero side counts as absent, which lets ReadMediaTypes fall back to the
    // picture size.
    const SIZE ratio{static_cast<LONG>(pHeader->dwPictAspectRatioX), static_cast<LONG>(pHeader->dwPictAspectRatioY)};
    return ReadHeader(*pHeader, ratio.cx != 0 && ratio.cy != 0 ? std::optional(ratio) : std::nullopt);
}

// Leaves the value empty when the decoder does not have the property. The log names a failed conversion by the call.
template <class T>
HRESULT ReadCodecProperty(ICodecAPI* pCodecAPI, REFGUID property, std::optional<T>& value, const char* call)
{
    // ReadCodecApi passes the same variable for several properties. Without the reset, a property
    // that the decoder lacks would seem to have the value of the one before it.
    value.reset();
    CComVariant var;
    if (FAILED(pCodecAPI->GetValue(&property, &var)))
        return S_OK;
    // emplace makes an empty T for the conversion to fill. After a failed conversion the optional
    // still holds that T, so callers must return on failure before they look at it.
    return QV_LOG_IF_FAILED_AS("call", call, CComUtils::VariantCopyTo(var, &value.emplace()));
}

// Width in the high word, height in the low one: 0x07800438 gives 1920 x 1080. Each side is
// limited to 16 bits.
SIZE UnpackSize(LONG lPacked)
{
    return {HIWORD(lPacked), LOWORD(lPacked)};
}

HRESULT GetDecodingProperty(IKyPropertySet* pKyPropertySet, KY_PROPERTY_VIDEO_DECODING id, void* pData, ULONG ulSize,
                            ULONG* pulBytesReturned)
{
    return pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, id, nullptr, 0, pData, ulSize, pulBytesReturned);
}

// Writes the value only when the decoder delivers all of it, and answers S_OK only then.
template <class T>
HRESULT GetDecodingProperty(IKyPropertySet* pKyPropertySet, KY_PROPERTY_VIDEO_DECODING id, T& value)
{
    // The decoder writes into a local, so a partial delivery never reaches the caller's value.
    T delivered{};
    ULONG ulBytesReturned = 0;
    RETURN_IF_FAILED(GetDecodingProperty(pKyPropertySet, id, &delivered, sizeof(delivered), &ulBytesReturned));
    // S_FALSE passes every FAILED test. A caller that goes on to use the value must therefore
    // compare the result with S_OK.
    if (ulBytesReturned != sizeof(delivered))
        return S_FALSE;
    value = delivered;
    return S_OK;
}

// Asks twice: first without a buffer to learn the size, then for the text itself. The size is in
// bytes but the buffer gets that many wide characters, so a name of 14 bytes fills 7 of 14
// characters and zeros follow it. The name changes only when both calls succeed and the size is
// not zero.
HRESULT GetCompressorName(IKyPropertySet* pKyPropertySet, std::wstring& name)
{
    ULONG ulSize = 0;
    QV_RETURN_IF_FAILED_AS("call",
                           "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_COMPRESSOR_NAME, NULL, 0, "
                           "NULL, 0, &ulSize)",
                           GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_COMPRESSOR_NAME, nullptr, 0, &ulSize));
    if (ulSize == 0)
        return S_OK;

    // All zero, because the decoder need not terminate the name.
    std::wstring buffer(ulSize, L'\0');
    ULONG ulBytesReturned = 0;
    QV_RETURN_IF_FAILED_AS(
        "call",
        "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_COMPRESSOR_NAME, NULL, 0, "
        "reinterpret_cast<void*>(pwszName), ulSize, &ulBytesReturned)",
        GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_COMPRESSOR_NAME, buffer.data(), ulSize, &ulBytesReturned));
    // c_str() ends the copy at the first zero; assigning the buffer itself would carry its
    // trailing zeros into the name.
    name = buffer.c_str();
    return S_OK;
}
} // namespace

bool VideoStreamValues::AreVideoTypes(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt)
{
    // The input may still be packed, as PES packets or as encrypted DVD packs, and then its major
    // type is not MEDIATYPE_Video.
    const bool bVideoInput = inmt.majortype == MEDIATYPE_Video || inmt.majortype == MEDIATYPE_MPEG2_PES ||
                             inmt.majortype == MEDIATYPE_DVD_ENCRYPTED_PACK;
    return bVideoInput && outmt.majortype == MEDIATYPE_Video;
}

HRESULT VideoStreamValues::ReadMediaTypes(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt)
{
    if (!AreVideoTypes(inmt, outmt))
        return E_FAIL;

    // Each subtype stands in the table once, so at most one row applies. For a subtype that is not
    // listed, the FourCC and the compressor name stay as they are.
    for (const NamedSubType& named : kNamedSubTypes)
    {
        if (*named.pSubType != inmt.subtype)
            continue;
        fourcc = named.pszFourcc;
        compressorName = named.pszCompressorName;
    }

    const std::optional<VideoFormat> input = ReadVideoFormat(inmt);
    const std::optional<VideoFormat> output = ReadVideoFormat(outmt);
    // The output comes second, so its frame time wins when both have one: 333,667 at the input and
    // 400,000 at the output give 25, not 29.97.
    for (const auto& format : {input, output})
    {
        if (format && format->timePerFrame > 0)
            dblStreamFrameRate = kTimeUnitsPerSecond / static_cast<double>(format->timePerFrame);
    }
    // The bit rate is taken from the input alone, the stream as it enters the decoder, and the
    // size below from the output alone, the picture as it leaves.
    if (input && input->dwBitRate != 0)
        lBitRate = static_cast<LONG>(input->dwBitRate);
    if (output && output->size.cx != 0 && output->size.cy != 0)
        nativeResolution = output->size;
    // Must follow the assignment of nativeResolution, which stands in for a missing ratio: a 720 x
    // 576 picture without one gets 720:576.
    if (output)
        aspectRatio = output->aspectRatio.value_or(nativeResolution);
    return S_OK;
}

HRESULT VideoStreamValues::ReadQuality(IQualProp* pQualProp)
{
    int nFrameRate = 0;
    QV_RETURN_IF_FAILED(pQualProp->get_AvgFrameRate(&nFrameRate));
    // The renderer counts frames per hundred seconds, so 2997 means 29.97.
    dblPlaybackFrameRate = nFrameRate / 100.0;
    return S_OK;
}

// Stops at the first value that cannot be converted; the fields read up to then keep their new
// values. The pointer must not be null.
HRESULT VideoStreamValues::ReadCodecApi(ICodecAPI* pCodecAPI)
{
    std::optional<LONG> value;
    RETURN_IF_FAILED(
        ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderDXVA, value, "CComUtils::VariantCopyTo(var, &m_bUseDXVA)"));
    bUseDXVA = value.value_or(bUseDXVA);

    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderInterlaceMode, value,
                                       "CComUtils::VariantCopyTo(var, &lVal)"));
    // Every mode other than progressive counts as interlaced.
    if (value)
        bIsInterlaced = *value != kKyInterlaceModeProgressive;

    std::optional<CComBSTR> name;
    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderCompressorName, name,
                                       "CComUtils::VariantCopyTo(var, &m_bstrStreamCompressorName)"));
    if (name)
        compressorName = name->View();

    std::optional<LONGLONG> fraction;
    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderFrameRate, fraction,
                                       "CComUtils::VariantCopyTo(var, &llVal)"));
    // The low 32 bits hold the numerator and the high 32 bits the denominator: 30000 and 1001 give
    // 29.97. A missing property reads as 0 here, so it has a zero denominator too; that keeps the
    // old rate and also guards the dereference below.
    if (const DWORD dwDenominator = static_cast<DWORD>(fraction.value_or(0) >> 32); dwDenominator != 0)
        dblStreamFrameRate = static_cast<double>(static_cast<DWORD>(*fraction)) / dwDenominator;

    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderPlaybackFrameRate, value,
                                       "CComUtils::VariantCopyTo(var, &lVal)"));
    // Whole frames per second, unlike the hundredths that ReadQuality gets.
    if (value)
        dblPlaybackFrameRate = *value;

    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderBitRate, value,
                                       "CComUtils::VariantCopyTo(var, &m_lBitRate)"));
    lBitRate = value.value_or(lBitRate);

    RETURN_IF_FAILED(
        ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderResolution, value, "CComUtils::VariantCopyTo(var, &lVal)"));
    if (value)
        nativeResolution = UnpackSize(*value);

    RETURN_IF_FAILED(ReadCodecProperty(pCodecAPI, CODECAPI_KyVideoDecoderAspectRatio, value,
                                       "CComUtils::VariantCopyTo(var, &lVal)"));
    if (value)
        aspectRatio = UnpackSize(*value);
    return S_OK;
}

// The steps do not depend on each other. A failed one is logged and the next still runs, so S_OK
// does not mean that every value was delivered.
HRESULT VideoStreamValues::ReadPropertySet(IKyPropertySet* pKyPropertySet)
{
    if (!pKyPropertySet)
        return E_POINTER;

    CComPtr<IKyVideoDecoding> pVideoDecoding;
    if (SUCCEEDED(QV_LOG_IF_FAILED(pKyPropertySet->QueryInterface(&pVideoDecoding))))
        QV_LOG_IF_FAILED_AS("call", "pVideoDecoding->IsUsingDxVA(&m_bUseDXVA)", pVideoDecoding->IsUsingDxVA(&bUseDXVA));

    ULONG ulBytesReturned = 0;
    QV_LOG_IF_FAILED_AS("call",
                        "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_INTERLACING, NULL, 0, "
                        "reinterpret_cast<void*>(&m_bIsInterlaced), sizeof(m_bIsInterlaced), &ulBytesReturned)",
                        GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_INTERLACING, &bIsInterlaced,
                                            sizeof(bIsInterlaced), &ulBytesReturned));
    GetCompressorName(pKyPropertySet, compressorName);

    // Each byte is a character of its own, the least significant first.
    if (std::array<unsigned char, 4> bytes{};
        QV_LOG_IF_FAILED_AS("call",
                            "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_FOURCC, NULL, 0, "
                            "reinterpret_cast<void*>(&dwFourcc), sizeof(dwFourcc), &ulBytesReturned)",
                            GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_FOURCC, bytes)) == S_OK)
        fourcc.assign(bytes.begin(), std::ranges::find(bytes, 0));

    // Shared by both rates. Each is stored only after its own S_OK, so the movie rate cannot slip
    // into the playback rate.
    float fRate = 0;
    if (QV_LOG_IF_FAILED_AS("call",
                            "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_MOVIE_RATE, NULL, 0, "
                            "reinterpret_cast<void*>(&fMovieRate), sizeof(fMovieRate), &ulBytesReturned)",
                            GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_MOVIE_RATE, fRate)) == S_OK)
        dblStreamFrameRate = fRate;
    if (QV_LOG_IF_FAILED_AS("call",
                            "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_PLAYBACK_RATE, NULL, 0, "
                            "reinterpret_cast<void*>(&fPlaybackRate), sizeof(fPlaybackRate), &ulBytesReturned)",
                            GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_PLAYBACK_RATE, fRate)) == S_OK)
        dblPlaybackFrameRate = fRate;

    DWORD dwBitrate = 0;
    if (QV_LOG_IF_FAILED_AS("call",
                            "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_BITRATE, NULL, 0, "
                            "reinterpret_cast<void*>(&dwBitrate), sizeof(dwBitrate), &ulBytesReturned)",
                            GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_BITRATE, dwBitrate)) == S_OK)
        lBitRate = static_cast<LONG>(dwBitrate * kBitsPerKilobyte);

    // The result needs no test here or below, because the overload leaves the field alone unless
    // all of the value arrived.
    QV_LOG_IF_FAILED_AS("call",
                        "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_NATIVE_FRAME_SIZE, NULL, 0, "
                        "reinterpret_cast<void*>(&sizeNative), sizeof(sizeNative), &ulBytesReturned)",
                        GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_NATIVE_FRAME_SIZE, nativeResolution));
    QV_LOG_IF_FAILED_AS("call",
                        "pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, KY_PROPERTY_VD_ASPECT_RATIO, NULL, 0, "
                        "reinterpret_cast<void*>(&sizeAspect), sizeof(sizeAspect), &ulBytesReturned)",
                        GetDecodingProperty(pKyPropertySet, KY_PROPERTY_VD_ASPECT_RATIO, aspectRatio));
    return S_OK;
}

QVPCVideoStreamType VideoStreamValues::StreamType() const
{
    // Letter case counts: "AVC1" is found and "avc1" is not. An empty FourCC gives the unknown
    // type.
    const auto found = std::ranges::find(VideoStreamTypeMap, std::wstring_view(fourcc), &FourccType::fourcc);
    return found != std::end(VideoStreamTypeMap) ? found->eType : QVPC_VIDEO_STREAM_UNKNOWN;
}
} // namespace DirectShowHelper
