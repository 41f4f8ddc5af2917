// The buffer of an allocator of ours: the times, flags and type that a sample carries, over memory that its allocator
// gives it. It goes back to its allocator with its last reference.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <atomic>

class CMediaSample : public IMediaSample
{
public:
    CMediaSample() = default;
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;
    virtual ~CMediaSample();

    // Under the allocator's lock: clears what the sample carried, and gives it one reference.
    void HandOut(LONG size);

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    STDMETHODIMP_(LONG) GetSize() override { return m_size; }
    STDMETHODIMP GetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd) override;
    STDMETHODIMP IsSyncPoint() override { return m_bSyncPoint ? S_OK : S_FALSE; }
    STDMETHODIMP SetSyncPoint(BOOL bSyncPoint) override { return Set(m_bSyncPoint, bSyncPoint); }
    STDMETHODIMP IsPreroll() override { return m_bPreroll ? S_OK : S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL bPreroll) override { return Set(m_bPreroll, bPreroll); }
    STDMETHODIMP_(LONG) GetActualDataLength() override { return m_actual; }
    STDMETHODIMP SetActualDataLength(LONG length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pType) override;
    STDMETHODIMP IsDiscontinuity() override { return m_bDiscontinuity ? S_OK : S_FALSE; }
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override { return Set(m_bDiscontinuity, bDiscontinuity); }
    STDMETHODIMP GetMediaTime(LONGLONG* pStart, LONGLONG* pEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pStart, LONGLONG* pEnd) override;

    // Its own memory, which it has while the allocator is committed or it is out.
    BYTE* m_pMemory = nullptr;
    BYTE* m_pBuffer = nullptr;

protected:
    // Called once the last reference has gone.
    virtual void GiveBack() = 0;

private:
    static HRESULT Set(bool& flag, BOOL value)
    {
        flag = value != FALSE;
        return S_OK;
    }

    std::atomic<ULONG> m_references = 0;
    LONG m_size = 0;
    LONG m_actual = 0;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_stop = 0;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaStop = 0;
    bool m_bTime = false;
    bool m_bStop = false;
    bool m_bMediaTime = false;
    bool m_bSyncPoint = false;
    bool m_bPreroll = false;
    bool m_bDiscontinuity = false;
    AM_MEDIA_TYPE* m_pType = nullptr;
};
