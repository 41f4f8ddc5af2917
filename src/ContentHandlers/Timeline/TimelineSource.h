// The two forms in which a media source gives a timeline: as an object, or as the name of a project file.
#pragma once

#include "Outside/EditingEngine.h"
#include "Platform/Com/Com.h"
#include "Public/MediaSource.h"

// Null when the source holds none.
CComPtr<IEditingEngineTimeline> GetTimelineObject(IQVPCMediaSource* pSource);

// True for a path or file URL with the extension of project files, in any case.
bool IsTimelineXmlUri(const wchar_t* pszUri);

// Has the editing engine read the file that the source's URI names.
HRESULT ReadTimelineProject(IQVPCMediaSource* pSource, IEditingEngineTimeline** ppTimeline);
