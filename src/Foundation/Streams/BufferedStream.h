// A read-only stream that reads through another one in large blocks, on request ahead of its reader.
#pragma once

#include "Foundation/Streams/ReadAheadRing.h"
#include "Foundation/Streams/StreamBase.h"

// Any thread may call it, but only one at a time.
class CBufferedStream : public CStreamBase
{
public:
    // Starts at the source's current position. A buffer count of 0 is the default one; the registry may override it.
    HRESULT Init(IStream* pSource, long bufferSize, bool bReadAhead, DWORD bufferCount);
    HRESULT StartReadAhead() { return m_ring ? m_ring->Start() : S_OK; }
    DWORD GetBufferCount() const { return m_nBuffers; }

    // The bytes before a failure of the source are delivered; the read that has none left returns the failure.
    STDMETHODIMP Read(void* pBuffer, ULONG count, ULONG* pRead) override;
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* pStat, DWORD flag) override;
    STDMETHODIMP Clone(IStream** ppClone) override;

private:
    struct CachedStat
    {
        DWORD flag;
        STATSTG stat; // Without its name.
        std::optional<std::wstring> name;
    };

    bool NextBlock();
    HRESULT SeekTo(ULONGLONG target);
    HRESULT SeekSource(LONGLONG move, DWORD origin);
    HRESULT RefreshStat(DWORD flag);

    CComGITPtr<IStream> m_gitSource;
    ULONGLONG m_llPosition = 0;
    HRESULT m_hrSource = S_OK; // A failure stays until a seek of the source succeeds.
    std::optional<CachedStat> m_stat;
    DWORD m_nBuffers = 1;
    CStreamBlock m_block{0}; // Reads are served from this one.
    std::optional<CReadAheadRing> m_ring;
};

HRESULT CreateBufferedStream(IStream* pSource, CBufferedStream** ppStream, long bufferSize, bool bReadAhead,
                             DWORD bufferCount = 0);
HRESULT QVFCreateBufferedStream(IStream* pSource, IStream** ppStream, long bufferSize, bool bRemoteFlag,
                                DWORD bufferCount = 0);
