/*
 * Obtains the editing engine's timeline from a media source. Either the source already holds the
 * object, or a new timeline is created and the engine's reader fills it from the project file.
 */
#include "ContentHandlers/Timeline/TimelineSource.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Foundation/Uri/QVFUri.h"
#include "Media/MediaSourceHelpers.h"
#include "RuntimeLogger/Log.h"

// A null source, one of another kind, a failed GetTimeline and a variant without a timeline all
// end in null, with no error code.
CComPtr<IEditingEngineTimeline> GetTimelineObject(IQVPCMediaSource* pSource)
{
    const CComQIPtr<IQVPCTimelineSource> pTimelineSource(pSource);
    CComVariant varTimeline;
    CComPtr<IEditingEngineTimeline> pTimeline;
    if (pTimelineSource && SUCCEEDED(pTimelineSource->GetTimeline(&varTimeline)))
        CopyVariantToComPointer(varTimeline, &pTimeline);
    return pTimeline;
}

bool IsTimelineXmlUri(const wchar_t* pszUri)
{
    if (!pszUri)
        return false;
    const std::wstring path = LocalPathOfUri(pszUri);
    // The last dot counts: cut.v2.XML is accepted, cut.xml.bak is not.
    const size_t dot = path.rfind(L'.');
    return dot != std::wstring::npos && _wcsicmp(path.c_str() + dot, L".xml") == 0;
}

HRESULT ReadTimelineProject(IQVPCMediaSource* pSource, IEditingEngineTimeline** ppTimeline)
{
    CComBSTR bstrUri;
    QV_RETURN_IF_FAILED(MediaSource::GetUri(pSource, &bstrUri));

    CComPtr<IEditingEngineTimelineCreator> pCreator;
    CComPtr<IEditingEngineTimeline> pTimeline;
    QV_RETURN_IF_FAILED(pCreator.CoCreateInstance(CLSID_EditingEngineTimelineCreator));
    // The reader fills an existing timeline, so this one has to be created first.
    QV_RETURN_IF_FAILED(pCreator->CreateTimeline(0, &pTimeline));

    CComPtr<IEditingEngineTimelineReader> pReader;
    QV_RETURN_IF_FAILED(pReader.CoCreateInstance(CLSID_EditingEngineTimelineReader));
    QV_RETURN_IF_FAILED(pReader->ReadTimeline(pTimeline, bstrUri));
    // Reached after a complete read, so the caller does not get a half-filled timeline. It must
    // release the reference it receives.
    return pTimeline.CopyTo(ppTimeline);
}
