/*
 * Finds the send time that needs repair in an ASF stream and wraps such a stream so that Read
 * delivers zeros in its place. FindAsfSendTimeOffset runs the search and yields the absolute
 * offset, which CreateAsfStreamWrapper then takes together with the same stream. Read compares
 * that offset with the stream position of each call, while most other methods go straight to the
 * inner stream through Forward. The data of the inner stream is not changed by the repair.
 */
#include "Helper/Asf/AsfStreamWrapper.h"

#include "Helper/Asf/AsfSendTime.h"
#include "Helper/HelperCommon.h"

#include <limits>

namespace
{
void ClearSendTime(std::span<std::byte> buffer, ULONGLONG ullBufferOffset, ULONGLONG ullSendTimeOffset)
{
    // Works byte by byte, because a read may begin or end within the send time. With the time at
    // 100 to 103 and a buffer that starts at 102, only the first two bytes of the buffer are
    // cleared. Testing for the lower bound first keeps the subtraction from wrapping.
    for (ULONGLONG ullOffset = ullSendTimeOffset; ullOffset < ullSendTimeOffset + Asf::kSendTimeSize; ++ullOffset)
    {
        if (ullOffset >= ullBufferOffset && ullOffset - ullBufferOffset < buffer.size())
            buffer[static_cast<size_t>(ullOffset - ullBufferOffset)] = std::byte{0};
    }
}

bool SeekTo(IStream* pStream, uint64_t offset)
{
    // The move is a signed number, so a larger offset would turn negative in the cast.
    if (offset > static_cast<uint64_t>(std::numeric_limits<LONGLONG>::max()))
        return false;

    ULARGE_INTEGER position{};
    return SUCCEEDED(pStream->Seek({.QuadPart = static_cast<LONGLONG>(offset)}, STREAM_SEEK_SET, &position)) &&
           position.QuadPart == offset;
}

bool ReadAt(IStream* pStream, uint64_t offset, std::span<std::byte> buffer)
{
    ULONG cbRead = 0;
    // A read at the end of a stream may succeed with fewer bytes than asked for, so the count is
    // compared as well.
    return SeekTo(pStream, offset) &&
           SUCCEEDED(pStream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &cbRead)) &&
           cbRead == buffer.size();
}
} // namespace

template <class Method, class... Arguments>
HRESULT CAsfStreamWrapper::Forward(Method method, Arguments... arguments)
{
    // The local pointer keeps the inner stream alive until the call returns.
    CComPtr<IStream> pInnerStream;
    RETURN_IF_FAILED(m_innerStream.CopyTo(&pInnerStream));
    return (pInnerStream.Get()->*method)(arguments...);
}

HRESULT CAsfStreamWrapper::FinalConstruct()
{
    // With the free-threaded marshaler, other apartments of the process call this object directly
    // and without a proxy. That is why the inner stream must not be kept as a plain pointer.
    return CoCreateFreeThreadedMarshaler(GetUnknown(), &m_pMarshaler);
}

HRESULT CAsfStreamWrapper::Init(IStream* pInnerStream, const ULARGE_INTEGER* pRepairOffset)
{
    if (!pInnerStream || !pRepairOffset)
        return E_POINTER;
    RETURN_IF_FAILED(m_innerStream.Attach(pInnerStream));

    ULARGE_INTEGER position{};
    // A move by zero from the current position only reports where the stream stands.
    RETURN_IF_FAILED(pInnerStream->Seek({}, STREAM_SEEK_CUR, &position));
    if (position.QuadPart != 0)
        return E_UNEXPECTED;

    m_ullRepairOffset = pRepairOffset->QuadPart;
    return S_OK;
}

STDMETHODIMP CAsfStreamWrapper::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    CComPtr<IStream> pInnerStream;
    RETURN_IF_FAILED(m_innerStream.CopyTo(&pInnerStream));

    ULARGE_INTEGER position{};
    // Must come before the read, which moves the position on. ClearSendTime needs the place where
    // the buffer's first byte came from.
    HRESULT hr = pInnerStream->Seek({}, STREAM_SEEK_CUR, &position);
    if (SUCCEEDED(hr))
        hr = pInnerStream->Read(pv, cb, pcbRead);

    // A read that fails may still have delivered some bytes.
    if (pv)
        ClearSendTime({static_cast<std::byte*>(pv), cb}, position.QuadPart, m_ullRepairOffset);
    return hr;
}

STDMETHODIMP CAsfStreamWrapper::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    return Forward(&IStream::Write, pv, cb, pcbWritten);
}

STDMETHODIMP CAsfStreamWrapper::Seek(LARGE_INTEGER move, DWORD dwOrigin, ULARGE_INTEGER* pNewPosition)
{
    return Forward(&IStream::Seek, move, dwOrigin, pNewPosition);
}

STDMETHODIMP CAsfStreamWrapper::SetSize(ULARGE_INTEGER newSize)
{
    return Forward(&IStream::SetSize, newSize);
}

STDMETHODIMP CAsfStreamWrapper::CopyTo(IStream* pTarget, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                       ULARGE_INTEGER* pcbWritten)
{
    return Forward(&IStream::CopyTo, pTarget, cb, pcbRead, pcbWritten);
}

STDMETHODIMP CAsfStreamWrapper::Commit(DWORD dwFlags)
{
    return Forward(&IStream::Commit, dwFlags);
}

STDMETHODIMP CAsfStreamWrapper::Revert()
{
    return Forward(&IStream::Revert);
}

STDMETHODIMP CAsfStreamWrapper::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD dwLockType)
{
    return Forward(&IStream::LockRegion, offset, cb, dwLockType);
}

STDMETHODIMP CAsfStreamWrapper::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD dwLockType)
{
    return Forward(&IStream::UnlockRegion, offset, cb, dwLockType);
}

STDMETHODIMP CAsfStreamWrapper::Stat(STATSTG* pStat, DWORD dwFlags)
{
    return Forward(&IStream::Stat, pStat, dwFlags);
}

STDMETHODIMP CAsfStreamWrapper::Clone(IStream** ppClone)
{
    if (!DirectShowHelper::ClearOutParameter(ppClone))
        return E_POINTER;

    CComPtr<IStream> pInnerClone;
    CComPtr<CAsfStreamWrapper> pWrapper;
    RETURN_IF_FAILED(Forward(&IStream::Clone, &pInnerClone));
    RETURN_IF_FAILED(CreateComObject(&pWrapper));
    // Init would not do here: a clone starts at the position of its original, and Init refuses any
    // position but 0.
    RETURN_IF_FAILED(pWrapper->m_innerStream.Attach(pInnerClone));
    pWrapper->m_ullRepairOffset = m_ullRepairOffset; // The clone reads the same bytes.
    return pWrapper.QueryInterface(ppClone);
}

HRESULT CreateAsfStreamWrapper(IStream* pInnerStream, const ULARGE_INTEGER* pRepairOffset, IStream** ppWrapper)
{
    CComPtr<CAsfStreamWrapper> pWrapper;
    RETURN_IF_FAILED(CreateComObject(&pWrapper));
    RETURN_IF_FAILED(pWrapper->Init(pInnerStream, pRepairOffset));
    return pWrapper.QueryInterface(ppWrapper);
}

HRESULT DirectShowHelper::FindAsfSendTimeOffset(IStream* pStream, ULARGE_INTEGER* pOffset)
{
    if (!pStream || !pOffset)
        return E_POINTER;
    if (!SeekTo(pStream, 0))
        return E_UNEXPECTED;

    const Asf::SendTimeSearch search = Asf::FindSendTime(
        [pStream](uint64_t offset, std::span<std::byte> buffer) { return ReadAt(pStream, offset, buffer); });
    // Goes back to the start because the search has moved the stream and Init accepts it only
    // there.
    SeekTo(pStream, 0);

    // E_FAIL is the ordinary answer for a stream that needs no repair, including one that is not
    // ASF. E_UNEXPECTED stands for a stream that is cut short or malformed.
    if (search.verdict != Asf::Verdict::NeedsRepair)
        return search.verdict == Asf::Verdict::Malformed ? E_UNEXPECTED : E_FAIL;
    pOffset->QuadPart = search.offset;
    return S_OK;
}
