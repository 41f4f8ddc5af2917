/*
 * Drives the two playback classes with factories and handlers that the test supplies, and checks
 * which calls arrive, in what order, and what the host gets back. A factory is registered with
 * flags, a creation call asks the factories in turn, and the handler that results logs what the
 * playback object passes on. One class describes the source and target by strings, the other by
 * objects. TakeCalls and std::exchange empty a log as they read it, so each check sees only what
 * happened since the last one.
 */
#include "Main/HostHandler.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/Wait.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
// The largest long, which puts a factory ahead of those with smaller flags.
constexpr long kFirst = 0x7FFFFFFF;

// A failure is reported but does not stop the test, so the caller may get an empty pointer.
template <class Interface>
CComPtr<Interface> Create(REFCLSID clsid)
{
    CComPtr<Interface> pObject;
    EXPECT_OK(pObject.CoCreateInstance(clsid));
    return pObject;
}

// Takes IUnknown so that it serves both playback classes. The result is the cookie that
// unregisters the factory again.
long Register(IUnknown* pPlayback, IQVPCContentHandlerFactory* pFactory, long lFlags = kFirst)
{
    return ValueOf(CComQIPtr<IQVPCContentHandlerFactoryRegistry>(pPlayback),
                   &IQVPCContentHandlerFactoryRegistry::RegisterContentHandlerFactory, pFactory, lFlags);
}

// The short way in for the class that takes strings: always a file as the source and a D3D9
// surface as the output.
HRESULT CreateHandler(IQVPCMediaPlayback* pPlayback, const std::wstring& uri)
{
    return pPlayback->CreateContentHandler(CComBSTR(uri), nullptr, CComBSTR(QVPC::SourceType::File),
                                           CComBSTR(QVPC::OutputType::D3D9Surface));
}

// Runs the test in both kinds of apartment, and expects the DLL to be free afterwards.
void InEitherApartment(void (*test)())
{
    // The test is a plain function pointer, so it cannot capture anything and must build all its
    // objects itself, once for each run.
    test();
    EXPECT_HR(S_OK, CanComponentUnload());
    RunInSta(test);
    EXPECT_TRUE(WaitUntil([] { return CanComponentUnload() == S_OK; }));
}

// Expects a handler that is set up and whose volume is not 0.5 yet. Setting 0.5 twice must reach
// the handler once, because an unchanged value is not passed on.
void ExpectSettingsToReach(HostHandler& handler, IQVPCSABasicAudio* pAudio)
{
    handler.TakeCalls();
    EXPECT_HR(S_OK, pAudio->put_Volume(0.5));
    EXPECT_HR(S_OK, pAudio->put_Volume(0.5));
    EXPECT_THAT(handler.TakeCalls(), ElementsAre("UpdateSettings"));

    // 7 is refused as out of range. 0.1 is a valid number but is not taken over: the caller gets
    // S_FALSE, and both the settings object and the handler still hold 0.5.
    EXPECT_HR(E_INVALIDARG, pAudio->put_Volume(7));
    EXPECT_HR(S_FALSE, pAudio->put_Volume(0.1));
    EXPECT_EQ(0.5, ValueOf(pAudio, &IQVPCSABasicAudio::get_Volume));
    EXPECT_EQ(0.5, handler.volume);
    // Drops the calls made by the refused values, so that the caller goes on with an empty log.
    handler.TakeCalls();
}
} // namespace

TEST(MediaPlayback, HandlerGetsSourceTargetHeldSetupValuesAndSettings)
{
    InEitherApartment([] {
        // Declared before the playback object, so that the log outlives the factory that was given
        // it.
        CallLog asked;
        const auto pHandler = Make<HostHandler>();
        auto pPlayback = Create<IQVPCMediaPlayback>(CLSID_QVPCMediaPlayback);
        Register(pPlayback, Make<HostFactory>("host", asked, true, pHandler));

        CComPtr<IQVPCSetupVideoWindow> pWindow;
        CComPtr<IQVPCSetupEventQueue> pQueue;
        CComPtr<IQVPCSABasicAudio> pAudio;
        // S_FALSE says that the interface is there but no handler stands behind it yet. What is
        // set through it now is held until a handler can take it.
        ASSERT_HR(S_FALSE, pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pWindow)));
        ASSERT_HR(S_FALSE, pPlayback->RequestSettingsInterface(IID_PPV_ARGS(&pAudio)));
        pWindow->SetVideoWindow(GetDesktopWindow());
        pWindow->SetVideoPosition(10, 20, 640, 480);

        ASSERT_HR(S_OK, CreateHandler(pPlayback, MediaFile(L"tone.wav")));
        EXPECT_EQ(MediaFile(L"tone.wav"), pHandler->uri);
        EXPECT_EQ(QVPC::OutputType::D3D9Surface, pHandler->outputType);
        ASSERT_HR(S_OK, pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pQueue)));
        ASSERT_HR(S_OK, pPlayback->RequestSettingsInterface(IID_PPV_ARGS(&pAudio)));
        pQueue->SetEventQueue(Make<RecordingEventQueue>(), nullptr);
        // The window and the queue have not been passed on at this point; only the settings have.
        EXPECT_THAT(pHandler->TakeCalls(), ElementsAre("Initialize", "UpdateSettings"));

        ASSERT_HR(S_OK, pPlayback->EndSetup());
        // EndSetup delivers the held values in a fixed order, not in the order of the calls: the
        // queue was set last but arrives first.
        EXPECT_THAT(pHandler->TakeCalls(),
                    ElementsAre("Queue", "Desktop", "(10, 20, 640, 480)", "EndSetup", "UpdateSettings"));
        ExpectSettingsToReach(*pHandler, pAudio);

        // Releasing the playback object shuts the handler down. The settings object lives on and
        // now accepts the 0.1 that was turned down before, but no longer tells the handler: the
        // log holds nothing but Shutdown.
        pPlayback.Release();
        EXPECT_HR(S_OK, pAudio->put_Volume(0.1));
        EXPECT_THAT(pHandler->TakeCalls(), ElementsAre("Shutdown"));
    });
}

TEST(AdvancedMediaPlayback, HandlerGetsSourceTargetAndSettings)
{
    InEitherApartment([] {
        CallLog asked;
        const auto pHandler = Make<HostHandler>();
        const auto pSource = FileSource(MediaFile(L"tone.wav"));
        Player player;
        Register(player.Playback(), Make<HostFactory>("host", asked, true, pHandler));

        ASSERT_HR(S_OK, player.Open(pSource));
        EXPECT_EQ(MediaFile(L"tone.wav"), pHandler->uri);
        // Opening runs the whole setup in one go. No window was given, so no window calls appear
        // between the queue and EndSetup.
        EXPECT_THAT(pHandler->TakeCalls(),
                    ElementsAre("Initialize", "UpdateSettings", "Queue", "EndSetup", "UpdateSettings"));
        ExpectSettingsToReach(*pHandler, player.Settings<IQVPCSABasicAudio>());
        // The control interface comes from the handler itself, as the same COM identity shows.
        EXPECT_TRUE(player.Control<IQVPCSetupEventQueue>().IsEqualObject(pHandler->GetUnknown()));
        EXPECT_FALSE(player.Supports(IID_IStream));

        QVPC_MEDIAPLAYBACK_RESULT eResult = QVPC_RESULT_OK;
        // The handler's answers come back to the host unchanged in kind: neither result is turned
        // into plain success or E_FAIL.
        EXPECT_HR(E_ABORT, player.Playback()->TestContinueWithSource(pSource, &eResult));
        EXPECT_HR(S_FALSE, player.Playback()->ContinueWithSource(pSource));
        EXPECT_HR(S_OK, player.Close());
        // The first Close removed the handler, so the second has nothing to close, and the log
        // below shows a single Shutdown.
        EXPECT_HR(QVPC_E_NO_CONTENT_HANDLER, player.Close());
        EXPECT_THAT(pHandler->TakeCalls(), ElementsAre("Continue", "Shutdown"));
    });
}

// Both classes must choose a factory in the same way, so the same steps run through a creation
// function for each.
TEST(PlaybackObjects, AskFactoriesByFlagsUntilOneMakesAHandler)
{
    const auto pStrings = Create<IQVPCMediaPlayback>(CLSID_QVPCMediaPlayback);
    const auto pObjects = Create<IQVPCAdvancedMediaPlayback>(CLSID_QVPCAdvancedMediaPlayback);
    // An empty file offers nothing to play, so without a host's factory the creation fails.
    const std::wstring uri = WriteTempFile(L"empty.bin", {});
    const std::pair<IUnknown*, std::function<HRESULT()>> frontEnds[] = {
        {pStrings, [&] { return CreateHandler(pStrings, uri); }},
        {pObjects, [&] { return pObjects->CreateContentHandler(FileSource(uri), WindowTarget(nullptr)); }},
    };

    for (const auto& [pPlayback, create] : frontEnds)
    {
        EXPECT_HR(E_FAIL, create());

        // Static, because the factories given this log stay registered with playback objects that
        // outlive the round.
        static CallLog asked;
        const auto pHandler = Make<HostHandler>();
        const auto pMaker = Make<HostFactory>("makes", asked, true, pHandler);
        // Flags are compared as signed numbers, highest first, and equal flags keep the order of
        // registration. So 0x7FFFFFFF is asked first, then the two with 5, then -1; the one with
        // LONG_MIN is never reached because -1 has already made a handler.
        const long lCookie = Register(pPlayback, pMaker, -1);
        Register(pPlayback, Make<HostFactory>("last", asked, false), LONG_MIN);
        // Accepts the source but has no handler to give, which must send the search on to the next
        // factory just as a refusal does.
        Register(pPlayback, Make<HostFactory>("fails", asked, true), 5);
        Register(pPlayback, Make<HostFactory>("refuses", asked, false), 5);
        Register(pPlayback, Make<HostFactory>("first", asked, false), kFirst);
        EXPECT_HR(S_OK, create());
        EXPECT_THAT(std::exchange(asked, {}), ElementsAre("first", "fails", "refuses", "makes"));

        // A handler that was made but fails to initialize gives its own error to the host, not the
        // general E_FAIL.
        pHandler->hrInitialize = E_ACCESSDENIED;
        EXPECT_HR(E_ACCESSDENIED, create());

        const CComQIPtr<IQVPCContentHandlerFactoryRegistry> pRegistry(pPlayback);
        EXPECT_HR(S_OK, pRegistry->UnregisterContentHandlerFactory(lCookie));
        // A cookie works once. Unregistering also shuts the factory down, exactly once.
        EXPECT_HR(E_FAIL, pRegistry->UnregisterContentHandlerFactory(lCookie));
        EXPECT_EQ(1, pMaker->shutdowns);
        EXPECT_HR(E_FAIL, create());
        // The log is shared by both rounds, so the second must find it empty.
        asked.clear();
    }
    EXPECT_TRUE(ValueOf(pStrings, &IQVPCMediaPlayback::HasContentHandler)) << "A failed creation keeps the old handler";
    EXPECT_TRUE(ValueOf(pObjects, &IQVPCAdvancedMediaPlayback::HasContentHandler));
}

TEST(MediaPlayback, LooksUpAFilesMediaTypeOnlyWhenTheHostDoesNotKnowIt)
{
    CallLog asked;
    const auto pFactory = Make<HostFactory>("host", asked, true);
    const auto pPlayback = Create<IQVPCMediaPlayback2>(CLSID_QVPCMediaPlayback);
    Register(pPlayback, pFactory);

    const CComBSTR uri(MediaFile(L"clip.mp4"));
    // What looking into the clip itself yields.
    const wchar_t* const found = L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}";
    // A null, unreadable or unknown type makes the component look for itself. A known type is
    // believed even where it is wrong, as with AVI for this MP4 file. A DVD source is not looked
    // up, and the factory gets an empty type.
    const struct
    {
        const wchar_t *sourceType, *given, *expected;
    } cases[] = {
        {QVPC::SourceType::File, nullptr, found},
        {QVPC::SourceType::File, L"nonsense", found},
        {QVPC::SourceType::File, L"CONTAINER.UNKNOWN{}", found},
        {QVPC::SourceType::File, L"CONTAINER.AVI{}", L"CONTAINER.AVI{}"},
        {QVPC::SourceType::DVD, nullptr, L""},
    };
    for (const auto& [sourceType, given, expected] : cases)
    {
        EXPECT_TRUE(ValueOf(pPlayback, &IQVPCMediaPlayback::TestCreateContentHandler, uri, CComBSTR(given),
                            CComBSTR(sourceType), nullptr));
        // The factory keeps the type it was last asked about, which is how the test sees the
        // outcome of the lookup.
        EXPECT_EQ(expected, pFactory->mediaType);
    }
}

TEST(MediaPlayback, TakesAnEntryOfADirectory)
{
    CComVariant accessor;
    ASSERT_OK(Create<IQVDSUriAccessFactory>(CLSID_QVDSUriAccessFactory)
                  ->OpenUriAs(CComBSTR(MediaFile(L"")), CComBSTR(L"QVDS.Accessor.Directory"), &accessor));
    // The accessor arrives as an interface pointer in a VARIANT and is asked for the directory
    // interface here.
    const CComQIPtr<IQVDSDirectory> pDirectory(accessor.punkVal);
    const CComBSTR entry(L"tone.mp3");
    const CComBSTR sourceType(QVPC::SourceType::File);

    CallLog asked;
    const auto pHandler = Make<HostHandler>();
    const auto pFactory = Make<HostFactory>("host", asked, true, pHandler);
    const auto pPlayback = Create<IQVPCMediaPlayback2>(CLSID_QVPCMediaPlayback);
    Register(pPlayback, pFactory);

    // The entry is named relative to the directory, yet its media type is still found from its
    // content, for the test call and the creation alike.
    EXPECT_TRUE(ValueOf(pPlayback, &IQVPCMediaPlayback2::TestCreateContentHandler2, pDirectory, entry, nullptr,
                        sourceType, nullptr));
    EXPECT_THAT(pFactory->mediaType, testing::HasSubstr(L"{AUDIO."));
    EXPECT_HR(S_OK, pPlayback->CreateContentHandler2(pDirectory, entry, nullptr, sourceType, nullptr));
    EXPECT_THAT(pHandler->uri, testing::EndsWith(L"tone.mp3"));
}

TEST(MediaPlayback, RefusesWhatItCannotDo)
{
    const auto pPlayback = Create<IQVPCMediaPlayback>(CLSID_QVPCMediaPlayback);
    CComPtr<IUnknown> pUnknown;
    CComPtr<IStream> pStream;
    EXPECT_HR(QVPC_E_NO_CONTENT_HANDLER, pPlayback->EndSetup());
    // A missing handler is reported before the interface is looked at. The setup and settings
    // requests below need no handler, so they get as far as refusing IStream.
    EXPECT_HR(QVPC_E_NO_CONTENT_HANDLER, pPlayback->RequestRuntimeControlInterface(IID_PPV_ARGS(&pStream)));
    EXPECT_HR(E_NOINTERFACE, pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pStream)));
    EXPECT_HR(E_NOINTERFACE, pPlayback->RequestSettingsInterface(IID_PPV_ARGS(&pStream)));
    EXPECT_HR(E_POINTER, pPlayback->RequestSettingsInterfaceByString(nullptr, &pUnknown));
    EXPECT_HR(E_POINTER, pPlayback->TestCreateContentHandler(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_HR(E_FAIL, pPlayback->CreateContentHandler(nullptr, nullptr, nullptr, nullptr));
    // The text is parsed as an id first, and the parser's error is passed on.
    EXPECT_HR(CO_E_CLASSSTRING, pPlayback->RequestSettingsInterfaceByString(CComBSTR(L"{nonsense}"), &pUnknown));

    const CComBSTR basicAudio(L"{FF651257-74D5-45A3-BEEF-383E0537066A}");
    // A valid id without a handler gives S_FALSE, as the typed request does.
    EXPECT_HR(S_FALSE, pPlayback->RequestSettingsInterfaceByString(basicAudio, &pUnknown));
    for (int round = 0; round < 2; ++round)
        EXPECT_HR(S_OK, pPlayback->Shutdown());
    // Shutdown may be repeated but is final: the id that worked a moment ago is refused, and so is
    // a file that exists.
    EXPECT_HR(E_NOINTERFACE, pPlayback->RequestSettingsInterfaceByString(basicAudio, &pUnknown));
    EXPECT_HR(E_FAIL, CreateHandler(pPlayback, MediaFile(L"tone.wav")));
}

TEST(MediaPlayback, DoesNotExistWithoutTheSharedSettingsContainer)
{
    // While this object lives, creating the settings container yields nothing.
    const ScopedClass missing(CLSID_SharedSettingsContainer, [] { return CComPtr<IUnknown>(); });
    CComPtr<IUnknown> pPlayback;
    EXPECT_HR(REGDB_E_CLASSNOTREG, pPlayback.CoCreateInstance(CLSID_QVPCMediaPlayback));
    // The failed creation must not leave a reference that keeps the DLL in use.
    EXPECT_HR(S_OK, CanComponentUnload());
}

namespace
{
// A directory whose every accessor is a number.
class CNumberDirectory : public CComObjectRootEx<>, public IQVDSDirectory
{
public:
    BEGIN_COM_MAP(CNumberDirectory)
        COM_INTERFACE_ENTRY(IQVDSDirectory)
    END_COM_MAP()

    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    // The call succeeds, but an integer cannot be converted to a COM pointer, so the lookup fails
    // only at the conversion.
    STDMETHODIMP GetAccessorForId(BSTR, BSTR, VARIANT* pAccessor) override { return CComVariant(7).Detach(pAccessor); }
};

// The logging host is announced to the whole machine.
class MediaPlaybackExclusive : public testing::Test, protected LogCapture
{
};
} // namespace

TEST_F(MediaPlaybackExclusive, FailedLookupsAreLoggedWithTheirCalls)
{
    using testing::Contains;
    using testing::EndsWith;
    const auto pPlayback = Create<IQVPCMediaPlayback2>(CLSID_QVPCMediaPlayback);
    const CComBSTR sourceType(QVPC::SourceType::File);
    // Starts as true, so the last check shows that the call wrote false.
    VARIANT_BOOL bCanCreate = VARIANT_TRUE;

    // The host gets S_OK although the lookup failed; the log is the only place that names the call
    // that went wrong.
    EXPECT_THAT(MessagesOf([&] {
                    EXPECT_HR(S_OK, pPlayback->TestCreateContentHandler(CComBSTR(L"ftp://my_host/x"), nullptr,
                                                                        sourceType, nullptr, &bCanCreate));
                }),
                Contains(EndsWith("from call FileAccess::CDirEntryWrapper::CreateFromURI(bstrURI,&pEntry)")));
    EXPECT_THAT(MessagesOf([&] {
                    EXPECT_HR(S_OK, pPlayback->TestCreateContentHandler2(Make<CNumberDirectory>(), CComBSTR(L"x.wav"),
                                                                         nullptr, sourceType, nullptr, &bCanCreate));
                }),
                Contains(EndsWith("from call CopyVariantToComPointer(Variant,&pSourceInfo)")));
    EXPECT_FALSE(bCanCreate);
}
