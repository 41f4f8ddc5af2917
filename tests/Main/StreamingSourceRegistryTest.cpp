#include "Main/Registry.h"
#include "Public/StreamingSourceRegistry.h"
#include "Support/Media.h"
#include "Support/OutValue.h"

#include <shlwapi.h>

using namespace Support;

namespace
{
using SourceRegistry = IQVPCWindowsMediaStreamingSourceRegistry;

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
    BOOL bOurs = 7;
    CComPtr<IStream> pStream;
    const HRESULT hr =
        library.Find<HRESULT WINAPI(LPCWSTR, BOOL*, IStream**)>("WMCreateStreamForURL")(url.c_str(), &bOurs, &pStream);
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
    pStream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>("abcdefgh"), 8));
    const std::wstring streamUri = ValueOf(pRegistry, &SourceRegistry::RegisterStream, pStream);
    const std::wstring fileUri = ValueOf(pRegistry, &SourceRegistry::RegisterSource, CComBSTR(MediaFile(L"tone.wav")));

    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(Opened(S_OK, true, "abcd"), Open(streamUri));
        EXPECT_EQ(Opened(S_OK, true, "RIFF"), Open(fileUri));
    }
    EXPECT_EQ(Opened(E_FAIL, true, ""), Open(L"V" + streamUri.substr(1)));
    EXPECT_EQ(Opened(S_OK, false, ""), Open(L"mms://server/clip"));
    EXPECT_EQ(Opened(E_INVALIDARG, false, ""), Open(L""));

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
