// Turns the audio decoder's codes into those that the host sees, and names the codecs.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/AudioStreamInfo.h"

#include <string>

namespace DirectShowHelper
{
// Each conversion gives 0 for a code that it does not know.
QVPCAudioStreamType ConvertKyAudioStreamType(LONG lDecoderType);
LONG ConvertKyModeCode(LONG lDecoderMode);
LONG ConvertKyAc3Mode(LONG lDecoderMode);
LONG ConvertKyMpegVersion(LONG lDecoderVersion);
LONG ConvertKyMpegLayer(LONG lDecoderLayer);
LONG ConvertKyWvlpMode(LONG lDecoderMode);

// The names take the host's codes.
std::wstring AudioStreamTypeName(QVPCAudioStreamType eType);
std::wstring MpegCodecName(LONG lVersion, LONG lLayer, bool bMp3Pro);
std::wstring AacCodecName(LONG lProfile, bool bParametricStereo);
} // namespace DirectShowHelper
