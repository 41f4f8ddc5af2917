#include "ContentDetection/DetectContent.h"
#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Metadata/MetaDataLibrary.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestStream.h"

#include <random>

using namespace Support;

namespace
{

struct Sample
{
    const wchar_t* name;
    const wchar_t* mediaType;
};

// Each lasts two seconds, and its last stream is stereo at 44.1 kHz.
constexpr Sample kSamples[] = {
    {L"tone.wav", L"CONTAINER.WAVE{AUDIO.PCM}"},
    {L"tone.aiff", L"CONTAINER.AIFF{AUDIO.PCM}"},
    {L"tone.mp3", L"CONTAINER.MP3{AUDIO.MP3}"},
    {L"tone.m4a", L"CONTAINER.MPEG4{AUDIO.AAC}"},
    {L"clip.avi", L"CONTAINER.AVI{VIDEO.MPEG4_P2,AUDIO.PCM}"},
    {L"clip.wmv", L"CONTAINER.ASF{VIDEO.WMV,AUDIO.WMA}"},
    {L"two-tracks.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC,AUDIO.AAC}"},
    {L"audio-first.mov", L"CONTAINER.MOV{VIDEO.MPEG4_H264,AUDIO.AAC}"},
};

template <class Accessor>
HRESULT OpenAs(const std::wstring& uri, const wchar_t* accessorId, Accessor** ppAccessor)
{
    CComPtr<IQVDSUriAccessFactory> pFactory;
    EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVDSUriAccessFactory));
    CComVariant accessor;
    const HRESULT hr = pFactory->OpenUriAs(CComBSTR(uri), CComBSTR(accessorId), &accessor);
    return FAILED(hr) ? hr : CopyVariantToComPointer(accessor, ppAccessor);
}

std::optional<ContentDetection::ContentDescription> Detect(ByteSpan bytes)
{
    ContentDetection::MemorySource source(bytes);
    return ContentDetection::DetectContent(source);
}

} // namespace

TEST(DataService, MediaTypeComesFromTheContentsByEveryWay)
{
    for (const auto& [name, mediaType] : kSamples)
    {
        const auto bytes = ReadFileBytes(MediaFile(name));
        const std::wstring path = WriteTempFile(std::wstring(name) + L".txt", bytes);
        EXPECT_EQ(GetObjectMediaTypeFromUri(FileUri(path).c_str()).ToString(), mediaType);

        std::wstring fromLibrary;
        EXPECT_OK(MetaData::CreateMediaTypeFromUri(path.c_str(), fromLibrary));
        EXPECT_EQ(fromLibrary, mediaType);

        const auto pStream = Make<TestStream>(bytes);
        pStream->position = 5;
        pStream->longestRead = 7;
        EXPECT_EQ(CreateMediaTypeFromStream(pStream).ToString(), mediaType);
        EXPECT_EQ(pStream->position, 5u);

        pStream->readsFailFrom = 10;
        EXPECT_FALSE(CreateMediaTypeFromStream(pStream).IsValid());
    }
}

TEST(DataService, MetaDataHasDurationAndAudioFormatAndCanBeCopied)
{
    CComPtr<IMetaDataObjectFactory> pFactory;
    ASSERT_OK(pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory));
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.name);
        CComPtr<IQVDSMetaData> pRead;
        ASSERT_OK(FileAccess::GetObjectMetaDataFromUri(MediaFile(sample.name).c_str(), 16, &pRead));
        const auto pCopy = ValueOf(pFactory, &IMetaDataObjectFactory::CreateMetaDataObject);
        ASSERT_OK(pRead->CopyTo(pCopy));

        const long last = ValueOf(pCopy, &IQVDSMetaData::GetStreamCount) - 1;
        const CPropertyContainerAccessor general(ValueOf(pCopy, &IQVDSMetaData::GetGeneralMetaData));
        const CPropertyContainerAccessor audio(ValueOf(pCopy, &IQVDSMetaData::GetStreamMetaData, last));
        EXPECT_EQ(general.GetLong(mdDuration), 2);
        EXPECT_EQ(audio.GetLong(mdSamplingRate), 44100);
        EXPECT_EQ(audio.GetLong(mdNumberOfChannels), 2);
    }
}

TEST(DataService, FolderHandsOutOnlyItsOwnEntries)
{
    const std::byte contents[3] = {};
    WriteTempFile(L"outside.bin", contents);
    std::filesystem::create_directory(TempDir() / L"folder");
    WriteTempFile(L"folder\\inside #1.bin", contents);

    CComPtr<IQVDSDirectory> pFolder;
    EXPECT_FAILS(OpenAs(TempDir() / L"outside.bin", QVDS_ACCESSOR_DIRECTORY, &pFolder));
    EXPECT_HR(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), OpenAs(TempDir() / L"none", QVDS_ACCESSOR_DIRECTORY, &pFolder));
    ASSERT_OK(OpenAs(TempDir() / L"folder\\", QVDS_ACCESSOR_DIRECTORY, &pFolder));

    const auto open = [&](const wchar_t* id, CComVariant& accessor) {
        return pFolder->GetAccessorForId(CComBSTR(id), CComBSTR(QVDS_ACCESSOR_BASICINFO), &accessor);
    };
    CComVariant accessor;
    for (const wchar_t* id : {L"..", L"..\\outside.bin", L"../outside.bin", L"missing.bin"})
        EXPECT_FAILS(open(id, accessor)) << id;
    ASSERT_OK(open(L"inside #1.bin", accessor));
    EXPECT_EQ(ValueOf(CComQIPtr<IQVDSBasicInfo>(accessor.punkVal), &IQVDSBasicInfo::GetFileSize), 3);
}

TEST(DataService, FoldersAndRootsHaveAParent)
{
    for (const auto& [path, entryId] : {std::pair{L"C:\\windows\\", L"windows"}, {L"C:\\", L""}})
    {
        CComPtr<IQVDSGetParentInfoForUri> pInfo;
        ASSERT_OK(OpenAs(path, QVDS_ACCESSOR_GETPARENTINFOFORURI, &pInfo));
        EXPECT_EQ(ValueOf(pInfo, &IQVDSGetParentInfoForUri::GetEntryId), entryId);
        const CComQIPtr<IQVDSSourceInfo> pParent(ValueOf(pInfo, &IQVDSGetParentInfoForUri::GetParentDirectory));
        EXPECT_EQ(ValueOf(pParent, &IQVDSSourceInfo::GetUri), L"file:///C:/");
    }
}

TEST(MimeTypeDictionary, KnowsContentsAndAliases)
{
    KyMetaData::IMimeTypeDictionary* pDictionary = MetaData::MimeTypeDictionary();
    ASSERT_TRUE(pDictionary);
    EXPECT_TRUE(pDictionary->IsSameMimeType(L"Audio/X-WAV", L"audio/wave"));
    EXPECT_FALSE(pDictionary->IsSameMimeType(L"audio/mp4", L"video/mp4"));

    IKyStringContainer* pTypes = pDictionary->GetMimeTypes(Make<TestStream>(ReadFileBytes(MediaFile(L"tone.m4a"))));
    EXPECT_STREQ(pTypes->GetAt(0), L"audio/mp4");
    pTypes->Destroy(kDestroyAndFree);
}

TEST(ContentDetection, MpegAudioIsFoundInMidStreamOnlyBehindATag)
{
    // The encoder's first frame, which counts the others, is cut in two.
    std::vector<std::byte> bytes = ReadFileBytes(MediaFile(L"tone.mp3"));
    const auto firstFrame = std::ranges::find(bytes, std::byte{0xFF});
    const auto secondHalf = bytes.erase(firstFrame, firstFrame + 10);
    *secondHalf = std::byte{1};

    const auto content = Detect(bytes);
    ASSERT_TRUE(content);
    EXPECT_NEAR(content->seconds, 2.0, 0.1);
    EXPECT_FALSE(Detect(std::span(secondHalf, bytes.end())));
}

TEST(ContentDetection, DamagedFilesEndInAResultAndNoiseInARefusal)
{
    std::mt19937 random(1);
    for (const Sample& sample : kSamples)
    {
        const std::vector<std::byte> original = ReadFileBytes(MediaFile(sample.name));
        for (size_t length = 0; length < 600; ++length)
        {
            Detect(std::span(original).first(length));
            Detect(std::span(original).first(original.size() - 3 * length));

            // What describes a file lies at its start or at its end.
            std::vector<std::byte> damaged = original;
            for (int count = 0; count < 30; ++count)
            {
                damaged[random() % 600] = static_cast<std::byte>(random());
                damaged.rbegin()[random() % 3000] = static_cast<std::byte>(random());
            }
            Detect(damaged);
        }
    }

    std::vector<std::byte> noise(20000);
    for (int round = 0; round < 100; ++round)
    {
        std::ranges::generate(noise, [&] { return static_cast<std::byte>(random()); });
        EXPECT_FALSE(Detect(noise));
    }
}
