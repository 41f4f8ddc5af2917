#include "Foundation/Streams/StreamBase.h"

#include <algorithm>

STDMETHODIMP CStreamBase::CopyTo(IStream* pTarget, ULARGE_INTEGER count, ULARGE_INTEGER* pRead,
                                 ULARGE_INTEGER* pWritten)
{
    ULARGE_INTEGER ignored[2];
    ULONGLONG& totalRead = (pRead ? pRead : &ignored[0])->QuadPart = 0;
    ULONGLONG& totalWritten = (pWritten ? pWritten : &ignored[1])->QuadPart = 0;
    if (!pTarget)
        return E_POINTER;

    // A short read is not taken for the end: only the read after it tells the end from a failure.
    BYTE piece[16384];
    while (totalRead < count.QuadPart)
    {
        ULONG read = 0;
        const auto wanted = static_cast<ULONG>(std::min<ULONGLONG>(sizeof(piece), count.QuadPart - totalRead));
        if (const HRESULT hr = Read(piece, wanted, &read); FAILED(hr))
            return hr;
        if (read == 0)
            break;

        ULONG written = 0;
        pTarget->Write(piece, read, &written);
        totalRead += read;
        totalWritten += written;
        if (written != read)
            return STG_E_MEDIUMFULL;
    }
    return S_OK;
}
