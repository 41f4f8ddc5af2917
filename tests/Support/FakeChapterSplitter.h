// A splitter that knows chapters, stream languages and programs, none of which the system's splitters report. Wine's
// splitter inside it delivers the samples. Register it as CLSID_KyMpeg2Splitter.
#pragma once

#include "Outside/MediaNavigation.h"
#include "Outside/SourceConfiguration.h"
#include "Outside/SourceFilters.h"
#include "Platform/Com/DirectShow.h"

#include <optional>
#include <string>
#include <vector>

namespace Support
{
inline constexpr CLSID kWineSplitter = {0xf9d8d64e, 0xa144, 0x47dc, {0x8e, 0xe0, 0xf5, 0x34, 0x98, 0x37, 0x2c, 0x29}};

// Aggregates the inner splitter, so that callers see both as one COM object with one identity.
// Navigation calls are answered here from the public fields, while interface requests that match
// nothing here go to the inner object.
class FakeChapterSplitter : public CComObjectRootEx<>,
                            public IMediaNavigationInfo,
                            public IMediaNavigationInfo2,
                            public IMediaNavigationControl,
                            public IProgramSelect,
                            public IKySourceDuration,
                            public IKyFilterConfig
{
public:
    struct Chapter
    {
        std::string name;
        // In 100-nanosecond units; PlayChapter hands it to the graph's seek unchanged.
        LONGLONG start = 0;
    };

    // What is absent cannot be read.
    template <class Attributes>
    struct Stream
    {
        std::optional<LCID> language;
        std::optional<Attributes> attributes;
    };

    // Passing GetUnknown() as the outer object is what makes this an aggregation. The result of
    // the creation becomes the result of the construction, so without the inner splitter there is
    // no fake either.
    HRESULT FinalConstruct() { return m_pInner.CoCreateInstance(kWineSplitter, GetUnknown(), CLSCTX_INPROC); }

    // Order matters: the last entry matches any interface, so one listed below it would go to the
    // inner splitter first. IMediaNavigationInfo2 goes through a function so that hasWideNames can
    // withhold it at run time.
    BEGIN_COM_MAP(FakeChapterSplitter)
        COM_INTERFACE_ENTRY(IMediaNavigationInfo)
        COM_INTERFACE_ENTRY_FUNC(__uuidof(IMediaNavigationInfo2), QueryWideInfo)
        COM_INTERFACE_ENTRY(IMediaNavigationControl)
        COM_INTERFACE_ENTRY(IProgramSelect)
        COM_INTERFACE_ENTRY(IKySourceDuration)
        COM_INTERFACE_ENTRY(IKyFilterConfig)
        COM_INTERFACE_ENTRY_FUNC_BLIND(m_pInner->QueryInterface)
    END_COM_MAP()

    // Tells the graph that playback has entered the chapter, counted from 1.
    void AnnounceChapter(long lChapter);

    STDMETHODIMP GetAudioLanguage(long lStream, LCID* pLcid) override;
    STDMETHODIMP GetCurrentAudio(long* plCount, long* plCurrent) override;
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP GetAudioAttributes(long lStream, DVD_AudioAttributes* pAttributes) override;
    STDMETHODIMP GetChapterCount(long* plCount) override;
    STDMETHODIMP GetChapterName(long lChapter, char* pszName, long* plLength) override;
    STDMETHODIMP GetChapterName(long lChapter, BSTR* pbstrName) override;
    STDMETHODIMP GetCurrentSubpicture(long* plCount, long* plCurrent, BOOL* pbDisabled) override;
    STDMETHODIMP GetSubpictureLanguage(long lStream, LCID* pLcid) override;
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP GetSubpictureAttributes(long lStream, DVD_SubpictureAttributes* pAttributes) override;

    // The number is stored without a check against the audio list, and GetCurrentAudio reports it
    // back.
    STDMETHODIMP SelectAudioStream(long lStream) override { return currentAudio = lStream, S_OK; }
    STDMETHODIMP PlayChapter(long lChapter) override;
    STDMETHODIMP SelectSubpictureStream(long lStream) override { return currentSubpicture = lStream, S_OK; }
    STDMETHODIMP SetSubpictureState(BOOL bShown) override { return subpicturesShown = bShown, S_OK; }

    STDMETHODIMP SelectProgram(long lProgram) override { return currentProgram = lProgram, S_OK; }
    STDMETHODIMP GetCurrentProgram(long* plProgram) override { return *plProgram = currentProgram, S_OK; }
    STDMETHODIMP GetProgramCount(long* plCount) override { return *plCount = 3, S_OK; }

    STDMETHODIMP SetDuration(LONGLONG llDuration) override { return duration = llDuration, S_OK; }
    // Just the latest option and value are kept; a second call replaces the first.
    STDMETHODIMP SetFilterOption(LONG lOption, LONG lValue) override { return option = {lOption, lValue}, S_OK; }

    bool hasWideNames = true;
    // When false, GetCurrentAudio fails, though languages and attributes can still be asked for by
    // stream number.
    bool canCountAudio = true;
    // Replaces the length that the narrow GetChapterName reports; the characters copied still come
    // from the real name.
    std::optional<long> claimedNameLength;
    std::vector<Chapter> chapters = {{"Opening", 0}, {"Middle", 8'000'000}, {"", 16'000'000}};
    std::vector<Stream<DVD_AudioAttributes>> audio;
    std::vector<Stream<DVD_SubpictureAttributes>> subpictures;

    long currentAudio = 0;
    long currentSubpicture = 0;
    long currentProgram = 0;
    bool subpicturesShown = false;
    // Empty until SetDuration is called, which tells "never set" apart from a duration of 0.
    std::optional<LONGLONG> duration;
    std::pair<LONG, LONG> option;

private:
    HRESULT QueryWideInfo(REFIID, void** ppv);
    CComPtr<IFilterGraph> Graph();

    // The inner object's own IUnknown, whose references count for the inner object alone. Holding
    // another of its interfaces here would add a reference to this object itself and keep it
    // alive.
    CComPtr<IUnknown> m_pInner;
};
} // namespace Support
