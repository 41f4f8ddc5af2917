// The one media-source class. It works out on first need what kind of source it is and fills in what the host left
// empty; a successful answer is kept, a failed one is tried again. Every method holds the object's lock.
//
// SourceTypeCheck.cpp decides the kind, SourceMetadata.cpp has the numeric properties, DiscDetection.cpp the disc type.
#pragma once

#include "Media/SourceProperties.h"
#include "Platform/Com/Com.h"
#include "Public/MediaSource.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/LoggedMember.h"

class CMediaTypeDescriptor;

class CQVPCGenericSource : public CComObjectRootEx<CComMultiThreadModel>,
                           public IQVPCMediaSource,
                           public IQVPCFileSource,
                           public IQVPCDiscSource,
                           public IQVPCDiscSourceDirectAccess,
                           public IQVPCTimelineSource,
                           public IQVPCMediaSourceMetadata,
                           public IQVPCGenericFileSource,
                           public IQVPCGenericDiscSource,
                           public IQVPCGenericDiscSourceDirectAccess,
                           public IQVPCGenericTimelineSource,
                           public IQVPCGenericSourceMetadata,
                           public IQVPCMediaSourceInternal
{
public:
    BEGIN_COM_MAP(CQVPCGenericSource)
        COM_INTERFACE_ENTRY(IQVPCMediaSource)
        COM_INTERFACE_ENTRY(IQVPCMediaSourceInternal)
        COM_INTERFACE_ENTRY_FUNC_BLIND(QueryInterfaceOfKind)
    END_COM_MAP()

    HRESULT InitializeFromUri(BSTR bstrUri, BSTR bstrSourceType);
    HRESULT InitializeFromEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrSourceType);
    HRESULT InitializeFromDirectoryEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId);
    HRESULT CheckSourceType();

    // IQVPCMediaSource
    STDMETHODIMP GetSourceType(BSTR* pbstrSourceType) override;

    // IQVPCFileSource
    STDMETHODIMP GetFileInfoFlags(DWORD* pdwFlags) override;
    STDMETHODIMP GetFileStream(IStream** ppStream) override;
    STDMETHODIMP GetFileUri(BSTR* pbstrUri) override;
    STDMETHODIMP GetFileLocalPath(BSTR* pbstrLocalPath) override;
    STDMETHODIMP GetFileMediaType(BSTR* pbstrMediaType) override;
    STDMETHODIMP GetFileMimeType(BSTR* pbstrMimeType) override;
    STDMETHODIMP GetFileFinalSize(LONGLONG* pllFinalSize) override;
    STDMETHODIMP GetFileCurrentSize(LONGLONG* pllCurrentSize) override;

    // IQVPCDiscSource, IQVPCDiscSourceDirectAccess
    STDMETHODIMP GetDiscUri(BSTR* pbstrUri) override { return GetFileUri(pbstrUri); }
    STDMETHODIMP GetDiscFormatDetector(VARIANT* pvarFormatDetector) override;
    STDMETHODIMP GetDiscType(LONG* plDiscType) override;
    STDMETHODIMP get_DirectAccess(VARIANT_BOOL* pbDirectAccess) override;

    // IQVPCTimelineSource
    STDMETHODIMP GetTimeline(VARIANT* pvarTimeline) override;

    // IQVPCMediaSourceMetadata, IQVPCMediaSourceInternal
    STDMETHODIMP GetDuration(LONG* plDurationInMs) override;
    STDMETHODIMP GetAudioSamplingRate(LONG* plSamplingRate) override;
    STDMETHODIMP GetAudioNumberOfChannels(LONG* plNumberOfChannels) override;
    STDMETHODIMP GetAudioBitsPerSample(LONG* plBitsPerSample) override;
    STDMETHODIMP GetHostDuration(LONG* plDurationInMs) override;

    // IQVPCGenericFileSource
    STDMETHODIMP SetSourceType(BSTR bstrSourceType) override;
    STDMETHODIMP SetFileInfoFlags(DWORD dwFlags) override;
    STDMETHODIMP SetFileStream(IStream* pStream) override;
    STDMETHODIMP SetFileUri(BSTR bstrUri) override;
    STDMETHODIMP SetFileLocalPath(BSTR bstrLocalPath) override;
    STDMETHODIMP SetFileMediaType(BSTR bstrMediaType) override;
    STDMETHODIMP SetFileMimeType(BSTR bstrMimeType) override;
    STDMETHODIMP SetFileFinalSize(LONGLONG llFinalSize) override;
    STDMETHODIMP SetFileCurrentSize(LONGLONG llCurrentSize) override;

    // IQVPCGenericDiscSource, IQVPCGenericDiscSourceDirectAccess
    STDMETHODIMP SetDiscUri(BSTR bstrUri) override;
    STDMETHODIMP SetDiscFormatDetector(VARIANT varFormatDetector) override;
    STDMETHODIMP SetDiscType(LONG lDiscType) override;
    STDMETHODIMP put_DirectAccess(VARIANT_BOOL bDirectAccess) override;

    // IQVPCGenericTimelineSource
    STDMETHODIMP SetTimeline(VARIANT varTimeline) override;

    // IQVPCGenericSourceMetadata
    STDMETHODIMP SetDuration(LONG lDurationInMs) override;
    STDMETHODIMP SetAudioSamplingRate(LONG lSamplingRate) override;
    STDMETHODIMP SetAudioNumberOfChannels(LONG lNumberOfChannels) override;
    STDMETHODIMP SetAudioBitsPerSample(LONG lBitsPerSample) override;

private:
    enum class SourceKind
    {
        Undecided,
        File,
        FolderOrDisc,
        TVStream,
        Timeline
    };

    struct MaskingConverter
    {
        static std::wstring ToString(const std::wstring& text) { return MaskUrlCredentials(text); }
    };

    template <class T, class Converter = QVRuntimeLogger::DefaultStringConverter>
    using Logged = QVRuntimeLogger::LoggedMember<T, Converter>;
    using LoggedText = Logged<std::wstring, MaskingConverter>; // Empty stands for a null BSTR.

    template <class Member>
    Member LoggedAs(const wchar_t* name)
    {
        return Member({}, name, QVRuntimeLogger::Severity::Info, kLogCategory, this, L"CQVPCGenericSource");
    }

    HRESULT QueryInterfaceOfKind(REFIID iid, void** ppv);
    HRESULT SetText(LoggedText& member, BSTR bstrText);
    HRESULT GetCheckedText(const LoggedText& member, BSTR* pbstrText);

    void TakeUriFromStream();
    HRESULT CheckNamelessStream();
    HRESULT CheckUri();
    HRESULT FindMediaTypeOfUri();
    void AdoptMediaType(const CMediaTypeDescriptor& type);
    HRESULT Decide(SourceKind eKind, const wchar_t* sourceType);

    template <class T>
    HRESULT GetMetadataProperty(SourcePropertyKey key, T* pValue);
    template <class T>
    HRESULT SetMetadataProperty(const wchar_t* setter, SourcePropertyKey key, T value);
    HRESULT GetMetadata();

    HRESULT DetectDiscFormat();
    HRESULT GetDiscMetadata();

    LoggedText m_bstrUri = LoggedAs<LoggedText>(L"m_bstrUri");
    LoggedText m_bstrLocalPath = LoggedAs<LoggedText>(L"m_bstrLocalPath");
    LoggedText m_bstrSourceType = LoggedAs<LoggedText>(L"m_bstrSourceType");
    LoggedText m_bstrMediaType = LoggedAs<LoggedText>(L"m_bstrMediaType");
    LoggedText m_bstrMimeType = LoggedAs<LoggedText>(L"m_bstrMimeType");
    Logged<bool> m_bUseDirectAccess = LoggedAs<Logged<bool>>(L"m_bUseDirectAccess");
    CComPtr<IStream> m_pStream;
    CComPtr<IUnknown> m_pTimeline;
    CComPtr<IDispatch> m_pFormatDetector;
    Logged<DWORD, MediaSourceFlagsConverter> m_eInfoFlags = LoggedAs<decltype(m_eInfoFlags)>(L"m_eInfoFlags");
    CSourceProperties m_mapProperties;
    SourcePropertyRecord m_DiscType;
    SourceKind m_eSourceKind = SourceKind::Undecided;
    Logged<long> m_lifetime = LoggedAs<Logged<long>>(L"");
};
