// Plays a video file, a still picture or a slide show, in a window or into the host's surfaces. It steps frames
// backwards and keeps the host's custom chapters in step with playback.
#pragma once

#include "ContentHandlers/File/QVFileContentHandler.h"

class CQVVideoContentHandler : public CQVFileContentHandler
{
public:
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pRegistry) override;

    STDMETHODIMP FrameStepCanGoBackward(VARIANT_BOOL* pbCanStep) override
    {
        return CanStepBackwardBySeeking(pbCanStep);
    }
    STDMETHODIMP FrameStepGoBackward() override { return StepBackwardBySeeking(true); }

protected:
    bool HasVideo() override { return true; }
    HRESULT PostBuildDirectShowGraph() override;

private:
    HRESULT CreateElementSelections();

    HRESULT SetCustomChapterTimes(const std::vector<LONGLONG>& times);
    void OnPlaybackTimeEvent(const VARIANT& vUserData);

    std::mutex m_csCustomChapters; // Guards the two vectors. The provider is never called under it.
    std::vector<LONGLONG> m_vecCustomChapterCookies;
    std::vector<LONGLONG> m_vecCustomChapterTimes;
};
