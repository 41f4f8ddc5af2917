// The selections of the file handlers on their own, with the filters that they ask in a list instead of a graph.
#include "ContentHandlers/File/Selection/QVPCElementSelectionAudio.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionVideo.h"

#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Outside/Ids/DataService.h"
#include "Public/Ids/StreamDescriptions.h"
#include "Support/FakeChapterSplitter.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/RecordingAudioDecoder.h"
#include "Support/RecordingVideoEffect.h"
#include "Support/ScopedClass.h"

using namespace QVPC::ElementSelection;
using namespace Support;
using Audio = IQVPCRTAudioStreamSelect;
using Selection = IQVPCRTElementSelection;
using Subpictures = IQVPCRTSubpictureStreamSelect;
using testing::ElementsAre;

namespace
{
class CSubtitleEffect : public CRecordingVideoEffect
{
    STDMETHODIMP GetTrackCount(long* plCount) override { return PresetOut(plCount, 2); }
    STDMETHODIMP GetDisplayFlags(long* plFlags) override { return PresetOut(plFlags, 0x7); }
    STDMETHODIMP SetDisplayFlags(long lFlags) override { return Record("SetDisplayFlags", lFlags); }
    STDMETHODIMP SetCurrentTrack(long lIndex) override { return Record("SetCurrentTrack", lIndex); }
    // Fills the buffer to its last character and writes no terminator, so a reader has to stop at
    // the length that it passed.
    STDMETHODIMP GetTrackName(long, WCHAR* pszName, long cchName, long) override
    {
        std::fill_n(pszName, cchName, L'x');
        return S_OK;
    }
};

class CAlbumText : public CComObjectRootEx<>, public IAudioCDNavigatorText
{
public:
    BEGIN_COM_MAP(CAlbumText)
        COM_INTERFACE_ENTRY(IAudioCDNavigatorText)
    END_COM_MAP()

    STDMETHODIMP GetDiscTitle(WCHAR* pszText, long* plLength) override { return Give(L"Album", pszText, plLength); }
    STDMETHODIMP GetDiscCreator(WCHAR*, long*) override { return E_FAIL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP GetTrackCreator(long, WCHAR*, long*) override { return E_FAIL; }
    // Puts the number that it is asked for into the title, so that a test can tell which index the
    // caller reckoned.
    STDMETHODIMP GetTrackTitle(long lTrack, WCHAR* pszText, long* plLength) override
    {
        return Give(L"Index " + std::to_wstring(lTrack), pszText, plLength);
    }

    // Writes no terminator into a buffer that the text fills.
    static HRESULT Give(const std::wstring& text, WCHAR* pszText, long* plLength)
    {
        // On entry the length is the buffer's capacity, and on return it is the whole text's
        // length, even if less was copied. With 300 characters and room for 256, 256 are written
        // and 300 is reported, from which the caller learns that it needs a larger buffer.
        wcsncpy(pszText, text.c_str(), *plLength);
        *plLength = text.size();
        return S_OK;
    }
};

// A data service that reads tags, as the companion's does not: every object is track 7, "Tagged".
class CTagReader : public CComObjectRootEx<>, public IQVDSUriAccessFactory
{
public:
    BEGIN_COM_MAP(CTagReader)
        COM_INTERFACE_ENTRY(IQVDSUriAccessFactory)
    END_COM_MAP()

    STDMETHODIMP OpenUriAs(BSTR, BSTR bstrAccessorId, VARIANT* pvAccessor) override
    {
        // The address is ignored. The accessor gets a function that makes its metadata, so the
        // tags are written when that function is called, into a container created for that call.
        return HandOutMetaDataAccessor(bstrAccessorId, pvAccessor, [](IQVDSMetaData** ppMetaData) {
            QV_PASS_FAILURE(CreateEmptyMetaData(ppMetaData));
            return WriteTrackMetaData({.title = L"Tagged", .number = 7}, *ppMetaData);
        });
    }
};

// Holds a provider together with the two callbacks through which it reaches the outside: one looks
// for an interface among m_filters, the other takes a seek. A test arranges the filters, opens the
// provider for video or audio, and then asks it for interfaces or for selections by name.
class FileSelections : public testing::Test
{
protected:
    // Lets go of the provider while the filters and lists that its callbacks use still exist.
    void TearDown() override { m_pProvider.Release(); }

    void OpenVideo()
    {
        const auto pProvider = Make<CQVPCElementSelectionProviderVideo>();
        // Receives the whole list of chapter marks, so m_marks holds the latest list and not a
        // collection of them all.
        ASSERT_OK(pProvider->AddElementSelections(m_callbacks, [this](const std::vector<LONGLONG>& marks) {
            m_marks = marks;
            return S_OK;
        }));
        // Set after the selections are added, so a failure there leaves the previous provider, or
        // none, in place.
        m_pProvider = pProvider;
    }

    // Unlike the provider for video, this one is given the file's address, and the item's metadata
    // depend on whether that file can be read.
    void OpenAudio(const std::wstring& uri = MediaFile(L"tone.mp3"))
    {
        const auto pProvider = Make<CQVPCElementSelectionProviderAudio>();
        ASSERT_OK(pProvider->AddElementSelections(uri, m_callbacks));
        m_pProvider = pProvider;
    }

    template <class Interface>
    CComPtr<Interface> Request()
    {
        CComPtr<Interface> pInterface;
        // Goes through HandOut and not QueryInterface. A failure is reported, but the test goes on
        // with a null pointer.
        EXPECT_OK(m_pProvider->HandOut(IID_PPV_ARGS(&pInterface)));
        return pInterface;
    }

    CComPtr<Selection> Fetch(const wchar_t* pszName)
    {
        using Provider = IQVPCRTElementSelectionProvider;
        return ValueOf(Request<Provider>(), &Provider::GetElementSelection, CComBSTR(pszName));
    }

    // Walks from the accessor's id to a VARIANT with an object, from there to the metadata of item
    // 0, and on to their general part. The accessor is asked for anew at each call, so a test can
    // compare the answers before and after a title becomes current.
    CPropertyContainerAccessor ItemMetaData()
    {
        using Getter = IQVPCRTGetCurrentItemAccessor;
        const CComVariant varAccessor = ValueOf(Request<Getter>(), &Getter::GetCurrentItemAccessor, m_bstrAccessor);
        const CComQIPtr<IQVDSGetObjectMetaData> pAccessor(varAccessor.punkVal);
        const auto pMetaData = ValueOf(pAccessor, &IQVDSGetObjectMetaData::GetObjectMetaData, 0);
        return CPropertyContainerAccessor(ValueOf(pMetaData, &IQVDSMetaData::GetGeneralMetaData));
    }

    HRESULT Lookup(REFIID iid, void** ppv) const
    {
        // The search ends at the first filter that answers, so the order of m_filters decides
        // between two that could. Going on would overwrite a pointer that already holds a
        // reference. An empty list gives E_NOINTERFACE.
        const auto answers = [&](IUnknown* pFilter) { return SUCCEEDED(pFilter->QueryInterface(iid, ppv)); };
        return std::ranges::any_of(m_filters, answers) ? S_OK : E_NOINTERFACE;
    }

    const CComBSTR m_bstrAccessor = QVDS_ACCESSOR_GETOBJECTMETADATA;
    // Declared before m_filters, whose initializer uses it.
    CComPtr<FakeChapterSplitter> m_pSplitter = Make<FakeChapterSplitter>();
    std::vector<CComPtr<IUnknown>> m_filters = {m_pSplitter->GetUnknown()};
    std::vector<LONGLONG> m_marks;
    // The positions asked for, in order. The callback leaves its second parameter unwritten.
    std::vector<LONGLONG> m_seeks;
    // Both functions capture the fixture and read its members when they are called, so a filter
    // added or changed later counts from the next lookup on.
    const FileSelectionCallbacks m_callbacks = {
        [this](REFIID iid, void** ppv) { return Lookup(iid, ppv); },
        [this](LONGLONG llPosition, LONGLONG*) { return m_seeks.push_back(llPosition), S_OK; }};
    // Of the base type, so that it takes the provider for video as well as the one for audio.
    CComPtr<CQVPCElementSelectionProvider> m_pProvider;
};
} // namespace

TEST_F(FileSelections, AreEmptyWhenNoFilterKnowsMore)
{
    // Before the provider opens, so that no lookup can find the splitter.
    m_filters.clear();
    OpenVideo();
    for (const wchar_t* pszName : {Titles, AudioPrimary, SubpicturePrimary, SubtitlesPrimary, Program, CustomChapters})
        EXPECT_EQ(ValueOf(Fetch(pszName), &Selection::GetElementCount), 0) << pszName;

    // Without a filter the state can still be read, as off, while changing it fails.
    EXPECT_FALSE(ValueOf(Request<Subpictures>(), &Subpictures::GetSubpictureState));
    EXPECT_HR(E_NOINTERFACE, Request<Subpictures>()->SetSubpictureState(VARIANT_TRUE));
    EXPECT_HR(E_NOINTERFACE, Request<IQVPCRTHandleExternalSubpictures>()->ClearExternalSubpictures());
}

TEST_F(FileSelections, NameChaptersFromWideAndFromNarrowTexts)
{
    OpenVideo();
    EXPECT_EQ(ValueOf(Fetch(Titles), &Selection::GetElementCount), 1);
    // The chapters are the sub-selection of the one title.
    const auto pChapters = ValueOf(Fetch(Titles), &Selection::GetElementSubSelection, 0);
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetElementCount), 3);

    for (const bool bWide : {true, false})
    {
        // pChapters is kept over both rounds, so the names have to be read from the splitter at
        // each call.
        m_pSplitter->hasWideNames = bWide;
        EXPECT_EQ(ValueOf(pChapters, &Selection::GetElementName, 1), L"Middle");
        EXPECT_EQ(ValueOf(pChapters, &Selection::GetElementName, 2), L"");
    }
    // A negative length from the filter has to end in an empty name, not in a failure or a read
    // out of bounds.
    m_pSplitter->claimedNameLength = -1;
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetElementName, 1), L"");
}

TEST_F(FileSelections, DescribeAudioStreams)
{
    // The first stream has a language and full attributes. The second has neither, and so shows
    // what is reported for lack of them.
    m_pSplitter->audio = {{0x409, DVD_AudioAttributes{.AudioFormat = DVD_AudioFormat_DTS,
                                                      .LanguageExtension = DVD_AUD_EXT_VisuallyImpaired,
                                                      .dwFrequency = 48000,
                                                      .bQuantization = 24,
                                                      .bNumberOfChannels = 6}},
                          {}};
    OpenVideo();
    const auto pAudio = Request<Audio>();
    ASSERT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamCount), 2);

    const auto formatOf = [&](long lIndex) {
        CComBSTR bstrFormat;
        // The last out parameter is null, which the method has to accept as "not wanted".
        EXPECT_OK(pAudio->GetAudioStreamFormat(lIndex, &bstrFormat, nullptr));
        return std::wstring(bstrFormat.View());
    };
    EXPECT_EQ(formatOf(0), QVPC::AudioFormat::HDA);
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamLanguage, 0), L"en-us");
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamLanguageExtension, 0), QVPC::LanguageExtension::VisuallyImpaired);
    std::array<long, 3> attributes = {};
    EXPECT_OK(pAudio->GetAudioStreamAttributes(0, &attributes[0], &attributes[1], &attributes[2]));
    // The order is frequency, channels, bits per sample.
    EXPECT_THAT(attributes, ElementsAre(48000, 6, 24));

    EXPECT_EQ(formatOf(1), QVPC::AudioFormat::Unknown);
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamLcid, 1), 0);
    // An audio stream without attributes gives Invalid, whereas a subpicture stream without them
    // gives NotSpecified.
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamLanguageExtension, 1), QVPC::LanguageExtension::Invalid);

    EXPECT_EQ(ValueOf(Fetch(AudioPrimary), &Selection::GetElementName, 0), L"en-us");
    // The name is made from the language, so a stream that loses its language has an empty name
    // and not a failure.
    m_pSplitter->audio[0].language.reset();
    EXPECT_EQ(ValueOf(Fetch(AudioPrimary), &Selection::GetElementName, 0), L"");

    // No filter reports the normal rate, but selecting does not ask.
    EXPECT_FALSE(ValueOf(pAudio, &Audio::CanSelectAudioStream, 1));
    EXPECT_OK(pAudio->SelectAudioStream(1));
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetCurrentAudioStream), 1);
}

TEST_F(FileSelections, CountAudioStreamsDifferentlyForVideoAndAudioFiles)
{
    m_pSplitter->audio.resize(2);
    m_pSplitter->hasWideNames = false;
    OpenAudio();
    // The splitter has two streams, yet for an audio file none are reported.
    EXPECT_EQ(ValueOf(Request<Audio>(), &Audio::GetAudioStreamCount), 0);

    const CComPtr<CRecordingAudioDecoder> pDecoder = new CRecordingAudioDecoder;
    // With the stream switch hidden and the splitter unable to count, the video provider still
    // reports one stream. That is neither the splitter's 2 nor the audio file's 0.
    pDecoder->Hide<IKyStreamSwitch>();
    // The cast names one path to IUnknown, which is what the list holds.
    m_filters.push_back(static_cast<IBaseFilter*>(pDecoder));
    m_pSplitter->canCountAudio = false;
    OpenVideo();
    EXPECT_EQ(ValueOf(Request<Audio>(), &Audio::GetAudioStreamCount), 1);
}

TEST_F(FileSelections, SwitchSubpicturesAndPrograms)
{
    m_pSplitter->subpictures = {{0x407, DVD_SubpictureAttributes{.LanguageExtension = DVD_SP_EXT_Forced}}, {}};
    OpenVideo();
    const auto pSubpictures =
        ValueOf(Request<IQVPCRTSubpictureDisplay>(), &IQVPCRTSubpictureDisplay::GetSubpictureDisplay, 0);
    ASSERT_EQ(ValueOf(pSubpictures, &Subpictures::GetSubpictureStreamCount), 2);
    // 0x407 is reported as "de", without a region, though the audio's 0x409 gives "en-us".
    EXPECT_EQ(ValueOf(pSubpictures, &Subpictures::GetSubpictureStreamLanguage, 0), L"de");
    EXPECT_EQ(ValueOf(pSubpictures, &Subpictures::GetSubpictureStreamLanguageExtension, 0),
              QVPC::LanguageExtension::Forced);
    EXPECT_EQ(ValueOf(pSubpictures, &Subpictures::GetSubpictureStreamLanguageExtension, 1),
              QVPC::LanguageExtension::NotSpecified);

    EXPECT_FALSE(ValueOf(pSubpictures, &Subpictures::GetSubpictureState));
    EXPECT_OK(pSubpictures->SetSubpictureState(VARIANT_TRUE));
    // Choosing another stream must not switch the display off again, which the next line checks.
    EXPECT_OK(pSubpictures->SelectSubpictureStream(1));
    EXPECT_TRUE(ValueOf(pSubpictures, &Subpictures::GetSubpictureState));
    EXPECT_EQ(ValueOf(pSubpictures, &Subpictures::GetCurrentSubpictureStream), 1);

    EXPECT_OK(Fetch(Program)->SelectElement(2));
    // Fetched a second time, so the choice has to be visible beyond the pointer through which it
    // was made.
    EXPECT_EQ(ValueOf(Fetch(Program), &Selection::GetCurrentElement), 2);
}

TEST_F(FileSelections, ForwardToTheSubtitleEffect)
{
    const CComPtr<CSubtitleEffect> pEffect = new CSubtitleEffect;
    m_filters.push_back(static_cast<IBaseFilter*>(pEffect));
    OpenVideo();

    const auto pTracks = Fetch(SubtitlesPrimary);
    // The effect filled the whole buffer, so 512 is the most that a name can hold, and it must
    // come back without stray characters after it.
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementName, 0), std::wstring(512, L'x'));
    EXPECT_OK(pTracks->SelectElement(1));
    // Reaches the effect as SetEnable(1), although VARIANT_TRUE is -1.
    EXPECT_OK(pTracks->SetElementState(0, VARIANT_TRUE));

    using External = IQVPCRTHandleExternalSubpictures;
    const auto pExternal = Request<External>();
    // The 7 marks the first byte, so that the refused GetDisplayRecord below can be seen to have
    // left the buffer alone.
    BYTE record[92] = {7};
    EXPECT_HR(E_POINTER, pExternal->AddExternalSubpictures(nullptr, nullptr));
    EXPECT_HR(E_POINTER, pExternal->GetDisplayRecord(92, nullptr));
    EXPECT_HR(E_INVALIDARG, pExternal->GetDisplayRecord(0, record));
    EXPECT_EQ(record[0], 7);
    EXPECT_OK(pExternal->SetDisplayRecord(92, record));
    // Just the two lowest bits pass in either direction: 0xFE reaches the effect as 2, and the
    // effect's 0x7 is read as 0x3.
    EXPECT_OK(pExternal->SetDisplayFlags(0xFE));
    EXPECT_EQ(ValueOf(pExternal, &External::GetDisplayFlags), 0x3);

    // The test still holds pExternal, so the object lives on after the provider is detached, but
    // its calls have to fail and no longer reach the effect.
    m_pProvider->Detach();
    EXPECT_FAILS(pExternal->ClearExternalSubpictures());
    // The list is exact and in order, so it also proves that the refused calls above were stopped
    // before the effect.
    EXPECT_THAT(pEffect->TakeCalls(),
                ElementsAre("SetCurrentTrack(1)", "SetEnable(1)", "SetDisplayRecord()", "SetDisplayFlags(2)"));
}

TEST_F(FileSelections, ACustomChapterWithoutATimeIsSelectedWithoutSeeking)
{
    OpenVideo();
    const auto pContainer = ValueOf(m_pProvider, &IQVPCRTElementSelectionProvider::CreateElementContainer);
    pContainer->SetElementCount(3);
    pContainer->SetProperty(0, QVPCElementProperty_ChapterTime, CComVariant(50ULL));
    // An int, where the chapter before has an unsigned 64-bit value. It does not count as a time
    // and becomes -1 among the marks, just like chapter 2, which has no property.
    pContainer->SetProperty(1, QVPCElementProperty_ChapterTime, CComVariant(60));
    ASSERT_OK(m_pProvider->SetElementContainer(CComBSTR(CustomChapters), pContainer));

    // With nothing selected yet, the first step selects chapter 0 and seeks to 50. The other two
    // succeed without a seek.
    for (int i = 0; i < 3; ++i)
        EXPECT_HR(S_OK, Fetch(CustomChapters)->SelectNextElement());
    EXPECT_THAT(m_marks, ElementsAre(50, -1, -1));
    EXPECT_THAT(m_seeks, ElementsAre(50));
}

TEST_F(FileSelections, ItemMetaDataIsTheFilesUntilATitleIsCurrent)
{
    // Has to stand while the metadata are read, since the provider reaches the tags through this
    // class.
    const ScopedClass dataService(CLSID_QVDSUriAccessFactory, Make<CTagReader>());
    OpenAudio();
    EXPECT_EQ(ItemMetaData().GetString(mdTitle), L"Tagged");
    EXPECT_EQ(ItemMetaData().GetLong(mdTrackNumber), 7);

    // Called for its effect, not for its value: once the current title has been asked for, the
    // metadata describe that title instead of the file.
    ValueOf(Fetch(Titles), &Selection::GetCurrentElement);
    EXPECT_EQ(ItemMetaData().GetString(mdTitle), L"Opening");
    EXPECT_EQ(ItemMetaData().GetLong(mdTrackNumber), 1);
}

TEST_F(FileSelections, ItemMetaDataTakesTheAlbumsTextsForTheFilesTrack)
{
    const ScopedClass dataService(CLSID_QVDSUriAccessFactory, Make<CTagReader>());
    m_filters.push_back(Make<CAlbumText>());
    OpenAudio();

    const CPropertyContainerAccessor metaData = ItemMetaData();
    EXPECT_EQ(metaData.GetString(mdAlbum), L"Album");
    // Track 7 of the tags is asked for as index 6, since the disc's tracks count from 0. The
    // number itself stays that of the tags.
    EXPECT_EQ(metaData.GetString(mdTitle), L"Index 6");
    EXPECT_EQ(metaData.GetLong(mdTrackNumber), 7);
}

TEST_F(FileSelections, ItemMetaDataOfAnUnreadableFileFailsEveryTime)
{
    OpenAudio(TempDir() / L"missing.mp3");
    const auto pGetter = Request<IQVPCRTGetCurrentItemAccessor>();

    CComVariant varAccessor;
    // A null id is reported before the null result. With a valid id, the null result gives
    // E_POINTER.
    EXPECT_HR(E_INVALIDARG, pGetter->GetCurrentItemAccessor(nullptr, nullptr));
    EXPECT_HR(E_POINTER, pGetter->GetCurrentItemAccessor(m_bstrAccessor, nullptr));
    EXPECT_HR(E_FAIL, pGetter->GetCurrentItemAccessor(CComBSTR(QVDS_ACCESSOR_DIRECTORY), &varAccessor));
    EXPECT_FAILS(pGetter->GetCurrentItemAccessor(m_bstrAccessor, &varAccessor));
    // Asked twice, so that the first failure cannot leave behind something that the second call
    // takes for an answer.
    EXPECT_FAILS(pGetter->GetCurrentItemAccessor(m_bstrAccessor, &varAccessor));
    EXPECT_EQ(varAccessor.vt, VT_EMPTY);
}

TEST(GrowingText, IsReadWholeUpToTheLargestBuffer)
{
    // 255, 256 and 300 lie around a length of 256 and come back whole, while 40000 is cut at
    // 32768. The first element names std::pair, from which the type of the others is deduced.
    for (const auto& [length, expected] : {std::pair(0, 0), {255, 255}, {256, 256}, {300, 300}, {40000, 32768}})
    {
        // Binds the text, which leaves the buffer and its length as the two arguments that the
        // reader supplies.
        const auto read = std::bind_front(CAlbumText::Give, std::wstring(length, L'a'));
        EXPECT_EQ(ReadGrowingText(read), std::wstring(expected, L'a')) << length;
    }
}
