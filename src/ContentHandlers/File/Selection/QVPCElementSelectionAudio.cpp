#include "ContentHandlers/File/Selection/QVPCElementSelectionAudio.h"

#include "ContentHandlerBase/Selection/StreamDescriptions.h"
#include "Foundation/FileAccess/FileAccess.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Outside/Ids/DataService.h"

using namespace QVPC::ElementSelection;

HRESULT CQVPCElementSelectionProviderAudio::AddElementSelections(const std::wstring& uri,
                                                                 const FileSelectionCallbacks& callbacks)
{
    const FileSelectionCallbacks bound = {Bind(callbacks.lookup), Bind(callbacks.seek)};
    for (const wchar_t* pszName : {Titles, AudioPrimary, CustomChapters})
        QV_PASS_FAILURE(Add<CQVPCElementSelectionAudio>(pszName, uri, bound));
    return S_OK;
}

CQVPCElementSelectionAudio::CQVPCElementSelectionAudio(std::wstring_view name, std::wstring uri,
                                                       FileSelectionCallbacks callbacks, CQVPCElementSelection* pParent,
                                                       long lParentElementIndex)
    : CQVPCElementSelectionFile(name, std::move(callbacks), pParent, lParentElementIndex), m_uri(std::move(uri))
{
}

HRESULT CQVPCElementSelectionAudio::CreateChapters(long lTitle, IUnknown** ppChapters)
{
    return CreateComObjectAs<CQVPCElementSelectionAudio>(ppChapters, Chapters, m_uri, m_callbacks, this, lTitle);
}

HRESULT CQVPCElementSelectionAudio::CountAudioStreams(long* plCount)
{
    if (const HRESULT hr = CountSwitchedAudioStreams(plCount); hr != S_FALSE)
        return hr;

    const auto pInfo = Find<IMediaNavigationInfo2>();
    if (!pInfo)
        return S_OK;

    long lCurrent = 0;
    QV_PASS_FAILURE(pInfo->GetCurrentAudio(plCount, &lCurrent));
    return DescribeAudioStreams(*plCount, pInfo.p, this);
}

STDMETHODIMP CQVPCElementSelectionAudio::GetCurrentItemAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor)
{
    return HandOutMetaDataAccessor(bstrAccessorName, pvarAccessor, [this](IQVDSMetaData** ppMetaData) {
        const std::scoped_lock lock(m_lock);
        QV_PASS_FAILURE(Refresh());
        QV_PASS_FAILURE(UpdateItemMetaData());
        return m_pItemMetaData.CopyTo(ppMetaData);
    });
}

HRESULT CQVPCElementSelectionAudio::ReadFileMetaData(IQVDSMetaData** ppMetaData) const
{
    CComPtr<IQVDSMetaData> pCopy;
    QV_PASS_FAILURE(CreateEmptyMetaData(&pCopy));

    CComPtr<IQVDSMetaData> pOfFile;
    QV_PASS_FAILURE(
        FileAccess::GetObjectMetaDataFromUri(m_uri.c_str(), GetMetaDataExtractFromObjectIfOutdated, &pOfFile));
    QV_PASS_FAILURE(pOfFile ? pOfFile->CopyTo(pCopy) : E_POINTER);
    return pCopy.CopyTo(ppMetaData);
}

HRESULT CQVPCElementSelectionAudio::UpdateItemMetaData()
{
    if (!m_pItemMetaData)
        QV_PASS_FAILURE(ReadFileMetaData(&m_pItemMetaData));

    const auto pAlbumText = Find<IAudioCDNavigatorText>();
    return pAlbumText ? AddAlbumTexts(pAlbumText) : AddChapterTitle();
}

// The file is one track of an album, and its own metadata says which.
HRESULT CQVPCElementSelectionAudio::AddAlbumTexts(IAudioCDNavigatorText* pAlbumText)
{
    CComPtr<IQVDSMetaData> pOfFile;
    QV_PASS_FAILURE(ReadFileMetaData(&pOfFile));
    CComPtr<IQVCFPropertyContainer> pGeneral;
    QV_PASS_FAILURE(pOfFile->GetGeneralMetaData(&pGeneral));

    CPropertyContainerAccessor general(pGeneral);
    if (!general.HasProperty(mdTrackNumber))
        return S_OK;

    TrackDescription track = {.album = AlbumText::DiscTitle(pAlbumText)};
    if (const long lNumber = general.GetLong(mdTrackNumber); lNumber > 0)
    {
        track.title = AlbumText::TrackTitle(pAlbumText, lNumber - 1);
        track.creator = AlbumText::TrackCreator(pAlbumText, lNumber - 1);
        track.number = lNumber;
    }
    return WriteTrackMetaData(track, m_pItemMetaData);
}

HRESULT CQVPCElementSelectionAudio::AddChapterTitle()
{
    TrackDescription track;
    if (m_lCurrentIndex >= 0)
    {
        if (CComBSTR bstrName; SUCCEEDED(ReadChapterName(m_lCurrentIndex, &bstrName)))
            track.title = bstrName.View();
        track.number = m_lCurrentIndex + 1;
    }
    return WriteTrackMetaData(track, m_pItemMetaData);
}
