// The steps that prepare a DVD navigator for playing, and that need nothing of the handler.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Public/MediaSource.h"
#include "Settings/QVPCGraphSettings.h"

// The places of a navigator's streams among its output pins.
struct DvdOutputPins
{
    LONG lAudio;
    LONG lVideo;
    LONG lSubpicture;
};

inline constexpr DvdOutputPins kSystemNavigatorPins{.lAudio = 1, .lVideo = 0, .lSubpicture = 2};

// Of "Zolt DVD Navigator". What it does not tell stays at the usual place.
DvdOutputPins AskForOutputPins(IBaseFilter* pNavigator);

// Points the navigator at the source's folder, or else at the VIDEO_TS folder in it.
HRESULT ConfigNavigatorSource(IBaseFilter* pNavigator, IQVPCMediaSource* pSource);

// Stops at the first language that the navigator refuses.
HRESULT SelectDefaultLanguages(IDvdControl2* pDvdControl2, const CQVPCGraphSettings& settings);
