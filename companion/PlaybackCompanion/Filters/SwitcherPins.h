// The pins of the sound switcher.
#pragma once

#include "Filters/SeekingChange.h"
#include "Platform/Filters/BaseInputPin.h"
#include "Platform/Filters/BaseOutputPin.h"
#include "Platform/Filters/SeekingForwarder.h"

class CSoundSwitcher;

class CSwitcherInputPin : public CBaseInputPin
{
public:
    CSwitcherInputPin(CSoundSwitcher& switcher, std::wstring name);

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT CheckMediaType(const CMediaType* pType) override;

protected:
    HRESULT CompleteConnect(IPin* pPeer) override;

private:
    CSoundSwitcher& m_switcher;
};

// Questions about positions go to the selected track, changes to all tracks.
class CSwitcherOutputPin : public SeekingForwarder<CBaseOutputPin>
{
public:
    explicit CSwitcherOutputPin(CSoundSwitcher& switcher);

    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;

    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

protected:
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    // Gives the selected track's result. That track comes last, since every seek flushes the output.
    HRESULT ChangeAllTracks(const SeekingChange& change);

    CSoundSwitcher& m_switcher;
};
