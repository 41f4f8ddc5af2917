/*
 * Checks how paths and URIs become streams and directory entries, for local files as well as for
 * places reached through a data service. Local tests work on real files in the temporary and media
 * folders. Remote ones register CRemoteService under the class of the URI access factory and then
 * look at the calls it recorded. The last test covers the helper that repeats short reads, on
 * which ReadText relies too.
 */
#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Foundation/Streams/StreamForUri.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestStream.h"

using namespace FileAccess;
using namespace Support;
using namespace testing;

namespace
{

// The count goes in as the wish and comes back as the number of bytes read, which cuts the text to
// its true length.
std::string ReadText(IStream* pStream, ULONG count)
{
    std::string text(count, '\0');
    EXPECT_OK(TryAsHardAsPossibleToReallyGiveMeAllTheBytesIWant(pStream, text.data(), count, &count));
    return text.substr(0, count);
}

// A data service that knows no parents, and has one folder with one entry that stands for every name.
class CRemoteService : public CComObjectRootEx<>,
                       public IQVDSUriAccessFactory,
                       public IQVDSDirectory,
                       public IQVDSCreateStream,
                       public IQVDSGetObjectMetaData2
{
public:
    BEGIN_COM_MAP(CRemoteService)
        COM_INTERFACE_ENTRY(IQVDSUriAccessFactory)
        COM_INTERFACE_ENTRY(IQVDSDirectory)
        COM_INTERFACE_ENTRY(IQVDSCreateStream)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMetaData2)
    END_COM_MAP()

    std::vector<std::wstring> calls;

    STDMETHODIMP OpenUriAs(BSTR uri, BSTR accessorId, VARIANT* pAccessor) override
    {
        // A refused request for parent information is not recorded. Any other accessor goes
        // through GetAccessorForId, which records the URI.
        return BstrView(accessorId) == QVDS_ACCESSOR_GETPARENTINFOFORURI ? E_FAIL
                                                                         : GetAccessorForId(uri, accessorId, pAccessor);
    }

    STDMETHODIMP GetAccessorForId(BSTR id, BSTR, VARIANT* pAccessor) override
    {
        calls.push_back(id);
        // Each accessor is this same object. Detach hands its reference over to the caller.
        return CComVariant(GetUnknown()).Detach(pAccessor);
    }

    STDMETHODIMP CreateStreamEx(DWORD access, DWORD sharing, IStream** ppStream) override
    {
        // Recorded as text, so one list shows the order of names and stream requests.
        calls.push_back(FormatToWString(L"access %d, sharing %d", access, sharing));
        return CreateStreamOnHGlobal(nullptr, TRUE, ppStream);
    }

    STDMETHODIMP GetObjectMetaData(DWORD, IQVCFConstStringList*, IQVDSMetaData** ppMetaData) override
    {
        CComPtr<IMetaDataObjectFactory> pFactory;
        pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory);
        pFactory->CreateMetaDataObject(ppMetaData);
        // The original URI is the only property set here. It points to another drive, so a result
        // taken from it cannot be confused with the path that was asked for.
        CPropertyContainerAccessor(ValueOf(*ppMetaData, &IQVDSMetaData::GetGeneralMetaData))
            .SetString(mdOriginalUri, L"file:///D:/original.wav");
        return S_OK;
    }

    STDMETHODIMP CreateStreamEx2(DWORD, IStream**) override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
};

} // namespace

TEST(LocalFileStream, WritesResizesAndClonesWithoutLosingBytes)
{
    // The space and the non-ASCII letter must come back unchanged in the name that Stat gives.
    const std::wstring path = Support::TempDir() / L"written \u00E4.bin";
    CComPtr<IStream> pStream;
    ASSERT_OK(CreateStreamForUri(path.c_str(),
                                 QVF_STREAM_SHARED_READ | QVF_STREAM_WRITE | QVF_STREAM_SHARE_WRITE | QVF_STREAM_CREATE,
                                 &pStream));
    ASSERT_HR(S_OK, pStream->Write("abcdefgh", 8, nullptr));
    // Six back from the end of eight bytes is position 2.
    ASSERT_OK(SeekStream(pStream, -6, STREAM_SEEK_END));
    // Cuts the file to "abcde" and leaves the position at 2.
    ASSERT_OK(pStream->SetSize({.QuadPart = 5}));

    // The clone starts at 2 and finds only three of the ten bytes. The original must not move with
    // it, so it still reads "cd" next.
    EXPECT_EQ(ReadText(ValueOf(pStream, &IStream::Clone), 10), "cde");
    EXPECT_EQ(ReadText(pStream, 2), "cd");
    // 3 is one past STREAM_SEEK_END, the last valid origin.
    EXPECT_HR(STG_E_INVALIDFUNCTION, SeekStream(pStream, 0, 3));

    STATSTG stat;
    ASSERT_OK(pStream->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_EQ(stat.pwcsName, path);
    // Stat allocates the name when STATFLAG_NONAME is not given, and the caller has to free it.
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.cbSize.QuadPart, 5u);
    EXPECT_EQ(stat.grfMode, DWORD{STGM_READWRITE | STGM_SHARE_DENY_NONE | STGM_CREATE});
}

TEST(LocalFileStream, RefusesWhatItsModeOrTheFileSystemForbids)
{
    const std::wstring uri = FileUri(MediaFile(L"tone.wav"));
    CComPtr<IStream> pStream;
    // Sharing alone asks for neither reading nor writing.
    EXPECT_HR(E_INVALIDARG, CreateStreamForUri(uri.c_str(), QVF_STREAM_SHARE_READ, &pStream));
    EXPECT_HR(E_FAIL, CreateStreamForUri((uri + L".missing").c_str(), QVF_STREAM_READ, &pStream));
    // A folder exists but cannot be opened as a stream, so the error differs from that of a
    // missing file.
    EXPECT_HR(STG_E_ACCESSDENIED, CreateStreamForUri(Support::TempDir().c_str(), QVF_STREAM_READ, &pStream));

    ASSERT_OK(CreateStreamForUri(uri.c_str(), QVF_STREAM_SHARED_READ, &pStream));
    EXPECT_HR(STG_E_ACCESSDENIED, pStream->Write("x", 1, nullptr));
    EXPECT_HR(STG_E_INVALIDPOINTER, pStream->Read(nullptr, 1, nullptr));
}

TEST(StreamForUri, WhatIsNoLocalFileGoesToTheDataService)
{
    const auto pService = Make<CRemoteService>();
    // While this object lives, creating the factory class gives the service above.
    const ScopedClass service(CLSID_QVDSUriAccessFactory, pService->GetUnknown());
    CComPtr<IStream> pStream;
    CComPtr<IUnknown> pFactory;
    ASSERT_OK(CreateStreamForUri(L"ftp://my_host/x", QVF_STREAM_SHARED_READ, &pStream, nullptr, &pFactory));
    // The URI is opened first, then the stream. The host's underscore must arrive unchanged.
    EXPECT_THAT(pService->calls, ElementsAre(L"ftp://my_host/x", L"access 1, sharing 1"));
    // Compares COM identity, so the factory handed back must be the service itself, whichever
    // interface the pointer holds.
    EXPECT_TRUE(pService.IsEqualObject(pFactory));
    EXPECT_HR(E_NOINTERFACE, CreateStreamForUri(L"ftp://host/x", QVF_STREAM_WRITE, &pStream, pFactory));
}

TEST(DirEntryWrapper, OpensALocalFile)
{
    const std::wstring path = MediaFile(L"tone.wav");
    CComPtr<CDirEntryWrapper> pEntry;
    ASSERT_OK(CDirEntryWrapper::CreateFromURI(path.c_str(), &pEntry));
    // A plain path is kept as given, whereas the entry made from a folder below reports a file
    // URI.
    EXPECT_EQ(pEntry->GetUri().GetWideString(), path);
    EXPECT_EQ(pEntry->GetCompatibleLocalPath().GetWideString(), path);

    CComPtr<IStream> pStream;
    ASSERT_OK(pEntry->CreateStream(&pStream));
    EXPECT_EQ(ReadText(pStream, 4), "RIFF");

    CComPtr<IQVDSGetParentInfoForUri> pParentInfo;
    ASSERT_OK(pEntry->GetAccessor(QVDS_ACCESSOR_GETPARENTINFOFORURI, &pParentInfo));
    const auto pFolder = ValueOf(pParentInfo, &IQVDSGetParentInfoForUri::GetParentDirectory);
    // Opens a sibling through the parent folder, using its bare name.
    ASSERT_OK(CDirEntryWrapper::CreateFromEntry(pFolder, L"tone.mp3", &pEntry));
    EXPECT_EQ(pEntry->GetUri().GetWideString(), FileUri(MediaFile(L"tone.mp3")));
    EXPECT_HR(E_FAIL, CDirEntryWrapper::CreateFromEntry(nullptr, L"tone.mp3", &pEntry));
}

TEST(DirEntryWrapper, RemoteUrlGetsAVirtualDirectory)
{
    CComPtr<CDirEntryWrapper> pEntry;
    // No service is registered in this test, and this address gets no virtual directory in its
    // place.
    EXPECT_HR(E_POINTER, CDirEntryWrapper::CreateFromURI(L"ftp://my_host/x", &pEntry));
    ASSERT_OK(CDirEntryWrapper::CreateFromURI(L"http://host/a.mp3", &pEntry));

    CComPtr<IQVDSSourceInfo> pSourceInfo;
    ASSERT_OK(pEntry->GetSourceInfoAccessor(QVDS_ACCESSOR_SOURCEINFO, &pSourceInfo));
    EXPECT_EQ(ValueOf(pSourceInfo, &IQVDSSourceInfo::GetUri), L"http://host/a.mp3");
    // A virtual entry knows its URI but has no local path, and it cannot open a stream.
    EXPECT_STREQ(pEntry->GetCompatibleLocalPath().GetWideString(), L"");
    CComPtr<IStream> pStream;
    EXPECT_FAILS(pEntry->CreateStream(&pStream));
}

TEST(DirEntryWrapper, LongPathIsSplitWholeAndItsOriginalUriIsAskedForOnce)
{
    const auto pService = Make<CRemoteService>();
    const ScopedClass service(CLSID_QVDSUriAccessFactory, pService->GetUnknown());
    // 3 + 201 + 201 = 405 characters before the file name, well over MAX_PATH with its 260, though
    // each folder name by itself is short enough.
    const std::wstring folder = L"C:\\" + std::wstring(200, L'a') + L'\\' + std::wstring(200, L'b') + L'\\';
    CComPtr<CDirEntryWrapper> pEntry;
    ASSERT_OK(CDirEntryWrapper::CreateFromURI((folder + L"x.wav").c_str(), &pEntry));

    EXPECT_STREQ(pEntry->GetCompatibleUri().GetWideString(), L"file:///D:/original.wav");
    EXPECT_STREQ(pEntry->GetCompatibleLocalPath().GetWideString(), L"D:\\original.wav");
    // The service refuses parent information, so the path is split into folder and name. Both
    // arrive whole, and only once although two getters were called.
    EXPECT_THAT(pService->calls, ElementsAre(folder, L"x.wav"));
}

TEST(ReadingAllBytes, GoesOnAfterShortReadsAndKeepsWhatCameBeforeAFailure)
{
    const struct
    {
        size_t size;
        size_t failFrom;
        HRESULT result;
        ULONG read;
    } cases[] = {
        {99, SIZE_MAX, S_OK, 25}, {12, SIZE_MAX, S_OK, 12}, {99, 12, S_FALSE, 12}, {99, 0, STG_E_READFAULT, 0}};

    // Reads bring at most 10 bytes, so 25 take 10 + 10 + 5. A source that ends after 12 still
    // gives S_OK. A failure after 12 gives S_FALSE with those bytes, and one before the first byte
    // gives the error itself.
    for (const auto& [size, failFrom, result, expected] : cases)
    {
        const auto pStream = Make<TestStream>(std::vector<std::byte>(size));
        pStream->longestRead = 10;
        pStream->readsFailFrom = failFrom;
        char buffer[25];
        // Starts at 99 so that the 0 of the last case must have been written.
        ULONG read = 99;
        EXPECT_HR(result, TryAsHardAsPossibleToReallyGiveMeAllTheBytesIWant(pStream, buffer, sizeof(buffer), &read));
        EXPECT_EQ(read, expected);
    }
}
