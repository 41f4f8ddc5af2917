/*
 * Fills the audio entries of the debug information from one of two sources: the media type of a
 * connection, or what the audio decoder reports of its input. Both ways end in the same two store
 * functions, which leave out empty texts and zeros, so a missing entry means that the value is not
 * known. The entry points return nothing: a failure ends the work early, and what was stored
 * before it stays in the dictionary.
 */
#include "ContentHandlerBase/Engine/Information/DebugInfoHelper.h"

#include "Outside/AudioFilters.h"
#include "Outside/Ids/AudioSubtypes.h"
#include "Platform/Filters/MediaType.h"
#include "Public/Ids/Diagnostics.h"
#include "RuntimeLogger/Log.h"

#include <bit>

namespace
{
namespace Key = QVPC::DebugInfo;

constexpr GUID kThreeIvx1 = FourCCSubtype(MAKEFOURCC('3', 'I', 'V', '1'));
constexpr GUID kThreeIvx2 = FourCCSubtype(MAKEFOURCC('3', 'I', 'V', '2'));
constexpr GUID kThreeIvxX = FourCCSubtype(MAKEFOURCC('3', 'I', 'V', 'X'));
// Wave format tags become subtypes in the same way as character codes, with the number in the
// first field of the GUID.
constexpr GUID kMp3 = FourCCSubtype(WAVE_FORMAT_MPEGLAYER3);
constexpr GUID kVorbisTag = FourCCSubtype(0x4317);
constexpr GUID kAacTag = FourCCSubtype(0x2803);

constexpr std::pair<const GUID*, const wchar_t*> kSubtypeNames[] = {
    {&MEDIASUBTYPE_AIFF, L"AIFF"},
    {&MEDIASUBTYPE_PCM, L"PCM"},
    {&kThreeIvx1, L"3ivX"},
    {&kThreeIvx2, L"3ivX"},
    {&kThreeIvxX, L"3ivX"},
    {&MEDIASUBTYPE_Vorbis2, L"Vorbis"},
    {&MEDIASUBTYPE_DOLBY_AC3, L"AC3"},
    {&MEDIASUBTYPE_WvexAudioPlus, L"WVEXAudioPlus"},
    {&MEDIASUBTYPE_DOLBY_AC3_SPDIF, L"AC3"},
    {&kMp3, L"MPEG Layer 3"},
    {&kVorbisTag, L"Vorbis"},
    {&kAacTag, L"AAC"},
};

constexpr std::pair<LONG, const wchar_t*> kStreamTypeNames[] = {
    {KyAudioStreamTypeMpeg, L"MPEG"},     {KyAudioStreamTypeAc3, L"AC3"},   {KyAudioStreamTypeAmr, L"AMR"},
    {KyAudioStreamTypePcm, L"PCM"},       {KyAudioStreamTypeAac, L"AAC"},   {KyAudioStreamTypeLpcm, L"LPCM"},
    {KyAudioStreamTypeVorbis, L"Vorbis"}, {KyAudioStreamTypeFlac, L"FLAC"}, {KyAudioStreamTypeWvexPlus, L"WvexPlus"},
    {KyAudioStreamTypeAdpcm, L"ADPCM"},   {KyAudioStreamTypeApe, L"APE"},   {KyAudioStreamTypeAacSls, L"AAC SLS"},
};

// How a block of FORMAT_VorbisFormat2 begins.
struct VorbisFormatStart
{
    // The block is read in place through this struct, so the order and size of the fields must
    // match the format.
    DWORD dwChannels;
    DWORD dwSamplesPerSecond;
};

void StoreText(IQVCFStringVariantDictionary& dictionary, const wchar_t* pszKey, std::wstring_view text)
{
    if (!text.empty())
        dictionary.SetValue(CComBSTR(pszKey), CComVariant(text));
}

void StoreNumber(IQVCFStringVariantDictionary& dictionary, const wchar_t* pszKey, DWORD dwValue)
{
    if (dwValue != 0)
        dictionary.SetValue(CComBSTR(pszKey), CComVariant(static_cast<long>(dwValue)));
}

// Empty unless all four characters are printable.
std::wstring FourCCText(DWORD dwFourCC)
{
    // Takes the lowest byte first, as MAKEFOURCC packs them: 0x31564933 gives 3, I, V, 1. A wave
    // format tag gives no text: 0x2803 begins with the byte 0x03 and is turned down at once.
    std::wstring text;
    for (; text.size() < 4; dwFourCC >>= 8)
    {
        const wchar_t character = dwFourCC & 0xFF;
        if (character < 0x20 || character > 0x7F)
            return {};
        text += character;
    }
    return text;
}

void StoreFormatBlock(IQVCFStringVariantDictionary& dictionary, const AM_MEDIA_TYPE& mediaType)
{
    const GUID& format = mediaType.formattype;
    // These format types have a block that begins with the wave fields. The type is tested as well
    // as the pointer, because other blocks may be large enough to be read by mistake.
    const bool bIsWave = format == FORMAT_WaveFormatEx || format == FORMAT_MPEG2Audio || format == FORMAT_DVD_LPCMAudio;

    // Only the start of a WAVEFORMATEX is read, and PCM formats often lack its cbSize.
    if (const auto* pWave = FormatAs<WAVEFORMAT>(mediaType); pWave && bIsWave)
    {
        // The block counts bytes, the entry bits: 176400 bytes per second are stored as 1411200.
        StoreNumber(dictionary, Key::AudioCodecBitsPerSecond, pWave->nAvgBytesPerSec * 8);
        StoreNumber(dictionary, Key::AudioCodecNumberOfChannels, pWave->nChannels);
        StoreNumber(dictionary, Key::AudioCodecSamplesPerSecond, pWave->nSamplesPerSec);
    }
    // Only channels and sampling rate are taken from this block, so Vorbis gets no bit rate here.
    if (const auto* pVorbis = FormatAs<VorbisFormatStart>(mediaType); pVorbis && format == FORMAT_VorbisFormat2)
    {
        StoreNumber(dictionary, Key::AudioCodecNumberOfChannels, pVorbis->dwChannels);
        StoreNumber(dictionary, Key::AudioCodecSamplesPerSecond, pVorbis->dwSamplesPerSecond);
    }
}

HRESULT StoreMediaType(IQVCFStringVariantDictionary* pDictionary, const AM_MEDIA_TYPE& mediaType)
try
{
    QV_RETURN_IF_NULL(pDictionary);
    if (mediaType.majortype == MEDIATYPE_Audio)
    {
        // The first field of the subtype holds the character code, if there is one. For a subtype
        // without one the text is usually empty and the entry is left out.
        StoreText(*pDictionary, Key::AudioCodecFourCC, FourCCText(mediaType.subtype.Data1));
        StoreText(*pDictionary, Key::AudioCodecName, DIH::GetCodecNameFromSubtype(mediaType.subtype));
        StoreFormatBlock(*pDictionary, mediaType);
    }
    else if (mediaType.majortype == MEDIATYPE_Midi)
    {
        // MIDI gets a name and no numbers. Major types other than these two store nothing and
        // still return S_OK.
        StoreText(*pDictionary, Key::AudioCodecName, L"MIDI");
    }
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT StoreMpegName(IQVCFStringVariantDictionary& dictionary, IKyAudioStreamInfo* pStreamInfo)
{
    CComPtr<IKyAudioStreamInfoMpeg> pMpegInfo;
    QV_RETURN_IF_FAILED(pStreamInfo->QueryInterface(&pMpegInfo));

    LONG lVersion = 1;
    LONG lLayer = 1;
    // Both are asked for, so that the log shows every failure.
    const HRESULT hrVersion = QV_LOG_IF_FAILED(pMpegInfo->GetMpegVersion(&lVersion));
    QV_RETURN_IF_FAILED(pMpegInfo->GetMpegLayer(&lLayer));
    if (FAILED(hrVersion))
        return hrVersion;

    // The value 4 stands for version 2.5, so 4 with layer 3 gives "MPEG 2.5 Layer 3". An unknown
    // version is left out of the name: 3 with layer 3 gives "MPEG Layer 3".
    const wchar_t* pszVersion = lVersion == 1 ? L" 1" : lVersion == 2 ? L" 2" : lVersion == 4 ? L" 2.5" : L"";
    StoreText(dictionary, Key::AudioCodecName, FormatToWString(L"MPEG%s Layer %d", pszVersion, lLayer));
    return S_OK;
}

HRESULT StoreDecoderInput(IQVCFStringVariantDictionary* pDictionary, IUnknown* pKyAudio)
try
{
    QV_RETURN_IF_NULL(pDictionary);
    QV_RETURN_IF_NULL(pKyAudio);

    CComPtr<IKyAudioControl> pAudioControl;
    CComPtr<IKyAudioStreamInfo> pStreamInfo;
    QV_RETURN_IF_FAILED(pKyAudio->QueryInterface(&pAudioControl));
    QV_RETURN_IF_FAILED(pAudioControl->GetInputStreamInfo(&pStreamInfo));
    QV_RETURN_IF_NULL(pStreamInfo);

    // The three numbers are independent of each other: one that cannot be had is logged, and the
    // next is still asked for. The rate comes in kilobits, so 128 is stored as 128000.
    if (LONG lKilobits = 0; SUCCEEDED(QV_LOG_IF_FAILED(pStreamInfo->GetBitRateKbit(&lKilobits))))
        StoreNumber(*pDictionary, Key::AudioCodecBitsPerSecond, static_cast<DWORD>(lKilobits) * 1000);
    // Each speaker has one bit in the mask, so the number of set bits is the number of channels:
    // 0x3F gives 6.
    if (LONG lMask = 0; SUCCEEDED(QV_LOG_IF_FAILED(pStreamInfo->GetChannelMask(&lMask))))
        StoreNumber(*pDictionary, Key::AudioCodecNumberOfChannels, std::popcount(static_cast<DWORD>(lMask)));
    if (LONG lRate = 0; SUCCEEDED(QV_LOG_IF_FAILED(pStreamInfo->GetSamplingRate(&lRate))))
        StoreNumber(*pDictionary, Key::AudioCodecSamplesPerSecond, lRate);

    LONG lType = KyAudioStreamTypeAny;
    // Unlike the numbers above, a missing type ends the work, because the name depends on it.
    QV_RETURN_IF_FAILED(pStreamInfo->GetStreamType(&lType));
    for (const auto& [lNamedType, pszName] : kStreamTypeNames)
    {
        if (lNamedType == lType)
            StoreText(*pDictionary, Key::AudioCodecName, pszName);
    }

    // The table has already stored the plain "MPEG" under the same key. It remains the name if the
    // version or the layer cannot be read.
    if (lType == KyAudioStreamTypeMpeg)
        return StoreMpegName(*pDictionary, pStreamInfo);
    if (CComPtr<IKyAudioStreamInfoAac> pAacInfo; lType == KyAudioStreamTypeAac)
        QV_RETURN_IF_FAILED(pStreamInfo.QueryInterface(&pAacInfo)); // Only so that its absence shows in the log.
    return S_OK;
}
QV_CATCH_RETURN()
} // namespace

// The result is dropped on purpose of the signature: callers cannot tell a partly filled
// dictionary from a full one.
void DIH::ExtractDebugInfoFromMediaType(IQVCFStringVariantDictionary* pDictionary, const AM_MEDIA_TYPE& mediaType)
{
    StoreMediaType(pDictionary, mediaType);
}

void DIH::ExtractDebugInfoFromKyAudio(IQVCFStringVariantDictionary* pDictionary, IUnknown* pKyAudio)
{
    StoreDecoderInput(pDictionary, pKyAudio);
}

// Several subtypes may share a name, as AC3 does with its S/PDIF form. An unknown subtype gives an
// empty text, never null, and StoreText then leaves the entry out. The texts are constants, so the
// caller must not free them.
const wchar_t* DIH::GetCodecNameFromSubtype(REFGUID subtype)
{
    for (const auto& [pSubtype, pszName] : kSubtypeNames)
    {
        if (*pSubtype == subtype)
            return pszName;
    }
    return L"";
}
