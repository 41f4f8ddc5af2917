#include "Foundation/Streams/LocalFileStream.h"

#include "RuntimeLogger/StringManager.h"

#include <shlwapi.h>

#include <algorithm>

namespace
{

// What a system error means for each operation.
struct ErrorMapping
{
    DWORD error;
    HRESULT open;
    HRESULT read;
    HRESULT write;
};

constexpr ErrorMapping Always(DWORD error, HRESULT hr)
{
    return {error, hr, hr, hr};
}

constexpr ErrorMapping kErrorMappings[] = {
    Always(ERROR_INVALID_FUNCTION, STG_E_INVALIDFUNCTION),
    Always(ERROR_ACCESS_DENIED, STG_E_ACCESSDENIED),
    Always(ERROR_INVALID_ACCESS, STG_E_ACCESSDENIED),
    Always(ERROR_NOT_ENOUGH_MEMORY, STG_E_INSUFFICIENTMEMORY),
    Always(ERROR_OUTOFMEMORY, STG_E_INSUFFICIENTMEMORY),
    {ERROR_WRITE_FAULT, STG_E_WRITEFAULT, STG_E_ACCESSDENIED, STG_E_WRITEFAULT},
    {ERROR_NET_WRITE_FAULT, STG_E_WRITEFAULT, STG_E_ACCESSDENIED, STG_E_WRITEFAULT},
    {ERROR_READ_FAULT, STG_E_READFAULT, STG_E_READFAULT, STG_E_CANTSAVE},
    Always(ERROR_HANDLE_DISK_FULL, STG_E_MEDIUMFULL),
};

ErrorMapping MapLastError()
{
    const auto row = std::ranges::find(kErrorMappings, GetLastError(), &ErrorMapping::error);
    return row != std::end(kErrorMappings) ? *row : ErrorMapping{0, E_FAIL, STG_E_ACCESSDENIED, STG_E_CANTSAVE};
}

HANDLE OpenWithMode(const std::wstring& path, DWORD mode)
{
    const auto when = [mode](DWORD bit, DWORD set, DWORD clear = 0) { return mode & bit ? set : clear; };

    const DWORD access = when(QVF_STREAM_READ, GENERIC_READ) | when(QVF_STREAM_WRITE, GENERIC_WRITE);
    const DWORD sharing = when(QVF_STREAM_SHARE_READ, FILE_SHARE_READ) |
                          when(QVF_STREAM_SHARE_WRITE, FILE_SHARE_WRITE) |
                          when(QVF_STREAM_SHARE_DELETE, FILE_SHARE_DELETE);
    const DWORD flags = when(QVF_STREAM_TEMPORARY, FILE_ATTRIBUTE_TEMPORARY, FILE_ATTRIBUTE_NORMAL) |
                        when(QVF_STREAM_DELETE_ON_CLOSE, FILE_FLAG_DELETE_ON_CLOSE) |
                        when(QVF_STREAM_SEQUENTIAL, FILE_FLAG_SEQUENTIAL_SCAN, FILE_FLAG_RANDOM_ACCESS) |
                        when(QVF_STREAM_WRITE_THROUGH, FILE_FLAG_WRITE_THROUGH) |
                        when(QVF_STREAM_OPEN_REPARSE_POINT, FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(path.c_str(), access, sharing, nullptr, when(QVF_STREAM_CREATE, CREATE_ALWAYS, OPEN_EXISTING),
                       flags, nullptr);
}

DWORD ToStorageMode(DWORD mode)
{
    const bool shareRead = mode & QVF_STREAM_SHARE_READ;
    const DWORD writeAccess = mode & QVF_STREAM_READ ? STGM_READWRITE : STGM_WRITE;
    const DWORD sharing = mode & QVF_STREAM_SHARE_WRITE ? (shareRead ? STGM_SHARE_DENY_NONE : STGM_SHARE_DENY_READ)
                                                        : (shareRead ? STGM_SHARE_DENY_WRITE : STGM_SHARE_EXCLUSIVE);
    return (mode & QVF_STREAM_WRITE ? writeAccess : STGM_READ) | sharing | (mode & QVF_STREAM_CREATE ? STGM_CREATE : 0);
}

std::wstring FullPathOf(const wchar_t* path)
{
    wchar_t fullPath[MAX_PATH];
    const DWORD length = GetFullPathNameW(path, MAX_PATH, fullPath, nullptr);
    return length > 0 && length < MAX_PATH ? fullPath : path;
}

// ReadFile or WriteFile, with a stream's results.
template <class Function, class Buffer>
HRESULT Transfer(Function transfer, HANDLE hFile, Buffer* pBuffer, ULONG count, ULONG* pDone,
                 HRESULT ErrorMapping::*failure)
{
    DWORD ignored;
    DWORD& done = *(pDone ? pDone : &ignored) = 0;
    if (!pBuffer)
        return STG_E_INVALIDPOINTER;
    if (!transfer(hFile, pBuffer, count, &done, nullptr))
        return MapLastError().*failure;
    return done == count ? S_OK : S_FALSE;
}

} // namespace

HRESULT CLocalFileSystemStream::Open(const wchar_t* path, DWORD mode)
try
{
    if (IsEmptyString(path) || !HasStreamAccess(mode))
        return E_INVALIDARG;

    m_strPath = FullPathOf(path);
    m_dwMode = mode;
    const HANDLE hFile = OpenWithMode(m_strPath, mode);
    const HRESULT hr = hFile == INVALID_HANDLE_VALUE ? MapLastError().open : S_OK;
    m_hFile.reset(hFile);
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CLocalFileSystemStream::Read(void* pBuffer, ULONG count, ULONG* pRead)
{
    return Transfer(&ReadFile, m_hFile.get(), pBuffer, count, pRead, &ErrorMapping::read);
}

STDMETHODIMP CLocalFileSystemStream::Write(const void* pBuffer, ULONG count, ULONG* pWritten)
{
    return Transfer(&WriteFile, m_hFile.get(), pBuffer, count, pWritten, &ErrorMapping::write);
}

STDMETHODIMP CLocalFileSystemStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition)
{
    static_assert(STREAM_SEEK_SET == FILE_BEGIN && STREAM_SEEK_CUR == FILE_CURRENT && STREAM_SEEK_END == FILE_END);

    LARGE_INTEGER position = {};
    if (origin > STREAM_SEEK_END || !SetFilePointerEx(m_hFile.get(), move, &position, origin))
        return STG_E_INVALIDFUNCTION;
    if (pNewPosition)
        pNewPosition->QuadPart = position.QuadPart;
    return S_OK;
}

STDMETHODIMP CLocalFileSystemStream::SetSize(ULARGE_INTEGER size)
{
    ULONGLONG position = 0;
    if (FAILED(SeekStream(this, 0, STREAM_SEEK_CUR, &position)))
        return E_FAIL;

    const HRESULT hr = EndFileAt(size.QuadPart);
    const bool restored = SUCCEEDED(SeekStream(this, position, STREAM_SEEK_SET));
    return restored || FAILED(hr) ? hr : E_UNEXPECTED;
}

HRESULT CLocalFileSystemStream::EndFileAt(ULONGLONG size)
{
    ULONGLONG reached = 0;
    if (FAILED(SeekStream(this, size, STREAM_SEEK_SET, &reached)) || reached != size)
        return STG_E_MEDIUMFULL;
    return SetEndOfFile(m_hFile.get()) ? S_OK : STG_E_INVALIDFUNCTION;
}

STDMETHODIMP CLocalFileSystemStream::Stat(STATSTG* pStat, DWORD flag)
{
    if (!pStat)
        return STG_E_INVALIDPOINTER;
    *pStat = {.type = STGTY_STREAM, .grfMode = ToStorageMode(m_dwMode)};

    BY_HANDLE_FILE_INFORMATION file = {};
    if (!GetFileInformationByHandle(m_hFile.get(), &file))
        return STG_E_ACCESSDENIED;
    if (!(flag & STATFLAG_NONAME) && FAILED(SHStrDupW(m_strPath.c_str(), &pStat->pwcsName)))
        return STG_E_INSUFFICIENTMEMORY;

    pStat->cbSize.LowPart = file.nFileSizeLow;
    pStat->cbSize.HighPart = file.nFileSizeHigh;
    pStat->ctime = file.ftCreationTime;
    pStat->atime = file.ftLastAccessTime;
    pStat->mtime = file.ftLastWriteTime;
    return S_OK;
}

STDMETHODIMP CLocalFileSystemStream::Clone(IStream** ppClone)
{
    if (!ppClone)
        return E_POINTER;
    *ppClone = nullptr;

    ULONGLONG position = 0;
    if (const HRESULT hr = SeekStream(this, 0, STREAM_SEEK_CUR, &position); FAILED(hr))
        return hr;

    // Creating the file again would truncate it.
    CComPtr<IStream> pClone;
    if (const HRESULT hr = CreateLocalFileStream(m_strPath.c_str(), m_dwMode & ~QVF_STREAM_CREATE, &pClone); FAILED(hr))
        return hr;
    if (const HRESULT hr = SeekStream(pClone, position, STREAM_SEEK_SET); FAILED(hr))
        return hr;
    return pClone.CopyTo(ppClone);
}

HRESULT CreateLocalFileStream(const wchar_t* path, DWORD mode, IStream** ppStream)
{
    if (!ppStream)
        return E_POINTER;
    *ppStream = nullptr;

    CComPtr<CLocalFileSystemStream> pStream;
    if (const HRESULT hr = CreateComObject(&pStream); FAILED(hr))
        return hr;
    if (const HRESULT hr = pStream->Open(path, mode); FAILED(hr))
        return hr;
    return pStream.CopyTo(ppStream);
}
