// The choice among source filters and splitters, all of them fakes here. FileDecodingTest plays the real ones.
#include "../Asf/AsfBytes.h"
#include "../GraphFixture.h"

#include "Foundation/Streams/StreamForUri.h"
#include "Helper/Sources/SplitterChoice.h"
#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"

using namespace DirectShowHelper;
using namespace testing;

namespace
{
class CFakeSource : public WithInterfaces<Support::CRecordingFilter, IZoltIStreamFileSource, IZoltIStreamFileSourceFlag,
                                          IFileSourceFilter>
{
public:
    STDMETHODIMP OpenStream(IStream*, const AM_MEDIA_TYPE* pType) override
    {
        subType = pType ? pType->subtype : GUID_NULL;
        return Record("OpenStream");
    }

    STDMETHODIMP Load(LPCOLESTR pszPath, const AM_MEDIA_TYPE*) override
    {
        path = pszPath;
        if (onLoad)
            onLoad();
        return Record("Load");
    }

    STDMETHODIMP SetFlag(LONG flag, LONG value) override { return Record("SetFlag", flag, value); }
    UNUSED_METHOD(GetCurFile, LPOLESTR*, AM_MEDIA_TYPE*)

    GUID subType{};
    std::wstring path;
    std::function<void()> onLoad;
};

class CFakeSplitter : public WithInterfaces<Support::CRecordingFilter, IKyFilterConfig>
{
public:
    STDMETHODIMP SetFilterOption(LONG option, LONG value) override { return Record("SetFilterOption", option, value); }
};

class SourceChoice : public GraphFixture, public IFilterConfigurationCallback
{
protected:
    void OnFilterAdded(REFCLSID, IBaseFilter* pFilter) override { m_added.push_back(NameOf(pFilter)); }
    void OnFilterConnected(REFCLSID, IBaseFilter* pFilter) override { m_connected.push_back(NameOf(pFilter)); }

    CComPtr<CFakeSource> InstallSource(REFCLSID clsid)
    {
        const auto pSource = MakeFilter<CFakeSource>();
        pSource->AddOutput(CMediaType(MEDIATYPE_Stream));
        Install(clsid, pSource);
        return pSource;
    }

    // Every splitter exists, but only those that get an input pin take the stream.
    std::map<std::wstring, CComPtr<CFakeSplitter>> InstallSplitters()
    {
        const std::pair<LPCWSTR, CLSID> classes[] = {
            {L"MPEG2", CLSID_KyMpeg2Splitter}, {L"Ogg", CLSID_KyOggSplitter},        {L"FLV", CLSID_KyFlvSplitter},
            {L"MKV", CLSID_KyMkvSplitter},     {L"SMV", CLSID_KySmvSplitter},        {L"MPEG", CLSID_MPEG1Splitter},
            {L"AVI", CLSID_AviSplitter},       {L"Demux", CLSID_MPEG2Demultiplexer}, {L"MP4", CLSID_KyMp4Splitter},
            {L"Wave", CLSID_WAVEParser},       {L"Midi", CLSID_MIDIParser},          {L"ES", CLSID_KyEsParser},
            {L"DV", CLSID_KyDvSplitter}};
        std::map<std::wstring, CComPtr<CFakeSplitter>> splitters;
        for (const auto& [name, clsid] : classes)
            Install(clsid, splitters[name] = MakeFilter<CFakeSplitter>());
        return splitters;
    }

    HRESULT Choose(IStream* pStream, LPCWSTR pszUri, LPCWSTR pszMediaType)
    {
        m_added.clear();
        m_connected.clear();
        ClearGraph(m_pGraph);
        return AddSourceFilterToGraph(m_pGraph, pStream, pszUri, pszMediaType, this, &m_pChosen);
    }

    const CComPtr<IStream> m_pStream = AsfBytes::StreamOf({1, 2, 3});
    CComPtr<IBaseFilter> m_pChosen;
    Names m_added;
    Names m_connected;
};

constexpr wchar_t kFileSource[] = L"Zolt File Source (Async.)";
constexpr wchar_t kAsfReader[] = L"WM ASF Reader";
constexpr wchar_t kStreamBuffer[] = L"Stream Buffer Source Filter";
constexpr wchar_t kLocal[] = LR"(C:\Films\film)";
constexpr wchar_t kRemote[] = L"http://host/film";

TEST_F(SourceChoice, SourcesAreTriedByFormatAndAccess)
{
    for (const CLSID& clsid : {CLSID_KyAsyncFileSource, CLSID_KyPhotoSource, CLSID_TiVoSource, CLSID_WMAsfReader,
                               CLSID_StreamBufferSource, CLSID_KySeamlessAudioSource, CLSID_KyAudioCDFilter})
        Install(clsid, MakeFilter()); // It can open nothing.

    const struct
    {
        LPCWSTR uri;
        LPCWSTR mediaType;
        Names tried;
    } cases[] = {
        {kLocal, L"video/mp4", {kFileSource, kAsfReader}},
        {nullptr, L"video/mp4", {kFileSource}},
        {kLocal, L"video/x-ms-wmv", {kAsfReader, kFileSource}},
        {kLocal, L"CONTAINER.TIVO{VIDEO.MPEG2}", {L"TiVo Source", kFileSource, kAsfReader}},
        {kLocal, L"video/x-ms-dvr", {kStreamBuffer}},
        {kLocal, L"CONTAINER.WTV{VIDEO.MPEG2}", {kStreamBuffer}},
        {kRemote, L"video/x-ms-dvr", {kFileSource, kAsfReader}},
        {kLocal, L"audio/x-qomb", {L"Zolt Seamless Audio Source"}},
        {kLocal, L"CONTAINER.CDDA{AUDIO.PCM}", {L"Zolt Audio CD Filter", kFileSource, kAsfReader}},
        {nullptr, L"CONTAINER.JPEG{IMAGE.JPEG}", {kFileSource, L"Zolt Photo Source"}},
        {nullptr, L"image/jpeg", {kFileSource}},
    };
    for (const auto& test : cases)
    {
        EXPECT_HR(E_FAIL, Choose(m_pStream, test.uri, test.mediaType));
        EXPECT_EQ(m_added, test.tried) << test.mediaType;
        EXPECT_EQ(FiltersInGraph(), Names{});
    }
    EXPECT_HR(E_POINTER, Choose(nullptr, nullptr, L"video/mp4"));
}

TEST_F(SourceChoice, SplittersKnownForTheFormatAreTriedFirst)
{
    InstallSource(CLSID_KyAsyncFileSource);
    InstallSplitters();

    EXPECT_HR(E_FAIL, Choose(m_pStream, nullptr, L"video/mp4;codecs=avc1"));
    EXPECT_THAT(m_added, ElementsAre(kFileSource, L"Zolt MP4 Splitter", L"Zolt MPEG2 Splitter", L"Zolt Ogg Splitter",
                                     L"Zolt FLV Splitter", L"Zolt MKV Splitter", L"Zolt SMV Splitter", L"MPEG Splitter",
                                     L"MPEG2 Demultiplexer", L"AVI Splitter", L"Wave Parser", L"Midi Parser",
                                     L"Zolt ES Parser"));
    EXPECT_EQ(FiltersInGraph(), Names{});

    EXPECT_HR(E_FAIL, Choose(m_pStream, nullptr, L"CONTAINER.AIFF{AUDIO.PCM}"));
    EXPECT_THAT(m_added, ElementsAre(kFileSource, L"Zolt ES Parser"));
}

TEST_F(SourceChoice, Mp4SplitterIsUsedOnlyOnceConfigured)
{
    const auto pSource = InstallSource(CLSID_KyAsyncFileSource);
    auto splitters = InstallSplitters();
    splitters[L"MP4"]->AddInput();
    splitters[L"AVI"]->AddInput();

    ASSERT_OK(Choose(m_pStream, kLocal, L"video/avi"));
    EXPECT_EQ(NameOf(m_pChosen), L"Zolt MP4 Splitter");
    EXPECT_EQ(splitters[L"MP4"]->TakeCalls(), Calls{"SetFilterOption(2, 1)"});
    EXPECT_EQ(pSource->subType, MEDIASUBTYPE_Avi);

    splitters[L"MP4"]->Refuse("SetFilterOption");
    ASSERT_OK(Choose(m_pStream, kLocal, L"video/avi"));
    EXPECT_EQ(FiltersInGraph(), (Names{L"AVI Splitter", kFileSource}));
}

TEST_F(SourceChoice, DvSplitterFollowsAnInterleavedPinIfItConnects)
{
    InstallSource(CLSID_KyAsyncFileSource);
    auto splitters = InstallSplitters();
    splitters[L"AVI"]->AddInput();
    splitters[L"AVI"]->AddOutput(CMediaType(MEDIATYPE_Interleaved));

    ASSERT_OK(Choose(m_pStream, nullptr, L"video/avi"));
    EXPECT_EQ(NameOf(m_pChosen), L"AVI Splitter");
    EXPECT_EQ(FiltersInGraph(), (Names{L"AVI Splitter", kFileSource}));

    splitters[L"DV"]->AddInput();
    ASSERT_OK(Choose(m_pStream, nullptr, L"video/avi"));
    EXPECT_EQ(NameOf(m_pChosen), L"Zolt DV Splitter");
    EXPECT_THAT(m_connected, ElementsAre(kFileSource, L"AVI Splitter", L"Zolt DV Splitter"));
}

TEST_F(SourceChoice, StreamFromTheNetworkIsFlagged)
{
    const auto pSource = InstallSource(CLSID_KyAsyncFileSource);
    InstallSplitters()[L"MP4"]->AddInput();

    ASSERT_OK(Choose(m_pStream, kLocal, L"video/mp4"));
    EXPECT_EQ(pSource->TakeCalls(), Calls{"OpenStream()"});
    for (LPCWSTR uri : {LR"(\\nas\films\film.mp4)", kRemote})
    {
        ASSERT_OK(Choose(m_pStream, uri, L"video/mp4"));
        EXPECT_EQ(pSource->TakeCalls(), (Calls{"SetFlag(1, 0)", "OpenStream()"})) << uri;
    }
}

TEST_F(SourceChoice, ReaderThatLoadsButOffersNoStreamHasFailed)
{
    Install(CLSID_KyAsyncFileSource, nullptr);
    Install(CLSID_WMAsfReader, MakeFilter<CFakeSource>());
    EXPECT_HR(E_FAIL, Choose(nullptr, kLocal, L"video/mp4"));
    EXPECT_EQ(m_added, Names{kAsfReader});
    EXPECT_EQ(FiltersInGraph(), Names{});
}

TEST_F(SourceChoice, SoundLocalAsfFileIsLoadedByItsPath)
{
    const auto pReader = InstallSource(CLSID_WMAsfReader);
    const std::wstring file = Support::MediaFile(L"clip.wmv");

    ASSERT_OK(Choose(nullptr, Support::FileUri(file).c_str(), L"CONTAINER.ASF{VIDEO.WMV}"));
    EXPECT_TRUE(std::filesystem::equivalent(pReader->path, file));
    EXPECT_FAILS(Choose(nullptr, LR"(C:\missing.wmv)", L"video/x-ms-wmv"));
    EXPECT_EQ(m_added, Names{});
}

// The logging host and a private URI are announced to the whole machine.
class SourceChoiceExclusive : public SourceChoice, protected Support::LogCapture
{
};

TEST_F(SourceChoiceExclusive, PasswordReachesTheFilterButNotTheLog)
{
    const auto pSource = InstallSource(CLSID_KyAsyncFileSource);
    InstallSplitters()[L"MP4"]->AddInput();

    const auto log = MessagesOf([&] { EXPECT_OK(Choose(nullptr, L"http://ann:secret@host/film.mp4", L"video/mp4")); });
    EXPECT_EQ(pSource->path, L"http://ann:secret@host/film.mp4");
    EXPECT_THAT(log, Contains("Path to File: http://***@host/film.mp4"));
    EXPECT_THAT(log, Not(Contains(HasSubstr("secret"))));
}

TEST_F(SourceChoiceExclusive, RefusedOpeningIsLoggedWithItsCall)
{
    const auto pSource = InstallSource(CLSID_KyAsyncFileSource);
    InstallSplitters()[L"MP4"]->AddInput();
    pSource->Refuse("Load", E_ACCESSDENIED);
    pSource->Refuse("OpenStream", E_ACCESSDENIED);

    const auto log = MessagesOf([&] {
        EXPECT_FAILS(Choose(nullptr, kLocal, L"video/mp4"));
        EXPECT_FAILS(Choose(m_pStream, kLocal, L"video/mp4"));
    });
    EXPECT_THAT(log, Contains(EndsWith("from call pFileSourceFilter->Load(sPath.c_str(),pMediaType)")));
    EXPECT_THAT(log, Contains(EndsWith("from call pZoltIStreamFileSource->OpenStream(pStream,pMediaType)")));
}

TEST_F(SourceChoiceExclusive, AsfReaderGetsTheRepairedStreamThroughAPrivateUri)
{
    const auto pReader = InstallSource(CLSID_WMAsfReader);
    AsfBytes::Bytes packet;
    pReader->onLoad = [&] {
        // As the Windows Media runtime does it.
        const CDynamicLibrary component(L"PlaybackComponent.dll", CDynamicLibrary::Search::ApplicationAndSystem);
        const auto createStream = component.Find<HRESULT WINAPI(LPCWSTR, BOOL*, IStream**)>("WMCreateStreamForURL");
        BOOL isOurs = FALSE;
        CComPtr<IStream> pStream;
        ASSERT_OK(createStream(pReader->path.c_str(), &isOurs, &pStream));
        packet = AsfBytes::ReadAt(pStream, 120, 8);
    };

    ASSERT_OK(Choose(AsfBytes::StreamOf(AsfBytes::NeedingRepair()), kLocal, L"video/x-ms-wmv"));
    EXPECT_EQ(NameOf(m_pChosen), kAsfReader);
    EXPECT_EQ(packet, (AsfBytes::Bytes{0x01, 0x5D, 0, 0, 0, 0, 0xAA, 0xBB}));
}
} // namespace
