// A stream that hands on every call to an ASF stream, but reads the send time of its first data packet as zero.
#pragma once

#include "Platform/Com/Com.h"

// Called on the threads of the Windows Media runtime, so it fetches the inner stream from the global interface table
// for each call.
class CAsfStreamWrapper : public CComObjectRootEx<CComMultiThreadModel>, public IStream
{
public:
    BEGIN_COM_MAP(CAsfStreamWrapper)
        COM_INTERFACE_ENTRY(ISequentialStream)
        COM_INTERFACE_ENTRY(IStream)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // E_UNEXPECTED unless the inner stream is at its start.
    HRESULT Init(IStream* pInnerStream, const ULARGE_INTEGER* pRepairOffset);

    // ISequentialStream
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

    // IStream
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD dwOrigin, ULARGE_INTEGER* pNewPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) override;
    STDMETHODIMP CopyTo(IStream* pTarget, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                        ULARGE_INTEGER* pcbWritten) override;
    STDMETHODIMP Commit(DWORD dwFlags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    STDMETHODIMP Stat(STATSTG* pStat, DWORD dwFlags) override;
    STDMETHODIMP Clone(IStream** ppClone) override;

private:
    template <class Method, class... Arguments>
    HRESULT Forward(Method method, Arguments... arguments);

    CComGITPtr<IStream> m_innerStream;
    CComPtr<IUnknown> m_pMarshaler;
    ULONGLONG m_ullRepairOffset = 0;
};

// The out stream is written only on success.
HRESULT CreateAsfStreamWrapper(IStream* pInnerStream, const ULARGE_INTEGER* pRepairOffset, IStream** ppWrapper);

namespace DirectShowHelper
{
// S_OK only for a stream that needs the wrapper. Leaves the stream at its start.
HRESULT FindAsfSendTimeOffset(IStream* pStream, ULARGE_INTEGER* pOffset);
} // namespace DirectShowHelper
