// Plays an Audio CD through the outside Audio CD navigator. Positions count from the start of the disc; the tracks are
// an element selection. It offers no video interfaces, and feeds the host's visualizer.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/AudioCD/TrackChanges.h"
#include "Outside/AudioCDNavigator.h"

class CQVPCAudioCDContentHandler : public CQVPCContentHandlerDirectShowBase
{
public:
    CQVPCAudioCDContentHandler();

    // IQVPCAdvancedContentHandler
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pRegistry) override;

    // IQVPCRTPlayback
    STDMETHODIMP Play() override;

    // IQVPCRTSeeking. The engine's CanSeek answers from GetSeekRange.
    STDMETHODIMP GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition) override;
    STDMETHODIMP Seek(LONGLONG llNewPosition, LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;

private:
    bool HasVideo() override { return false; }
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraphBuilder) override;
    HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;

    HRESULT CreateElementSelections();
    HRESULT ApplyNonStandardDiscSetting(const CComPtr<IBaseFilter>& pAudioCDNavigator);
    HRESULT ReadTime(decltype(&IAudioCDNavigatorStatus::GetDiscPosition) pReadSeconds, LONGLONG* pllTime);

    // Both are guarded by the setup lock.
    QVRuntimeLogger::LoggedMember<bool> m_bFirstPlay;
    QVRuntimeLogger::LoggedMember<bool> m_bAllowNonstandardAudioCds;
    CTrackChanges m_trackChanges;
};
