// The base of the DVD and the Video CD handler. Their discs play through a navigator filter, which is told of pauses
// and speeds itself while the graph only follows. A derived handler implements the menu and navigation interfaces.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/Disc/NavigatorSpeeds.h"

class CNavigatorContentHandler : public CQVPCContentHandlerDirectShowBase
{
public:
    // Declares the interfaces that both handlers have.
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;

    // IQVPCRTPlayback
    STDMETHODIMP Play() override;
    STDMETHODIMP Pause() override;

    // IQVPCRTSeeking: from 0 to just before the duration, which is an empty range when there is none.
    STDMETHODIMP GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition) override;
    STDMETHODIMP CanSeek(VARIANT_BOOL* pbCanSeek) override;

    // IQVPCRTPlaybackSpeed (NavigatorPlaybackSpeed.cpp)
    STDMETHODIMP GetCurrentPlaybackSpeed(double* pdblSpeed) override;
    STDMETHODIMP CanSetPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet) override;
    STDMETHODIMP SetPlaybackSpeed(double dblSpeed) override;
    STDMETHODIMP CanSetSmoothPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet) override;
    STDMETHODIMP GetNearestPossibleSmoothPlaybackSpeed(double dblSpeed, double* pdblNearest) override;

protected:
    // The graph has a navigator when one of its filters answers the control interface.
    CNavigatorContentHandler(const wchar_t* pszClassName, REFIID controlIid);

    // These three run under the setup lock.
    virtual bool IsSpeedAllowed(double dblSpeed) = 0;
    virtual HRESULT PlayNavigatorAt(double dblSpeed) = 0;
    virtual HRESULT PauseNavigator(bool bPause) = 0;

    // By default smooth speeds need only the time-stretch filter. Without its filter the setter does nothing.
    virtual bool HasSmoothSpeeds();
    virtual HRESULT SetSoundSpeed(double dblSpeed);
    virtual bool HasSeekRange() { return true; }

    bool HasVideo() override { return true; }
    bool CanReadStreamValues() override { return IsAudioPlaybackAvailable(); }
    bool IsAudioPlaybackAvailable();
    void SetAudioPlaybackAvailable(bool bAvailable);

    // Fails unless the graph also has its navigator.
    HRESULT GetNavigatorGraphControl(IMediaControl** ppMediaControl);
    // Playing, scanning or paused.
    bool IsStateUnderWay();

    // The first step of Stop.
    void ReturnToNormalSpeed();
    // Stores the factors and signals a change.
    void CurrentSpeedChanged(SpeedFactors factors);

    CNavigatorSpeeds m_speeds;

private:
    HRESULT StartPlaying(IMediaControl* pMediaControl);
    HRESULT ResumePlaying(IMediaControl* pMediaControl);
    HRESULT RunGraph(IMediaControl* pMediaControl);

    HRESULT DoSetPlaybackSpeed(double dblSpeed);
    HRESULT PlaySmoothly(double dblSpeed);
    HRESULT Scan(double dblSpeed);

    const IID m_controlIid;
    std::mutex m_audioFlagLock;
    QVRuntimeLogger::LoggedMember<bool> m_bIsAudioPlaybackAvailable;
};
