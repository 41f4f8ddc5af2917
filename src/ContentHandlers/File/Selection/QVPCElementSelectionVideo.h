// The selections of a video file. To those of any file it adds subpicture streams, the tracks of the smart subtitle
// effect and programs, and it lets custom chapters follow playback.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionFile.h"

// Receives the start times of the host's custom chapters, in the host's order.
using ChapterMarksCallback = std::function<HRESULT(const std::vector<LONGLONG>&)>;

class CQVPCElementSelectionVideo : public CQVPCElementSelectionFile, public IQVPCRTHandleExternalSubpictures
{
public:
    CQVPCElementSelectionVideo(std::wstring_view name, FileSelectionCallbacks callbacks,
                               ChapterMarksCallback setChapterMarks, CQVPCElementSelection* pParent = nullptr,
                               long lParentElementIndex = -1);

    BEGIN_COM_MAP(CQVPCElementSelectionVideo)
        COM_INTERFACE_ENTRY(IQVPCRTHandleExternalSubpictures)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCElementSelection)
    END_COM_MAP()

    // IQVPCRTHandleExternalSubpictures: forwards to the subtitle effect, without the selection's lock.
    STDMETHODIMP AddExternalSubpictures(IStream* pStream, BSTR bstrText) override;
    STDMETHODIMP ClearExternalSubpictures() override;
    STDMETHODIMP SetDisplayValue1(LONG lValue) override;
    STDMETHODIMP GetDisplayValue1(LONG* plValue) override;
    STDMETHODIMP SetDisplayRecord(LONG cbRecord, BYTE* pRecord) override;
    STDMETHODIMP GetDisplayRecord(LONG cbRecord, BYTE* pRecord) override;
    STDMETHODIMP SetDisplayValue2(LONG lValue) override;
    STDMETHODIMP GetDisplayValue2(LONG* plValue) override;
    STDMETHODIMP SetDisplayValue3(LONG lValue) override;
    STDMETHODIMP GetDisplayValue3(LONG* plValue) override;
    STDMETHODIMP SetDisplayFlags(LONG lFlags) override;
    STDMETHODIMP GetDisplayFlags(LONG* plFlags) override;

    void _OnElementPropertiesChanged() override;

private:
    struct SubpictureState
    {
        long lCount = 0;
        long lCurrent = 0;
        BOOL bDisabled = TRUE;
    };

    HRESULT _GetElementCount(long* plCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT _GetElementName(long lIndex, BSTR* pbstrName) override;
    HRESULT _GetElementState(long lIndex, VARIANT_BOOL* pbState) override;
    HRESULT _SelectElement(long lIndex) override;
    HRESULT _SetElementState(long lIndex, VARIANT_BOOL bState) override;
    HRESULT CountAudioStreams(long* plCount) override;
    HRESULT CreateChapters(long lTitle, IUnknown** ppChapters) override;

    HRESULT ReadSubpictureState(SubpictureState* pState);

    const ChapterMarksCallback m_setChapterMarks;
};

class CQVPCElementSelectionProviderVideo : public CQVPCElementSelectionProvider
{
public:
    HRESULT AddElementSelections(const FileSelectionCallbacks& callbacks, const ChapterMarksCallback& setChapterMarks);
};
