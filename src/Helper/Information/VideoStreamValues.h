// What is known about a video stream, and the ways of learning it from a decoder and a renderer.
#pragma once

#include "Outside/VideoDecoders.h"
#include "Platform/Com/DirectShow.h"
#include "Public/VideoStreamInfo.h"

#include <string>

namespace DirectShowHelper
{
inline constexpr wchar_t FCC_UNKN_COMPRESSOR_NAME[] = L"Unknown";

// Each way of reading overwrites only the values that its source delivers.
struct VideoStreamValues
{
    // Whether the decoder's input carries video and its output is video.
    static bool AreVideoTypes(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt);

    // E_FAIL unless both types are video.
    HRESULT ReadMediaTypes(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt);
    HRESULT ReadQuality(IQualProp* pQualProp);
    // Skips properties that the decoder does not have; fails for one of an unusable type.
    HRESULT ReadCodecApi(ICodecAPI* pCodecAPI);
    // Keeps the values of the properties that the decoder does not deliver; fails only without a property set.
    HRESULT ReadPropertySet(IKyPropertySet* pKyPropertySet);

    QVPCVideoStreamType StreamType() const;

    BOOL bUseDXVA = FALSE;
    BOOL bIsInterlaced = FALSE;
    LONG lBitRate = 0;
    SIZE nativeResolution{};
    SIZE aspectRatio{};
    double dblStreamFrameRate = 0;
    double dblPlaybackFrameRate = 0;
    std::wstring fourcc;
    std::wstring compressorName = FCC_UNKN_COMPRESSOR_NAME;
};
} // namespace DirectShowHelper
