#include "Support/FakeEvr.h"

#include "Support/SurfaceRecorder.h"

namespace Support
{
namespace
{
HRESULT Paint(IMFSample* pSample, COLORREF color)
{
    CComPtr<IMFMediaBuffer> pBuffer;
    CComPtr<IDirect3DSurface9> pSurface;
    CComPtr<IDirect3DDevice9> pDevice;
    if (FAILED(pSample->GetBufferByIndex(0, &pBuffer)) ||
        FAILED(CComQIPtr<IMFGetService>(pBuffer)->GetService(MR_BUFFER_SERVICE, IID_PPV_ARGS(&pSurface))) ||
        FAILED(pSurface->GetDevice(&pDevice)))
        return E_FAIL;
    return pDevice->ColorFill(pSurface, nullptr, D3DCOLOR_XRGB(GetRValue(color), GetGValue(color), GetBValue(color)));
}
} // namespace

CComPtr<IMFMediaType> FakeEvr::NewType()
{
    CComPtr<IMFMediaType> pType;
    MFCreateMediaType(&pType);
    return pType;
}

IMFMediaType* FakeEvr::OfferType(UINT32 width, UINT32 height, UINT32 pixelAspectX, UINT32 pixelAspectY)
{
    const CComPtr<IMFMediaType> pType = NewType();
    pType->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    pType->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_RGB32);
    pType->SetUINT32(MF_MT_ALL_SAMPLES_INDEPENDENT, TRUE);
    pType->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
    MFSetAttributeSize(pType, MF_MT_FRAME_SIZE, width, height);
    MFSetAttributeRatio(pType, MF_MT_PIXEL_ASPECT_RATIO, pixelAspectX, pixelAspectY);
    MFSetAttributeRatio(pType, MF_MT_FRAME_RATE, 25, 1);
    const ObjectLock lock(this);
    return m_offeredTypes.emplace_back(pType);
}

CComPtr<IMFMediaType> FakeEvr::OutputType()
{
    const ObjectLock lock(this);
    return m_pOutputType;
}

void FakeEvr::AddFrames(int first, int count)
{
    const ObjectLock lock(this);
    for (int number = first; number < first + count; ++number)
        m_frames.push_back(number);
}

size_t FakeEvr::WaitingFrames()
{
    const ObjectLock lock(this);
    return m_frames.size();
}

std::vector<FakeEvr::Event> FakeEvr::Events(long code)
{
    const ObjectLock lock(this);
    std::vector<Event> events;
    for (const auto& [eventCode, event] : m_events)
    {
        if (eventCode == code)
            events.push_back(event);
    }
    return events;
}

STDMETHODIMP FakeEvr::LookupService(MF_SERVICE_LOOKUP_TYPE, DWORD, REFGUID, REFIID iid, void** ppv, DWORD*)
{
    return QueryInterface(iid, ppv);
}

STDMETHODIMP FakeEvr::Notify(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    const ObjectLock lock(this);
    m_events.emplace_back(code, Event(param1, param2));
    return S_OK;
}

STDMETHODIMP FakeEvr::GetDeviceID(IID* pId)
{
    *pId = __uuidof(IDirect3DDevice9);
    return S_OK;
}

STDMETHODIMP FakeEvr::GetCorrelatedTime(DWORD, LONGLONG* pClockTime, MFTIME*)
{
    *pClockTime = m_time;
    return S_OK;
}

STDMETHODIMP FakeEvr::GetOutputAvailableType(DWORD, DWORD index, IMFMediaType** ppType)
{
    const ObjectLock lock(this);
    if (m_offeredTypes.empty())
        return MF_E_TRANSFORM_TYPE_NOT_SET;
    return index < m_offeredTypes.size() ? m_offeredTypes[index].CopyTo(ppType) : MF_E_NO_MORE_TYPES;
}

STDMETHODIMP FakeEvr::SetOutputType(DWORD, IMFMediaType* pType, DWORD flags)
{
    const ObjectLock lock(this);
    if (!(flags & MFT_SET_TYPE_TEST_ONLY))
        m_pOutputType = pType;
    return S_OK;
}

STDMETHODIMP FakeEvr::ProcessOutput(DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER* pBuffer, DWORD*)
{
    if (const HRESULT hr = m_hrNextOutput.exchange(S_OK); FAILED(hr))
        return hr;

    const ObjectLock lock(this);
    LONGLONG time = 0;
    LONGLONG duration = 0;
    const bool repaint =
        SUCCEEDED(CComQIPtr<IMFDesiredSample>(pBuffer->pSample)->GetDesiredSampleTimeAndDuration(&time, &duration));
    if (repaint ? !m_currentFrame : m_frames.empty())
        return MF_E_TRANSFORM_NEED_MORE_INPUT;
    if (!repaint)
    {
        m_currentFrame = m_frames.front();
        m_frames.pop_front();
    }
    pBuffer->pSample->DeleteAllItems();
    pBuffer->pSample->SetSampleTime(*m_currentFrame * kFrameDuration);
    pBuffer->pSample->SetSampleDuration(kFrameDuration);
    return Paint(pBuffer->pSample, NumberedFrameColor(*m_currentFrame));
}
} // namespace Support
