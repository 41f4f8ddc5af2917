// The seeking interfaces of an output pin or a renderer, answered by whatever feeds one of the filter's input pins.
#pragma once

#include "Platform/Filters/SeekingForwarder.h"

#include <mutex>
#include <optional>

// A member of the object that it answers for, which passes it the queries that IsSeekingInterface names.
class CPosPassThru : public WithInterfaces<SeekingForwarder<CUnknown>, IMediaPosition>
{
public:
    CPosPassThru(CUnknown& owner, IPin& inputPin);

    static bool IsSeekingInterface(REFIID iid) { return iid == IID_IMediaSeeking || iid == IID_IMediaPosition; }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;

    // IDispatch. Scripts reach positions through the graph, never through a pin.
    STDMETHODIMP GetTypeInfoCount(UINT* pCount) override { return ReturnValue(pCount, 0u); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

    // IMediaPosition, in terms of IMediaSeeking.
    STDMETHODIMP get_Duration(REFTIME* pSeconds) override;
    STDMETHODIMP put_CurrentPosition(REFTIME seconds) override;
    STDMETHODIMP get_CurrentPosition(REFTIME* pSeconds) override;
    STDMETHODIMP get_StopTime(REFTIME* pSeconds) override;
    STDMETHODIMP put_StopTime(REFTIME seconds) override;
    STDMETHODIMP get_PrerollTime(REFTIME* pSeconds) override;
    STDMETHODIMP put_PrerollTime(REFTIME seconds) override;
    STDMETHODIMP put_Rate(double rate) override;
    STDMETHODIMP get_Rate(double* pRate) override;
    STDMETHODIMP CanSeekForward(LONG* pCan) override;
    STDMETHODIMP CanSeekBackward(LONG* pCan) override;

protected:
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    HRESULT GetSeconds(HRESULT (STDMETHODCALLTYPE IMediaSeeking::*getter)(LONGLONG*), REFTIME* pSeconds);
    HRESULT HasCapability(DWORD capability, LONG* pHas);

    CUnknown& m_owner;
    IPin& m_inputPin;
};

// A renderer knows the current position better than the source does: it is the time of the last sample.
class CRendererPosPassThru : public CPosPassThru
{
public:
    using CPosPassThru::CPosPassThru;

    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;

    // The sample's times count from the start of the segment.
    void RegisterMediaTime(IMediaSample* pSample, REFERENCE_TIME segmentStart = 0);
    void RegisterMediaTime(LONGLONG start);
    void ResetMediaTime();

    // Moves the position to the stop position, if any time is registered.
    void EOS();

    // The registered time in the current time format; E_FAIL when there is none.
    HRESULT GetMediaTime(LONGLONG* pStart);

private:
    std::mutex m_lock;
    std::optional<LONGLONG> m_mediaTime;
    bool m_atEnd = false;
};
