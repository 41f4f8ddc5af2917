// A stream over one local file.
#pragma once

#include "Foundation/Streams/StreamBase.h"

#include <string>

// At least one of the first two must be set.
enum QVF_STREAM_MODE : DWORD
{
    QVF_STREAM_READ = 0x1,
    QVF_STREAM_WRITE = 0x2,
    QVF_STREAM_CREATE = 0x4, // Creates or truncates; without it the file must exist.
    QVF_STREAM_SHARE_READ = 0x8,
    QVF_STREAM_SHARE_WRITE = 0x10,
    QVF_STREAM_SHARE_DELETE = 0x20,
    QVF_STREAM_DELETE_ON_CLOSE = 0x40,
    QVF_STREAM_TEMPORARY = 0x80,
    QVF_STREAM_SEQUENTIAL = 0x100,
    QVF_STREAM_WRITE_THROUGH = 0x200,
    QVF_STREAM_OPEN_REPARSE_POINT = 0x400,

    // How media files are opened.
    QVF_STREAM_SHARED_READ = QVF_STREAM_READ | QVF_STREAM_SHARE_READ | QVF_STREAM_SHARE_DELETE,
};

constexpr bool HasStreamAccess(DWORD mode)
{
    return (mode & (QVF_STREAM_READ | QVF_STREAM_WRITE)) != 0;
}

// The file pointer is its only position.
class CLocalFileSystemStream : public CStreamBase
{
public:
    HRESULT Open(const wchar_t* path, DWORD mode);

    STDMETHODIMP Read(void* pBuffer, ULONG count, ULONG* pRead) override;
    STDMETHODIMP Write(const void* pBuffer, ULONG count, ULONG* pWritten) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
    STDMETHODIMP Stat(STATSTG* pStat, DWORD flag) override;
    STDMETHODIMP Clone(IStream** ppClone) override;

private:
    HRESULT EndFileAt(ULONGLONG size);

    UniqueHandle m_hFile;
    std::wstring m_strPath;
    DWORD m_dwMode = 0;
};

HRESULT CreateLocalFileStream(const wchar_t* path, DWORD mode, IStream** ppStream);
