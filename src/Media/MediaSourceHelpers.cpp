#include "Media/MediaSourceHelpers.h"

#include "Foundation/FileAccess/FileAccess.h"
#include "Platform/Com/Com.h"
#include "RuntimeLogger/Log.h"

#include <shlwapi.h>

namespace
{
using FileText = HRESULT (STDMETHODCALLTYPE IQVPCFileSource::*)(BSTR*);

// The first of the file's texts that can be had, else the disc's URI.
HRESULT GetText(IQVPCMediaSource* pSource, std::initializer_list<FileText> fileTexts, BSTR* pbstrText)
{
    if (!pSource || !pbstrText)
        return E_POINTER;
    *pbstrText = nullptr;

    const CComQIPtr<IQVPCFileSource> pFile(pSource);
    for (const FileText getText : fileTexts)
    {
        if (pFile && SUCCEEDED((pFile.Get()->*getText)(pbstrText)))
            return S_OK;
    }

    CComPtr<IQVPCDiscSource> pDisc;
    const HRESULT hr = pSource->QueryInterface(IID_PPV_ARGS(&pDisc));
    return FAILED(hr) ? hr : pDisc->GetDiscUri(pbstrText);
}
} // namespace

HRESULT MediaSource::GetFileStream(const std::wstring& path, bool bLocal, IStream** ppStream)
{
    if (!ppStream)
        return E_POINTER;
    *ppStream = nullptr;
    const wchar_t* bstrFilePath = path.c_str();
    if (!bLocal)
        return FileAccess::OpenDataServiceStream(bstrFilePath, ppStream);
    return QV_LOG_IF_FAILED(::SHCreateStreamOnFileW(bstrFilePath, STGM_READ | STGM_SHARE_DENY_WRITE, ppStream));
}

HRESULT MediaSource::GetLocalPath(IQVPCMediaSource* pSource, BSTR* pbstrPath)
{
    return GetText(pSource, {&IQVPCFileSource::GetFileLocalPath}, pbstrPath);
}

HRESULT MediaSource::GetUri(IQVPCMediaSource* pSource, BSTR* pbstrUri)
{
    return GetText(pSource, {&IQVPCFileSource::GetFileUri}, pbstrUri);
}

bool MediaSource::HasLocalPath(IQVPCMediaSource* pSource)
{
    CComBSTR bstrPath;
    return SUCCEEDED(GetLocalPath(pSource, &bstrPath)) && bstrPath.Length() > 0;
}

long MediaSource::IsDirectorySource(IQVPCMediaSource* pSource)
{
    CComBSTR bstrPath;
    GetText(pSource, {&IQVPCFileSource::GetFileLocalPath, &IQVPCFileSource::GetFileUri}, &bstrPath);
    if (!bstrPath)
        return 0;
    return IsDirectoryOrDriveRoot(bstrPath) ? 1 : -1;
}

bool IsDirectoryOrDriveRoot(const wchar_t* path)
{
    if (!path)
        return false;
    // A drive without a disc is no directory to the system.
    const std::wstring_view text(path);
    return (text.size() == 3 && (text.ends_with(L":\\") || text.ends_with(L":/"))) || PathIsDirectoryW(path);
}
