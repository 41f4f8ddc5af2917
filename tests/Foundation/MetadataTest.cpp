/*
 * Checks how media type texts, property containers and the readers of a file's metadata behave,
 * against the library's own containers, objects made through COM and doubles that narrow or break
 * them. Descriptors are parsed from text or built from the streams of a metadata object, then
 * compared as text again. The doubles wrap a real container and forward to it, so whatever they do
 * not hide or refuse is the library's true behaviour. The last tests read files and then a failing
 * container, and check both the result code and what had been gathered by then.
 */
#include "Foundation/Metadata/LibraryStrings.h"
#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Foundation/Metadata/MetaDataContainerImpl.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Outside/Ids/DataService.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"

using namespace KyMetaData;
using namespace Support;
using namespace testing;

namespace
{

// A text that does not parse is reported as a failed expectation, but the test goes on with the
// descriptor as Parse left it.
CMediaTypeDescriptor Parsed(const wchar_t* text)
{
    CMediaTypeDescriptor type;
    EXPECT_TRUE(type.Parse(text)) << text;
    return type;
}

// Goes through CoCreateInstance, so COM has to be initialised on the calling thread before a test
// uses it.
CComPtr<IQVDSMetaData> NewMetaData()
{
    CComPtr<IMetaDataObjectFactory> pFactory;
    EXPECT_OK(pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory));
    return ValueOf(pFactory, &IMetaDataObjectFactory::CreateMetaDataObject);
}

// Hides a container's typed interface.
class CUntypedContainer : public CComObjectRootEx<>, public IQVCFPropertyContainer
{
public:
    // Only the plain interface is in the map, so a query for another one ends with E_NOINTERFACE
    // even if the inner container has it. An accessor made on this object therefore has to work
    // through the four forwarding methods.
    BEGIN_COM_MAP(CUntypedContainer)
        COM_INTERFACE_ENTRY(IQVCFPropertyContainer)
    END_COM_MAP()

    explicit CUntypedContainer(IQVCFPropertyContainer* pInner) : m_pInner(pInner) {}

    STDMETHODIMP GetValue(BSTR name, IQVCFPropertyValue** pp) override { return m_pInner->GetValue(name, pp); }
    STDMETHODIMP CreateValue(BSTR type, IQVCFPropertyValue** pp) override { return m_pInner->CreateValue(type, pp); }
    STDMETHODIMP SetValue(BSTR name, IQVCFPropertyValue* p) override { return m_pInner->SetValue(name, p); }
    STDMETHODIMP GetConstAccessor(IQVCFConstPropertyContainer** pp) override { return m_pInner->GetConstAccessor(pp); }

private:
    const CComPtr<IQVCFPropertyContainer> m_pInner;
};

// Keeps what each ReceiveData call delivers as one block, so that a test can count the calls as
// well as compare their contents.
struct KeyReceiver : IDataReceiver
{
    HRESULT ReceiveData(const void* pData, unsigned size) override
    {
        // The size is in bytes and the string is built by length, so null characters within the
        // block are kept: 8 bytes become four characters of two bytes.
        blocks.emplace_back(static_cast<const wchar_t*>(pData), size / sizeof(wchar_t));
        return S_OK;
    }

    std::vector<std::wstring> blocks;
};

// A filled container whose lookups fail from a given step on, as a library's own container may.
class CFailingContainer final : public CCounted<IMetaDataContainer>
{
public:
    // Streams: none typed, "VIDEO.MPEG2" and "AUDIO.AC3"; a duration on the whole and a rate on the streams.
    CFailingContainer()
    {
        // Fills the inner container directly, not through the overrides below. It exists by now,
        // since its member initialiser runs before this body.
        CComPtr<IPropertyContainer> pProperties;
        m_pInner->GetGeneralPropertyContainer(&pProperties);
        pProperties->SetString(mdContainerFormat, L"MPEG2PS");
        pProperties->SetLong(mdDuration, 7);
        const std::pair<const wchar_t*, const wchar_t*> streams[] = {
            {nullptr, nullptr}, {L"VIDEO", L"MPEG2"}, {L"AUDIO", L"AC3"}};
        for (const auto& [type, format] : streams)
        {
            m_pInner->InsertStream(-1);
            // The address operator gives out the raw pointer to be overwritten, so the reference
            // to the previous container has to be released first.
            pProperties.Release();
            // Inserting at -1 appends, so the new stream is the one at Count() - 1.
            m_pInner->GetStreamPropertyContainer(Count() - 1, &pProperties);
            // Rates of 1000, 2000 and 3000 tell which stream a value that was read came from.
            pProperties->SetLong(mdSamplingRate, Count() * 1000);
            if (type)
            {
                pProperties->SetString(mdStreamType, type);
                pProperties->SetString(mdStreamFormat, format);
            }
        }
    }

    bool generalFails = false;
    bool countFails = false;
    // The first stream index whose lookup is refused: with 2, streams 0 and 1 can be had and the
    // third cannot. The default lies beyond the three streams, so none is refused.
    long lookupsFailFrom = LONG_MAX;

    HRESULT GetGeneralPropertyContainer(IPropertyContainer** pp) override
    {
        // E_ACCESSDENIED differs from the E_FAIL expected for a missing file, so a test sees that
        // this very code is passed on.
        return generalFails ? E_ACCESSDENIED : m_pInner->GetGeneralPropertyContainer(pp);
    }
    HRESULT GetStreamContainerCount(long* pCount) override
    {
        return countFails ? E_ACCESSDENIED : m_pInner->GetStreamContainerCount(pCount);
    }
    HRESULT GetStreamPropertyContainer(long index, IPropertyContainer** pp) override
    {
        return index >= lookupsFailFrom ? E_ACCESSDENIED : m_pInner->GetStreamPropertyContainer(index, pp);
    }
    HRESULT InsertStream(long index) override { return m_pInner->InsertStream(index); }
    HRESULT RemoveStream(long index) override { return m_pInner->RemoveStream(index); }
    HRESULT Clear() override { return m_pInner->Clear(); }

private:
    // Asks the inner container, so that countFails has no influence on it.
    long Count() const
    {
        long count = 0;
        m_pInner->GetStreamContainerCount(&count);
        return count;
    }

    const CComPtr<IMetaDataContainer> m_pInner = CreateMetaDataContainer();
};

} // namespace

TEST(MediaTypeText, ParsesAndPrints)
{
    // The same descriptor is then given the bad texts. The checks after them still find the parts
    // of this first one, so a failed Parse must leave the old value untouched.
    CMediaTypeDescriptor type = Parsed(L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}");
    for (const wchar_t* bad : {L"", L"video/mp4", L"CONTAINER.X{", L"CONTAINER.X}{"})
        EXPECT_FALSE(type.Parse(bad)) << bad;
    EXPECT_FALSE(type.Parse(nullptr));

    EXPECT_EQ(type.GetContainer(), L"CONTAINER.MPEG4");
    EXPECT_EQ(type.GetStream(1), L"AUDIO.AAC");
    // An index past the last stream gives an empty text, not an error.
    EXPECT_EQ(type.GetStream(2), L"");
    EXPECT_EQ(type.ToString(), L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}");
    // Empty braces hold one stream without a name, and a trailing comma adds another such one, so
    // the counts are 1 and 2 and not 0 and 1.
    EXPECT_EQ(Parsed(L"CONTAINER.WAVE{}").GetStreamCount(), 1);
    EXPECT_EQ(Parsed(L"CONTAINER.WAVE{AUDIO.PCM,}").GetStreamCount(), 2);
}

TEST(MediaTypeText, TellsKindAndMimeType)
{
    // The streams decide along with the container: MPEG4 is video only if it has a video stream,
    // and a program stream with H.264 gets another type than one with MPEG-2. A container without
    // a match falls back to application/octet-stream.
    const std::pair<const wchar_t*, const wchar_t*> mimeTypes[] = {
        {L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}", L"video/mp4"},
        {L"CONTAINER.MPEG4{AUDIO.AAC}", L"audio/mp4"},
        {L"CONTAINER.MPEG2_PS{VIDEO.MPEG4_H264}", L"video/x-zoltdigital-ps"},
        {L"CONTAINER.MPEG2_PS{VIDEO.MPEG2}", L"video/mp2p"},
        {L"CONTAINER.MATROSKA{}", L"application/octet-stream"},
    };
    for (const auto& [text, mimeType] : mimeTypes)
        EXPECT_EQ(GetMimeTypeForContainer(Parsed(text)), mimeType);

    EXPECT_TRUE(MediaType::IsSlideshow(Parsed(L"CONTAINER.X{VIDEO.Y,SLIDESHOW.Z}")));
    EXPECT_TRUE(MediaType::IsHevcVideo(Parsed(L"CONTAINER.MATROSKA{VIDEO.MPEGH_H265}")));
    // The same video stream counts as HEVC in Matroska but not in AVI, so the container is part of
    // the test.
    EXPECT_FALSE(MediaType::IsHevcVideo(Parsed(L"CONTAINER.AVI{VIDEO.MPEGH_H265}")));
    EXPECT_FALSE(MediaType::IsVideo({}));
}

TEST(MediaTypeText, BuiltFromMetaDataHasVideoFirst)
{
    const auto pMetaData = NewMetaData();
    const CComQIPtr<IQVDSMetaDataStreams> pStreams(pMetaData);
    // Appended in an order unlike the expected one: the result is sorted by kind, video, audio,
    // image, text, while MP3 stays before AAC as they were appended. The text stream has no format
    // and no container format is set, hence the two UNKNOWN.
    for (const auto& [type, format] : {std::pair<PCWSTR, PCWSTR>{L"TEXT", nullptr},
                                       {L"IMAGE", L"JPEG"},
                                       {L"AUDIO", L"MP3"},
                                       {L"VIDEO", L"H264"},
                                       {L"AUDIO", L"AAC"}})
    {
        const CPropertyContainerAccessor stream(ValueOf(pStreams, &IQVDSMetaDataStreams::AppendStream));
        stream.SetString(mdStreamType, type);
        if (format)
            stream.SetString(mdStreamFormat, format);
    }
    EXPECT_EQ(BuildMediaTypeFromMetaData(pMetaData).ToString(),
              L"CONTAINER.UNKNOWN{VIDEO.H264,AUDIO.MP3,AUDIO.AAC,IMAGE.JPEG,TEXT.UNKNOWN}");
}

TEST(PropertyContainerAccessor, WorksWithAndWithoutTheTypedInterface)
{
    const auto pContainer = ValueOf(NewMetaData(), &IQVDSMetaData::GetGeneralMetaData);
    const CPropertyContainerAccessor typed(pContainer);
    // Both accessors lie over one container, so what is written through either must be readable
    // through the other: 1 from the typed and 2 from the untyped add up to 3 in both.
    const CPropertyContainerAccessor untyped(Make<CUntypedContainer>(pContainer));
    EXPECT_TRUE(typed.SetLong(L"a", 1) && typed.SetString(L"b", L"one"));
    EXPECT_TRUE(untyped.SetLong(L"c", 2) && untyped.SetString(L"d", L"two"));

    for (const CPropertyContainerAccessor& accessor : {typed, untyped})
    {
        EXPECT_EQ(accessor.GetLong(L"a") + accessor.GetLong(L"c"), 3);
        EXPECT_EQ(accessor.GetString(L"b") + accessor.GetString(L"d"), L"onetwo");
        // Reading a property as another type gives that type's empty value and converts nothing.
        EXPECT_EQ(accessor.GetLong(L"b"), 0);
        EXPECT_EQ(accessor.GetString(L"a"), L"");
        EXPECT_TRUE(accessor.HasProperty(L"a"));
        EXPECT_FALSE(accessor.HasProperty(L"A"));
    }
    EXPECT_FALSE(CPropertyContainerAccessor(nullptr).SetLong(L"a", 1));
}

TEST(LibraryContainers, ValuesKeepTheirTypeAndHaveAText)
{
    const CComPtr<IPropertyContainer> pProperties = new CPropertyContainerImpl;
    // The name is qualified because the testing namespace, also opened above, has a Pair too.
    const KyMetaData::Pair size = {640, 480};
    const LONGLONG large = -(1LL << 40);
    // The names are set from f down to a, while the texts below come out from a to f, so the index
    // follows the names and not the order of setting.
    pProperties->SetInt64(L"f", &large);
    pProperties->SetBytes(L"e", "xy", 2);
    pProperties->SetDouble(L"d", 1.0 / 3);
    pProperties->SetBool(L"c", true);
    pProperties->SetPair(L"b", &size);
    pProperties->SetLong(L"a", 5);
    // Setting a name again replaces the type along with the value, so GetLong then finds no number
    // under it.
    pProperties->SetString(L"a", L"five");
    // A null pointer with a size other than zero is refused and adds no property.
    EXPECT_FALSE(pProperties->SetBytes(L"g", nullptr, 10));
    EXPECT_EQ(pProperties->GetLong(L"a"), 0);
    EXPECT_EQ(pProperties->GetInt64(L"f"), large);

    std::vector<std::wstring> texts;
    // Runs one step past both ends: six properties give eight texts. Index -1 gives the text of
    // the first property and index 6 an empty one; the empty text at index 4 belongs to the bytes,
    // which have no text form.
    for (long index = -1; index <= pProperties->GetPropertyCount(); ++index)
    {
        MetaData::CStringReceiver text;
        pProperties->GetValueTextAt(index, &text);
        texts.push_back(text.Text());
    }
    EXPECT_THAT(texts, ElementsAre(L"five", L"five", L"640 x 480", L"TRUE", L"0.333333", L"", L"-1099511627776", L""));
}

TEST(LibraryContainers, TrackingMarksTheEditableKeysThatAreUsed)
{
    const wchar_t* cover = L"QVDS.MetaData.CoverArtFrontImage.1";
    const CComPtr<IPropertyContainer> pProperties = new CPropertyContainerImpl;
    const auto stateOf = [&](const wchar_t* name) {
        KeyState state{-1};
        pProperties->GetKeyState(name, &state);
        return state;
    };
    pProperties->SetString(mdTitle, L"T");
    pProperties->SetString(mdAlbum, L"A");
    // What was set before this call leaves no mark, which is why the album is unused later on.
    pProperties->SetChangeTracking(1);
    // Reading counts as use as well, even when the value is asked for as another type than it has.
    pProperties->GetLong(mdTitle);
    pProperties->SetString(mdCreator, L"C");
    pProperties->SetLong(cover, 1);
    EXPECT_THAT((std::vector{stateOf(mdTitle), stateOf(cover), stateOf(mdAlbum), stateOf(mdDuration)}),
                ElementsAre(KeyUsed, KeyUsed, KeyUnused, KeyNotEditable));

    KeyReceiver keys;
    pProperties->GetMarkedKeys(&keys);
    pProperties->GetUnmarkedKeys(&keys);
    // After this no key is marked, and the third request delivers no block at all: three requests,
    // two blocks.
    pProperties->ResetMarks();
    pProperties->GetMarkedKeys(&keys);
    // Each request delivers its keys in a single block, with a null character after every key. The
    // creator precedes the title although the title was used first, and the cover is not listed
    // although its state is KeyUsed.
    EXPECT_THAT(keys.blocks,
                ElementsAre(std::wstring(mdCreator) + L'\0' + mdTitle + L'\0', std::wstring(mdAlbum) + L'\0'));
}

TEST(LibraryContainers, StreamsKeepTheOrderOfInsertion)
{
    const CComPtr<IMetaDataContainer> pContainer = CreateMetaDataContainer();
    CComPtr<IPropertyContainer> pStream;
    EXPECT_HR(E_INVALIDARG, pContainer->RemoveStream(0));
    pContainer->InsertStream(-1);
    ASSERT_OK(pContainer->GetStreamPropertyContainer(0, &pStream));
    pStream->SetLong(L"first", 1);

    // Inserting at 0 moves the earlier stream to index 1, where its property is then looked for.
    pContainer->InsertStream(0);
    EXPECT_HR(E_INVALIDARG, pContainer->GetStreamPropertyContainer(-1, &pStream));
    ASSERT_OK(pContainer->GetStreamPropertyContainer(1, &pStream));
    EXPECT_TRUE(pStream->HasProperty(L"first"));
    // The reference held here keeps the stream's container alive, but Clear has to empty it too.
    pContainer->Clear();
    EXPECT_FALSE(pStream->HasProperty(L"first"));
}

TEST(MetaDataHelper, ReadsAFileThroughTheLibrary)
{
    std::wstring type;
    ASSERT_OK(MetaData::CreateMediaTypeFromUri(MediaFile(L"clip.mp4").c_str(), type));
    EXPECT_EQ(type, L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}");
    // An empty file is no failure: it has a type, of an unknown container without streams.
    ASSERT_OK(MetaData::CreateMediaTypeFromUri(WriteTempFile(L"empty.mp3", {}).c_str(), type));
    EXPECT_EQ(type, L"CONTAINER.UNKNOWN{}");
    // The text still holds the previous result, so this also checks that a failure clears it.
    EXPECT_HR(E_FAIL, MetaData::CreateMediaTypeFromUri(L"C:\\missing.mp3", type));
    EXPECT_EQ(type, L"");

    // The keys of the map say what to look for; a value that the file does not have keeps its -1,
    // as the track number does.
    std::map<std::wstring, long> values = {{mdDuration, -1}, {mdSamplingRate, -1}, {mdTrackNumber, -1}};
    ASSERT_OK(MetaData::GetMetaDataPropertyList(MediaFile(L"clip.mp4").c_str(), values));
    EXPECT_THAT(values, ElementsAre(testing::Pair(mdDuration, 2), testing::Pair(mdSamplingRate, 44100),
                                    testing::Pair(mdTrackNumber, -1)));
}

TEST(MetaDataHelper, StreamThatCannotBeHadEndsTheReadingWithItsFailure)
{
    struct Case
    {
        bool generalFails;
        bool countFails;
        long lookupsFailFrom;
        HRESULT expected;
        // What has been gathered when the failure comes is kept, and the text is closed properly.
        // With lookups refused from index 2, the untyped stream, an empty entry, and the video are
        // in it.
        const wchar_t* mediaType;
        // The first stream that has a rate wins, so 1000 stays although later streams have 2000
        // and 3000. The duration is on the whole and is read before the streams are counted, so
        // only the failure of the general container leaves it at -1.
        long duration, samplingRate;
    };
    const Case cases[] = {
        {false, false, LONG_MAX, S_OK, L"CONTAINER.MPEG2PS{,VIDEO.MPEG2,AUDIO.AC3}", 7, 1000},
        {false, false, 2, E_ACCESSDENIED, L"CONTAINER.MPEG2PS{,VIDEO.MPEG2}", 7, 1000},
        {false, false, 0, E_ACCESSDENIED, L"CONTAINER.MPEG2PS{}", 7, -1},
        {false, true, LONG_MAX, E_ACCESSDENIED, L"CONTAINER.MPEG2PS{}", 7, -1},
        {true, false, LONG_MAX, E_ACCESSDENIED, L"", -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mediaType);
        const CComPtr<CFailingContainer> pContainer = new CFailingContainer;
        pContainer->generalFails = c.generalFails;
        pContainer->countFails = c.countFails;
        pContainer->lookupsFailFrom = c.lookupsFailFrom;

        std::wstring type;
        EXPECT_HR(c.expected, MetaData::ReadMediaType(*pContainer, type));
        EXPECT_EQ(type, c.mediaType);
        std::map<std::wstring, long> values = {{mdDuration, -1}, {mdSamplingRate, -1}};
        EXPECT_HR(c.expected, MetaData::ReadProperties(*pContainer, values));
        EXPECT_THAT(values,
                    ElementsAre(testing::Pair(mdDuration, c.duration), testing::Pair(mdSamplingRate, c.samplingRate)));
    }
}
