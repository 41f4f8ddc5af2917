#include "Helper/Information/AudioStreamCodes.h"

#include "Helper/HelperCommon.h"
#include "Outside/KyAudioStreamInfo.h"

#include <algorithm>
#include <optional>
#include <span>

namespace DirectShowHelper
{
namespace
{
struct AudioStreamTypeRow
{
    QVPCAudioStreamType eType;
    std::optional<LONG> decoderType;
    LPCWSTR pszName;
};

constexpr AudioStreamTypeRow kAudioStreamTypes[] = {
    {QVPC_AUDIO_STREAM_UNKNOWN, KyAudioStreamTypeAny, L""},
    {QVPC_AUDIO_STREAM_MPEG, KyAudioStreamTypeMpeg, L"MPEG Audio"},
    {QVPC_AUDIO_STREAM_AC3, KyAudioStreamTypeAc3, L"AC3 Audio"},
    {QVPC_AUDIO_STREAM_AMR, KyAudioStreamTypeAmr, L"AMR"},
    {QVPC_AUDIO_STREAM_PCM, KyAudioStreamTypePcm, L"PCM"},
    {QVPC_AUDIO_STREAM_AAC, KyAudioStreamTypeAac, L"AAC"},
    {QVPC_AUDIO_STREAM_UNNAMED_6, KyAudioStreamType6, L""},
    {QVPC_AUDIO_STREAM_HDA, std::nullopt, L"HDA"},
    {QVPC_AUDIO_STREAM_WVEX_LOSSLESS, KyAudioStreamTypeWvexLossless, L"WvexLossless"},
    {QVPC_AUDIO_STREAM_LPCM, KyAudioStreamTypeLpcm, L"LPCM"},
    {QVPC_AUDIO_STREAM_VORBIS, KyAudioStreamTypeVorbis, L"Vorbis"},
    {QVPC_AUDIO_STREAM_WVEX_PLUS, KyAudioStreamTypeWvexPlus, L"WvexPlus Audio"},
    {QVPC_AUDIO_STREAM_ADPCM, KyAudioStreamTypeAdpcm, L"ADPCM"},
    {QVPC_AUDIO_STREAM_UNNAMED_13, KyAudioStreamType13, L""},
    {QVPC_AUDIO_STREAM_UNNAMED_14, KyAudioStreamType14, L""},
    {QVPC_AUDIO_STREAM_APE, KyAudioStreamTypeApe, L"Monkey's Audio"},
    {QVPC_AUDIO_STREAM_AAC_SLS, KyAudioStreamTypeAacSls, L"AAC-SLS"},
    {QVPC_AUDIO_STREAM_FLAC, KyAudioStreamTypeFlac, L"FLAC"},
};

// The decoder's codes; the host's code is the position in the list.
constexpr LONG kModeCodes[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 501,
                               502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513};
constexpr LONG kAc3Modes[] = {-1, 0, 1, 2, 3};
constexpr LONG kMpegVersions[] = {1, 2, 4};
constexpr LONG kMpegLayers[] = {1, 2, 3};
constexpr LONG kWvlpModes[] = {0, 1};

constexpr LPCWSTR kMpegVersionNames[] = {L"1", L"2", L"2.5"};
constexpr LPCWSTR kMpegLayerNames[] = {L"1", L"2", L"3"};
constexpr LONG kAacProfileHighEfficiency = 5;

LONG PositionOf(std::span<const LONG> codes, LONG lCode)
{
    const auto found = std::ranges::find(codes, lCode);
    return found != codes.end() ? static_cast<LONG>(found - codes.begin()) : 0;
}

std::wstring NameAt(std::span<const LPCWSTR> names, LONG lCode, LPCWSTR pszComplaint)
{
    if (lCode >= 0 && lCode < std::ssize(names))
        return names[lCode];
    QV_LOG_ERROR(L"%s", pszComplaint);
    return L"<invalid>";
}
} // namespace

QVPCAudioStreamType ConvertKyAudioStreamType(LONG lDecoderType)
{
    const auto found =
        std::ranges::find(kAudioStreamTypes, std::optional(lDecoderType), &AudioStreamTypeRow::decoderType);
    return found != std::end(kAudioStreamTypes) ? found->eType : QVPC_AUDIO_STREAM_UNKNOWN;
}

LONG ConvertKyModeCode(LONG lDecoderMode)
{
    return PositionOf(kModeCodes, lDecoderMode);
}

LONG ConvertKyAc3Mode(LONG lDecoderMode)
{
    return PositionOf(kAc3Modes, lDecoderMode);
}

LONG ConvertKyMpegVersion(LONG lDecoderVersion)
{
    return PositionOf(kMpegVersions, lDecoderVersion);
}

LONG ConvertKyMpegLayer(LONG lDecoderLayer)
{
    return PositionOf(kMpegLayers, lDecoderLayer);
}

LONG ConvertKyWvlpMode(LONG lDecoderMode)
{
    return PositionOf(kWvlpModes, lDecoderMode);
}

std::wstring AudioStreamTypeName(QVPCAudioStreamType eType)
{
    const auto found = std::ranges::find(kAudioStreamTypes, eType, &AudioStreamTypeRow::eType);
    return found != std::end(kAudioStreamTypes) ? found->pszName : L"";
}

std::wstring MpegCodecName(LONG lVersion, LONG lLayer, bool bMp3Pro)
{
    if (bMp3Pro)
        return L"MP3Pro";
    const std::wstring version = NameAt(kMpegVersionNames, lVersion, L"Invalid version");
    return L"MPEG " + version + L" Layer " + NameAt(kMpegLayerNames, lLayer, L"Invalid layer");
}

std::wstring AacCodecName(LONG lProfile, bool bParametricStereo)
{
    if (lProfile != kAacProfileHighEfficiency)
        return L"AAC Low Complexity";
    return bParametricStereo ? L"AAC Parametric Stereo" : L"AAC High Efficiency";
}
} // namespace DirectShowHelper
