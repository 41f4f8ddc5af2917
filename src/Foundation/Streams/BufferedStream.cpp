#include "Foundation/Streams/BufferedStream.h"

#include <shlwapi.h>

namespace
{

DWORD ChooseBufferCount(DWORD requested)
{
    constexpr DWORD kDefaultCount = 50;

    DWORD count = 0;
    DWORD size = sizeof(count);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Zolt\\Tarn", L"ZoltSourceFilterBufferNumber", RRF_RT_DWORD, nullptr,
                     &count, &size) != ERROR_SUCCESS ||
        count == 0)
        count = requested != 0 ? requested : kDefaultCount;
    return std::clamp(static_cast<long>(count), 3L, 5000L);
}

} // namespace

HRESULT CBufferedStream::Init(IStream* pSource, long bufferSize, bool bReadAhead, DWORD bufferCount)
try
{
    if (!pSource)
        return E_POINTER;
    if (bufferSize < 1)
        return E_INVALIDARG;

    m_ring.reset();
    if (const HRESULT hr = m_gitSource.Attach(pSource); FAILED(hr))
        return hr;
    m_llPosition = 0;
    SeekStream(pSource, 0, STREAM_SEEK_CUR, &m_llPosition);

    m_block = CStreamBlock(bufferSize);
    m_nBuffers = bReadAhead ? ChooseBufferCount(bufferCount) : 1;
    if (bReadAhead)
        m_ring.emplace(m_gitSource, bufferSize, m_nBuffers - 1);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CBufferedStream::Read(void* pBuffer, ULONG count, ULONG* pRead)
{
    if (pRead)
        *pRead = 0;
    if (!pBuffer)
        return E_POINTER;

    const std::span target(static_cast<BYTE*>(pBuffer), count);
    size_t delivered = 0;
    while (delivered < count && (m_block.Available() > 0 || NextBlock()))
        delivered += m_block.Take(target.subspan(delivered));

    m_llPosition += delivered;
    if (pRead)
        *pRead = static_cast<ULONG>(delivered);
    if (delivered == count)
        return S_OK;
    return delivered == 0 && FAILED(m_hrSource) ? m_hrSource : S_FALSE;
}

bool CBufferedStream::NextBlock()
{
    if (SUCCEEDED(m_hrSource))
        m_hrSource = m_ring ? m_ring->Exchange(m_block) : m_block.Fill(m_gitSource);
    return m_block.Available() > 0;
}

STDMETHODIMP CBufferedStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition)
{
    HRESULT hr = S_OK;
    if (origin == STREAM_SEEK_SET)
        hr = SeekTo(move.QuadPart);
    else if (origin == STREAM_SEEK_CUR && move.QuadPart != 0)
        hr = SeekTo(m_llPosition + move.QuadPart);
    else if (origin == STREAM_SEEK_END)
        hr = SeekSource(move.QuadPart, STREAM_SEEK_END);

    if (pNewPosition)
        pNewPosition->QuadPart = m_llPosition;
    return hr;
}

HRESULT CBufferedStream::SeekTo(ULONGLONG target)
{
    // After a failure even a seek to the present position goes to the source: that is how a reader tries again.
    if (target == m_llPosition && SUCCEEDED(m_hrSource))
        return S_OK;
    if (!m_block.Move(static_cast<LONGLONG>(target - m_llPosition)))
        return SeekSource(static_cast<LONGLONG>(target), STREAM_SEEK_SET);
    m_llPosition = target;
    return S_OK;
}

HRESULT CBufferedStream::SeekSource(LONGLONG move, DWORD origin)
{
    CComPtr<IStream> pSource;
    if (const HRESULT hr = m_gitSource.CopyTo(&pSource); FAILED(hr))
        return hr;

    if (m_ring)
        m_ring->Stop();
    m_block.Clear();

    // A source that refuses stands beyond the bytes that were just dropped, and has to go back.
    const HRESULT hr = SeekStream(pSource, move, origin, &m_llPosition);
    m_hrSource = SUCCEEDED(hr) ? S_OK : SeekStream(pSource, static_cast<LONGLONG>(m_llPosition), STREAM_SEEK_SET);
    if (SUCCEEDED(m_hrSource))
        StartReadAhead();
    return hr;
}

STDMETHODIMP CBufferedStream::Stat(STATSTG* pStat, DWORD flag)
try
{
    if (!pStat)
        return E_POINTER;
    *pStat = {};

    const HRESULT hr = m_stat && m_stat->flag == flag ? S_OK : RefreshStat(flag);
    if (FAILED(hr))
        return hr;
    *pStat = m_stat->stat;
    if (m_stat->name && FAILED(SHStrDupW(m_stat->name->c_str(), &pStat->pwcsName)))
        return E_OUTOFMEMORY;
    return hr;
}
QV_CATCH_RETURN()

HRESULT CBufferedStream::RefreshStat(DWORD flag)
{
    m_stat.reset();
    CComPtr<IStream> pSource;
    if (const HRESULT hr = m_gitSource.CopyTo(&pSource); FAILED(hr))
        return hr;

    STATSTG stat = {};
    const HRESULT hr = pSource->Stat(&stat, flag);
    if (FAILED(hr))
        return hr;

    wchar_t* name = std::exchange(stat.pwcsName, nullptr);
    const ScopeExit freeName([name] { CoTaskMemFree(name); });
    m_stat = {flag, stat, name ? std::optional<std::wstring>(name) : std::nullopt};
    return hr;
}

STDMETHODIMP CBufferedStream::Clone(IStream** ppClone)
{
    if (!ppClone)
        return E_POINTER;
    *ppClone = nullptr;

    CComPtr<IStream> pSource;
    if (const HRESULT hr = m_gitSource.CopyTo(&pSource); FAILED(hr))
        return hr;
    CComPtr<IStream> pSourceClone;
    if (const HRESULT hr = pSource->Clone(&pSourceClone); FAILED(hr))
        return hr;

    CComPtr<CBufferedStream> pClone;
    if (const HRESULT hr = CreateComObject(&pClone); FAILED(hr))
        return hr;
    const auto bufferSize = static_cast<long>(m_block.Capacity());
    if (const HRESULT hr = pClone->Init(pSourceClone, bufferSize, m_ring.has_value(), m_nBuffers); FAILED(hr))
        return hr;

    // The source stands ahead of this stream by what is buffered.
    if (const HRESULT hr = SeekStream(pSourceClone, static_cast<LONGLONG>(m_llPosition), STREAM_SEEK_SET); FAILED(hr))
        return hr;
    pClone->m_llPosition = m_llPosition;
    return pClone.CopyTo(ppClone);
}

HRESULT CreateBufferedStream(IStream* pSource, CBufferedStream** ppStream, long bufferSize, bool bReadAhead,
                             DWORD bufferCount)
{
    if (!ppStream)
        return E_POINTER;
    *ppStream = nullptr;

    CComPtr<CBufferedStream> pStream;
    if (const HRESULT hr = CreateComObject(&pStream); FAILED(hr))
        return hr;
    if (const HRESULT hr = pStream->Init(pSource, bufferSize, bReadAhead, bufferCount); FAILED(hr))
        return hr;
    if (const HRESULT hr = pStream->StartReadAhead(); FAILED(hr))
        return hr;
    return pStream.CopyTo(ppStream);
}

HRESULT QVFCreateBufferedStream(IStream* pSource, IStream** ppStream, long bufferSize, bool bRemoteFlag,
                                DWORD bufferCount)
{
    if (!ppStream)
        return E_POINTER;
    CBufferedStream* pStream = nullptr;
    const HRESULT hr = CreateBufferedStream(pSource, &pStream, bufferSize, bRemoteFlag, bufferCount);
    *ppStream = pStream;
    return hr;
}
