/*
 * Registers streams and files with the streaming source registry and opens the private URIs it
 * returns through the DLL's export, as the Windows Media runtime would. A URI belongs to the
 * registry object that made it, while the scheme's entry in the user's registry depends on the
 * URIs of all such objects together. The last test makes a stream's own apartment call the
 * registry while another thread is fetching that stream.
 */
#include "Main/Registry.h"
#include "Public/StreamingSourceRegistry.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestStream.h"
#include "Support/Wait.h"

#include <shlwapi.h>
#include <thread>

using namespace Support;

namespace
{
using SourceRegistry = IQVPCWindowsMediaStreamingSourceRegistry;

// Gives a separate object on each call, which the tests use to tell one owner of URIs from
// another.
CComPtr<SourceRegistry> NewRegistry()
{
    CComPtr<SourceRegistry> pRegistry;
    EXPECT_OK(pRegistry.CoCreateInstance(CLSID_QVPCWindowsMediaStreamingSourceRegistry));
    return pRegistry;
}

bool IsSchemeRegistered()
{
    const auto path =
        RegistryText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows Media\\WMSDK\\Sources", L"vezorozizivodavo");
    return path && path->ends_with(L"\\PlaybackComponent.dll");
}

// What the Windows Media runtime gets for a URL: the result, whether the URL is ours, and the stream's first bytes.
using Opened = std::tuple<HRESULT, bool, std::string>;

Opened Open(const std::wstring& url)
{
    const CDynamicLibrary library(L"PlaybackComponent.dll", CDynamicLibrary::Search::ApplicationAndSystem);
    // Neither TRUE nor FALSE, so a result of false proves that the export wrote it.
    BOOL bOurs = 7;
    CComPtr<IStream> pStream;
    const HRESULT hr =
        library.Find<HRESULT WINAPI(LPCWSTR, BOOL*, IStream**)>("WMCreateStreamForURL")(url.c_str(), &bOurs, &pStream);
    // One byte more than is read, so that the text always ends in a zero.
    char start[5] = {};
    if (pStream)
        pStream->Read(start, 4, nullptr);
    return {hr, bOurs != FALSE, start};
}
} // namespace

TEST(StreamingSourceExclusive, PrivateUriOpensWhatWasRegistered)
{
    const auto pRegistry = NewRegistry();
    CComPtr<IStream> pStream;
    // Attach takes over the reference that SHCreateMemStream returns, without adding another.
    pStream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>("abcdefgh"), 8));
    const std::wstring streamUri = ValueOf(pRegistry, &SourceRegistry::RegisterStream, pStream);
    const std::wstring fileUri = ValueOf(pRegistry, &SourceRegistry::RegisterSource, CComBSTR(MediaFile(L"tone.wav")));

    // The second round shows that a URI can be opened again and then starts from the first byte.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(Opened(S_OK, true, "abcd"), Open(streamUri));
        EXPECT_EQ(Opened(S_OK, true, "RIFF"), Open(fileUri));
    }
    // Only the first letter changes. The scheme is still recognised as ours, but no registered URI
    // matches, so the open fails.
    EXPECT_EQ(Opened(E_FAIL, true, ""), Open(L"V" + streamUri.substr(1)));
    // A foreign scheme is no error: the export succeeds and says that the URL is not ours.
    EXPECT_EQ(Opened(S_OK, false, ""), Open(L"mms://server/clip"));
    EXPECT_EQ(Opened(E_INVALIDARG, false, ""), Open(L""));

    // Another registry object reports success but removes nothing, as the next line shows.
    EXPECT_HR(S_OK, NewRegistry()->UnregisterUri(CComBSTR(streamUri)));
    EXPECT_EQ(Opened(S_OK, true, "abcd"), Open(streamUri));
    EXPECT_HR(S_OK, pRegistry->UnregisterUri(CComBSTR(streamUri)));
    EXPECT_EQ(Opened(E_FAIL, true, ""), Open(streamUri));
}

TEST(StreamingSourceExclusive, SchemeIsRegisteredWhileAnyUriLives)
{
    const auto pRegistry = NewRegistry();
    for (int round = 0; round < 2; ++round)
    {
        // Of the three URIs, unregistering one leaves the two of this object, so the scheme stays.
        // Releasing the object drops both without unregistering them, and the scheme goes. The
        // second round shows that it can come back.
        auto pOther = NewRegistry();
        const std::wstring uri = ValueOf(pRegistry, &SourceRegistry::RegisterSource, CComBSTR(L"C:\\a.wmv"));
        ValueOf(pOther, &SourceRegistry::RegisterSource, CComBSTR(L"C:\\b.wmv"));
        ValueOf(pOther, &SourceRegistry::RegisterSource, CComBSTR(L"C:\\c.wmv"));

        EXPECT_HR(S_OK, pRegistry->UnregisterUri(CComBSTR(uri)));
        EXPECT_TRUE(IsSchemeRegistered());
        pOther.Release();
        EXPECT_FALSE(IsSchemeRegistered());
    }
}

TEST(StreamingSourceExclusive, ApartmentThatWaitsForTheRegistryDoesNotHoldUpTheFetchOfItsStream)
{
    RunInSta([] {
        const auto pRegistry = NewRegistry();
        const auto pStream = Make<TestStream>(std::vector<std::byte>{std::byte{'a'}, std::byte{'b'}});
        const std::wstring uri = ValueOf(pRegistry, &SourceRegistry::RegisterStream, pStream);
        // Clears messages that are already queued, so that they cannot end the wait below too
        // early.
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);

        Opened opened;
        // Manual reset keeps it signalled, so it can be tested repeatedly after the fetch has
        // ended.
        const CEvent fetched(CEvent::ManualReset);
        std::thread fetcher([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            opened = Open(uri);
            CoUninitialize();
            fetched.Set();
        });

        // The stream lives in this apartment, so the fetch calls in here. Without serving that call, this thread waits
        // for it to arrive (or for the fetch to end without it), and then calls the registry while the fetch waits.
        const HANDLE handle = fetched.Handle();
        MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(kTimeout.count()),
                                  QS_POSTMESSAGE | QS_SENDMESSAGE);
        // The fetch may be waiting for this very thread here. If it held the registry's lock
        // meanwhile, neither could go on.
        const std::wstring other = ValueOf(pRegistry, &SourceRegistry::RegisterSource, CComBSTR(L"C:\\a.wmv"));
        EXPECT_TRUE(WaitUntil([&] { return fetched.Wait(0); }));
        fetcher.join();
        EXPECT_EQ(Opened(S_OK, true, "ab"), opened);
        EXPECT_HR(S_OK, pRegistry->UnregisterUri(CComBSTR(other.c_str())));
    });
}
