// The selections of an audio file. The Titles selection also hands out the metadata of the track that is playing.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "ContentHandlerBase/Selection/TrackMetaData.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionFile.h"

class CQVPCElementSelectionAudio : public CQVPCElementSelectionFile, public IQVPCRTGetCurrentItemAccessor
{
public:
    CQVPCElementSelectionAudio(std::wstring_view name, std::wstring uri, FileSelectionCallbacks callbacks,
                               CQVPCElementSelection* pParent = nullptr, long lParentElementIndex = -1);

    BEGIN_COM_MAP(CQVPCElementSelectionAudio)
        COM_INTERFACE_ENTRY(IQVPCRTGetCurrentItemAccessor)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCElementSelection)
    END_COM_MAP()

    STDMETHODIMP GetCurrentItemAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor) override;

private:
    HRESULT CountAudioStreams(long* plCount) override;
    HRESULT CreateChapters(long lTitle, IUnknown** ppChapters) override;

    HRESULT ReadFileMetaData(IQVDSMetaData** ppMetaData) const;
    HRESULT UpdateItemMetaData();
    HRESULT AddAlbumTexts(IAudioCDNavigatorText* pAlbumText);
    HRESULT AddChapterTitle();

    const std::wstring m_uri;
    CComPtr<IQVDSMetaData> m_pItemMetaData; // Read from the file once, then added to on every request.
};

class CQVPCElementSelectionProviderAudio : public CQVPCElementSelectionProvider
{
public:
    HRESULT AddElementSelections(const std::wstring& uri, const FileSelectionCallbacks& callbacks);
};
