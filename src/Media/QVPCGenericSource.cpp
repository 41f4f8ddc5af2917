#include "Media/QVPCGenericSource.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Foundation/Streams/BufferedStream.h"
#include "Media/MediaSourceHelpers.h"
#include "RuntimeLogger/StringManager.h"

using QVRuntimeLogger::DefaultStringConverter;

namespace
{
std::wstring ArgumentText(BSTR bstrText)
{
    return bstrText ? MaskUrlCredentials(BstrView(bstrText)) : L"<null>";
}

HRESULT HandOut(const std::wstring& text, BSTR* pbstrText)
{
    return CComUtils::AssignBSTR(pbstrText, text.empty() ? nullptr : text.c_str());
}

// "C:", "\\server" or "http:"; empty when the path has none.
std::wstring RootName(std::wstring_view path)
{
    constexpr std::wstring_view kSeparators = L"\\/";
    if (path.find_first_not_of(kSeparators) == 2)
        return std::wstring(path.substr(0, path.find_first_of(kSeparators, 2)));
    const size_t colon = path.substr(0, path.find_first_of(kSeparators)).find(L':');
    return std::wstring(path.substr(0, colon == path.npos ? 0 : colon + 1));
}

bool IsRemote(std::wstring_view path)
{
    const UINT driveType = GetDriveTypeW(RootName(path).c_str());
    return driveType == DRIVE_REMOTE || driveType == DRIVE_NO_ROOT_DIR;
}
} // namespace

// While the kind is undecided the source answers every interface, so that it can be filled.
HRESULT CQVPCGenericSource::QueryInterfaceOfKind(REFIID iid, void** ppv)
{
    const auto row = []<class Interface>(Interface* pInterface, SourceKind eKind) {
        return std::tuple<IID, IUnknown*, SourceKind>(__uuidof(Interface), pInterface, eKind);
    };
    const std::array interfaces = {
        row(static_cast<IQVPCFileSource*>(this), SourceKind::File),
        row(static_cast<IQVPCGenericFileSource*>(this), SourceKind::File),
        row(static_cast<IQVPCMediaSourceMetadata*>(this), SourceKind::File),
        row(static_cast<IQVPCGenericSourceMetadata*>(this), SourceKind::File),
        row(static_cast<IQVPCDiscSource*>(this), SourceKind::FolderOrDisc),
        row(static_cast<IQVPCGenericDiscSource*>(this), SourceKind::FolderOrDisc),
        row(static_cast<IQVPCDiscSourceDirectAccess*>(this), SourceKind::FolderOrDisc),
        row(static_cast<IQVPCGenericDiscSourceDirectAccess*>(this), SourceKind::FolderOrDisc),
        row(static_cast<IQVPCTimelineSource*>(this), SourceKind::Timeline),
        row(static_cast<IQVPCGenericTimelineSource*>(this), SourceKind::Timeline),
    };

    for (const auto& [offered, pInterface, eKind] : interfaces)
    {
        if (offered != iid)
            continue;
        const ObjectLock lock(this);
        CheckSourceType();
        if (m_eSourceKind != SourceKind::Undecided && m_eSourceKind != eKind)
            break;
        *ppv = CComPtr<IUnknown>(pInterface).Detach();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT CQVPCGenericSource::GetCheckedText(const LoggedText& member, BSTR* pbstrText)
{
    if (!pbstrText)
        return E_POINTER;
    *pbstrText = nullptr;
    const ObjectLock lock(this);
    if (member.Get().empty())
        QV_RETURN_IF_FAILED(CheckSourceType());
    return HandOut(member, pbstrText);
}

STDMETHODIMP CQVPCGenericSource::GetSourceType(BSTR* pbstrSourceType)
{
    return GetCheckedText(m_bstrSourceType, pbstrSourceType);
}

STDMETHODIMP CQVPCGenericSource::GetFileInfoFlags(DWORD* pdwFlags)
{
    if (!pdwFlags)
        return E_POINTER;
    const ObjectLock lock(this);
    *pdwFlags = m_eInfoFlags;
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::GetFileStream(IStream** ppStream)
{
    if (!ppStream)
        return E_POINTER;
    *ppStream = nullptr;

    const ObjectLock lock(this);
    if (m_pStream)
        return m_pStream.CopyTo(ppStream);

    if (!m_bstrLocalPath.Get().empty())
        QV_RETURN_IF_FAILED(MediaSource::GetFileStream(m_bstrLocalPath, true, &m_pStream));
    else if (!m_bstrUri.Get().empty())
        QV_RETURN_IF_FAILED(MediaSource::GetFileStream(m_bstrUri, false, &m_pStream));
    else
        return E_FAIL;
    QV_RETURN_IF_NULL(m_pStream);
    return m_pStream.CopyTo(ppStream);
}

STDMETHODIMP CQVPCGenericSource::GetFileUri(BSTR* pbstrUri)
try
{
    if (!pbstrUri)
        return E_POINTER;
    *pbstrUri = nullptr;
    const ObjectLock lock(this);
    if (m_bstrUri.Get().empty())
        m_bstrUri = m_bstrLocalPath.Get();
    return m_bstrUri.Get().empty() ? E_FAIL : HandOut(m_bstrUri, pbstrUri);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCGenericSource::GetFileLocalPath(BSTR* pbstrLocalPath)
{
    if (!pbstrLocalPath)
        return E_POINTER;
    *pbstrLocalPath = nullptr;
    const ObjectLock lock(this);
    if (m_bstrLocalPath.Get().empty() && m_bstrUri.Get().empty())
        return E_FAIL;
    return GetCheckedText(m_bstrLocalPath, pbstrLocalPath);
}

STDMETHODIMP CQVPCGenericSource::GetFileMediaType(BSTR* pbstrMediaType)
{
    const HRESULT hr = GetCheckedText(m_bstrMediaType, pbstrMediaType);
    QV_RETURN_UNLESS(FAILED(hr) || *pbstrMediaType, E_POINTER, "pointer m_bstrMediaType is null");
    return hr;
}

STDMETHODIMP CQVPCGenericSource::GetFileMimeType(BSTR* pbstrMimeType)
{
    const HRESULT hr = GetCheckedText(m_bstrMimeType, pbstrMimeType);
    QV_RETURN_UNLESS(FAILED(hr) || *pbstrMimeType, E_POINTER, "pointer m_bstrMimeType is null");
    return hr;
}

STDMETHODIMP CQVPCGenericSource::get_DirectAccess(VARIANT_BOOL* pbDirectAccess)
{
    if (!pbDirectAccess)
        return E_POINTER;
    const ObjectLock lock(this);
    *pbDirectAccess = ToVariantBool(m_bUseDirectAccess);
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::GetTimeline(VARIANT* pvarTimeline)
{
    if (!pvarTimeline)
        return E_POINTER;
    VariantInit(pvarTimeline);
    const ObjectLock lock(this);
    if (!m_pTimeline)
        return E_POINTER;
    CComVariant var(m_pTimeline.Get());
    return QV_LOG_IF_FAILED(var.Detach(pvarTimeline));
}

HRESULT CQVPCGenericSource::SetText(LoggedText& member, BSTR bstrText)
try
{
    if (!bstrText)
        return E_POINTER;
    if (!*bstrText)
        return E_INVALIDARG;
    const ObjectLock lock(this);
    member = bstrText;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCGenericSource::SetSourceType(BSTR bstrSourceType)
{
    QV_LOG_INFO(L"SetSourceType ( %s )", ArgumentText(bstrSourceType));
    return SetText(m_bstrSourceType, bstrSourceType);
}

STDMETHODIMP CQVPCGenericSource::SetFileUri(BSTR bstrUri)
{
    QV_LOG_INFO(L"SetFileUri ( %s )", ArgumentText(bstrUri));
    return SetText(m_bstrUri, bstrUri);
}

STDMETHODIMP CQVPCGenericSource::SetDiscUri(BSTR bstrUri)
{
    QV_LOG_INFO(L"SetDiscUri ( %s )", ArgumentText(bstrUri));
    return SetText(m_bstrUri, bstrUri);
}

STDMETHODIMP CQVPCGenericSource::SetFileLocalPath(BSTR bstrLocalPath)
{
    QV_LOG_INFO(L"SetFileLocalPath ( %s )", ArgumentText(bstrLocalPath));
    return SetText(m_bstrLocalPath, bstrLocalPath);
}

STDMETHODIMP CQVPCGenericSource::SetFileMediaType(BSTR bstrMediaType)
{
    QV_LOG_INFO(L"SetFileMediaType ( %s )", ArgumentText(bstrMediaType));
    return SetText(m_bstrMediaType, bstrMediaType);
}

STDMETHODIMP CQVPCGenericSource::SetFileMimeType(BSTR bstrMimeType)
{
    QV_LOG_INFO(L"SetFileMimeType ( %s )", ArgumentText(bstrMimeType));
    return SetText(m_bstrMimeType, bstrMimeType);
}

STDMETHODIMP CQVPCGenericSource::SetFileInfoFlags(DWORD dwFlags)
{
    QV_LOG_INFO(L"SetFileInfoFlags ( %s )", MediaSourceFlagsToString(dwFlags));
    const ObjectLock lock(this);
    m_eInfoFlags = dwFlags;
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::SetFileStream(IStream* pStream)
try
{
    QV_LOG_INFO(L"SetFileStream ( %s )", DefaultStringConverter::ToString(pStream));
    const ObjectLock lock(this);
    m_pStream.Release();
    if (!pStream)
        return E_POINTER;

    bool bRemoteFlag = false;
    if (m_bstrUri.Get().empty())
    {
        STATSTG statstg{};
        QV_RETURN_IF_FAILED(pStream->Stat(&statstg, STATFLAG_DEFAULT));
        const CComHeapPtr<wchar_t> name(statstg.pwcsName);
        bRemoteFlag = name && IsRemote(name.Get());
    }
    else
    {
        bRemoteFlag = IsRemote(m_bstrUri.Get());
    }

    // clang-format off
    return QV_LOG_IF_FAILED(::QVFCreateBufferedStream(pStream, &m_pStream,128*1024,bRemoteFlag,0));
    // clang-format on
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCGenericSource::put_DirectAccess(VARIANT_BOOL bDirectAccess)
{
    QV_LOG_INFO(L"put_DirectAccess ( %s )", DefaultStringConverter::ToString(bDirectAccess));
    const ObjectLock lock(this);
    m_bUseDirectAccess = bDirectAccess != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCGenericSource::SetTimeline(VARIANT varTimeline)
{
    QV_LOG_INFO(L"SetTimeline ( ... )");
    if (!varTimeline.punkVal)
        return E_POINTER;
    const ObjectLock lock(this);
    return CopyVariantToComPointer(varTimeline, &m_pTimeline);
}
