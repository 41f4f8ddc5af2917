/*
 * Checks media sources through their COM interfaces: which interfaces a kind of source answers,
 * what it finds out about its file or disc, and how values set by the host rank against found
 * ones. The factory makes a source, a query gives a narrower interface of the same object, and
 * ValueOf reads a value, while a call that should fail is made directly so that its HRESULT can be
 * compared. One test skips the source objects and gathers file properties itself. The last two
 * cover refused factory arguments and out values that start as garbage.
 */
#include "Media/SourceProperties.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/FakeDiscFormat.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"

#include <cstring>
#include <shlwapi.h>

using namespace Support;
namespace SourceType = QVPC::SourceType;

namespace
{
CComPtr<IQVPCMediaSource> EmptySource()
{
    return ValueOf(SourceFactory(), &IQVPCMediaSourceFactory::CreateEmptySource);
}

CComPtr<IQVPCMediaSource> StreamSource(const std::wstring& file)
{
    // The whole file goes into memory, and the stream takes a copy of the bytes, so the vector may
    // go when this returns. The source gets no path or file name, just content.
    const auto bytes = ReadFileBytes(file);
    CComPtr<IStream> pStream;
    // SHCreateMemStream hands over a reference that the caller owns. Attach takes it as it is; a
    // plain assignment would add one that nobody releases.
    pStream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    return ValueOf(SourceFactory(), &IQVPCMediaSourceFactory::CreateStreamSource, pStream);
}
} // namespace

TEST(MediaSource, AnswersOnlyTheInterfacesOfItsKind)
{
    // The variant holds its own reference to the fake, which serves below both as the disc's
    // format object and as the timeline.
    const CComVariant object(Make<FakeAppFormat>(0)->GetUnknown());
    const auto pFactory = SourceFactory();
    // One wave file given by path and by stream must both count as a file, and a directory, a
    // drive root and an explicit disc source must all count as a folder. The TV stream answers
    // none of the three interfaces, hence its three false flags.
    const struct
    {
        CComPtr<IQVPCMediaSource> pSource;
        const wchar_t* type;
        bool bFile, bDisc, bTimeline;
    } cases[] = {
        {FileSource(MediaFile(L"tone.wav")), SourceType::File, true, false, false},
        {StreamSource(MediaFile(L"tone.wav")), SourceType::File, true, false, false},
        {FileSource(TempDir()), SourceType::Folder, false, true, false},
        {FileSource(L"Q:\\"), SourceType::Folder, false, true, false},
        {ValueOf(pFactory, &IQVPCMediaSourceFactory::CreateDiscSource, CComBSTR(L"disc"), object), SourceType::Folder,
         false, true, false},
        {ValueOf(pFactory, &IQVPCMediaSourceFactory::CreateTimelineSource, object), SourceType::Timeline, false, false,
         true},
        {ValueOf(pFactory, &IQVPCMediaSourceFactory::CreateTVStreamSource), SourceType::TVStream, false, false, false},
    };
    for (const auto& [pSource, type, bFile, bDisc, bTimeline] : cases)
    {
        EXPECT_EQ(type, ValueOf(pSource, &IQVPCMediaSource::GetSourceType));
        // A file source has to answer both interfaces. For the other kinds the check already holds
        // when one of the two is missing.
        EXPECT_EQ(bFile, CComQIPtr<IQVPCFileSource>(pSource) && CComQIPtr<IQVPCGenericSourceMetadata>(pSource));
        EXPECT_EQ(bDisc, CComQIPtr<IQVPCDiscSource>(pSource) != nullptr);
        EXPECT_EQ(bTimeline, CComQIPtr<IQVPCTimelineSource>(pSource) != nullptr);
    }

    CComBSTR type;
    // An empty source has no type to report, but it already answers the interface for setting disc
    // values.
    EXPECT_HR(E_UNEXPECTED, EmptySource()->GetSourceType(&type));
    EXPECT_TRUE(CComQIPtr<IQVPCGenericDiscSource>(EmptySource()));
}

TEST(MediaSource, WorksOutWhatTheHostLeftOut)
{
    // The extension says nothing about MP4, so the media type has to come from the content. The
    // umlaut and the space make the path differ from its URI form.
    const std::wstring path = WriteTempFile(L"größer als.dat", ReadFileBytes(MediaFile(L"clip.mp4")));
    for (const auto& pSource : {FileSource(path), FileSource(FileUri(path)), StreamSource(path)})
    {
        const CComQIPtr<IQVPCFileSource> pFile(pSource);
        EXPECT_EQ(L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}", ValueOf(pFile, &IQVPCFileSource::GetFileMediaType));
        EXPECT_EQ(L"video/mp4", ValueOf(pFile, &IQVPCFileSource::GetFileMimeType));
    }

    const CComQIPtr<IQVPCFileSource> pFile(FileSource(FileUri(path)));
    // The source was given the URI, so this path has gone there and back with its umlaut and space
    // intact.
    EXPECT_EQ(path, ValueOf(pFile, &IQVPCFileSource::GetFileLocalPath));
    EXPECT_EQ(5u, ValueOf(pFile, &IQVPCFileSource::GetFileInfoFlags));
    EXPECT_EQ(std::ssize(ReadFileBytes(path)), ValueOf(pFile, &IQVPCFileSource::GetFileFinalSize));

    CComBSTR mediaType;
    // The failure is expected from asking for the type, not from making a source for a file that
    // does not exist.
    EXPECT_FAILS(CComQIPtr<IQVPCFileSource>(FileSource(path + L".missing"))->GetFileMediaType(&mediaType));
}

TEST(MediaSource, HostValuesWinOverTheFilesMetadata)
{
    // All three pointers lead to the same object, so what is set through one shows in the others.
    const CComQIPtr<IQVPCMediaSourceMetadata> pMetadata(FileSource(MediaFile(L"tone.wav")));
    const CComQIPtr<IQVPCGenericSourceMetadata> pSetters(pMetadata);
    const CComQIPtr<IQVPCMediaSourceInternal> pInternal(pMetadata);
    // The file itself has two channels. With 6 set before the first read, the host's value must
    // survive the reading of the file, which still fills in the three values that the host left
    // out.
    pSetters->SetAudioNumberOfChannels(6);

    EXPECT_EQ(2000, ValueOf(pMetadata, &IQVPCMediaSourceMetadata::GetDuration));
    EXPECT_EQ(44100, ValueOf(pMetadata, &IQVPCMediaSourceMetadata::GetAudioSamplingRate));
    EXPECT_EQ(16, ValueOf(pMetadata, &IQVPCMediaSourceMetadata::GetAudioBitsPerSample));
    EXPECT_EQ(6, ValueOf(pMetadata, &IQVPCMediaSourceMetadata::GetAudioNumberOfChannels));

    LONG lValue = 0;
    // GetDuration has just answered 2000 from the file, but this method knows just what the host
    // has set, so it fails until SetDuration below.
    EXPECT_HR(E_FAIL, pInternal->GetHostDuration(&lValue));
    pSetters->SetDuration(90000);
    EXPECT_EQ(90000, ValueOf(pInternal, &IQVPCMediaSourceInternal::GetHostDuration));
    // A clip without sound has no sampling rate, which is reported as a failure rather than as a
    // rate of zero.
    EXPECT_HR(E_FAIL,
              CComQIPtr<IQVPCMediaSourceMetadata>(FileSource(MediaFile(L"silent.mp4")))->GetAudioSamplingRate(&lValue));
}

TEST(MediaSource, DurationBeyondALongIsAFailureNotAWrongValue)
{
    // One byte a second, for 3,000,000 seconds.
    const uint32_t header[] = {0x46464952, 3'000'036, 0x45564157, 0x20746D66, 16,       0x00010001,
                               1,          1,         0x00080001, 0x61746164, 3'000'000};
    // 3,000,000 seconds are 3,000,000,000 ms, more than the 2,147,483,647 that a LONG holds. The
    // header's eleven words take 44 bytes, and the samples after them stay zero.
    std::vector<std::byte> bytes(sizeof(header) + 3'000'000);
    std::memcpy(bytes.data(), header, sizeof(header));

    const CComQIPtr<IQVPCMediaSourceMetadata> pMetadata(FileSource(WriteTempFile(L"long.wav", bytes)));
    // A sampling rate of 1 shows that the header was read, so the failure below comes from the
    // duration's range and not from an unreadable file.
    EXPECT_EQ(1, ValueOf(pMetadata, &IQVPCMediaSourceMetadata::GetAudioSamplingRate));
    LONG lDuration = 0;
    EXPECT_HR(E_FAIL, pMetadata->GetDuration(&lDuration));
}

TEST(SourceProperties, ComeFromTheDataServiceWithoutALocalPath)
{
    CSourceProperties properties;
    // With an empty path the URI is all there is to go by, and duration, channels and size must
    // still be found.
    ASSERT_OK(properties.Gather(L"", FileUri(MediaFile(L"tone.wav"))));
    EXPECT_EQ(2000, properties[KeyDurationInMs].value);
    EXPECT_EQ(2, properties[KeyNumberOfChannels].value);
    EXPECT_EQ(std::ssize(ReadFileBytes(MediaFile(L"tone.wav"))), properties[KeyCurrentSize].value);
}

TEST(MediaSource, DetectsTheDiscTypeOnce)
{
    // The last row puts a failure code in place of a content type. The first call passes E_ABORT
    // on; the second answers E_FAIL, since the detection is not tried again.
    const struct
    {
        long contentType;
        HRESULT first, second;
        LONG discType;
    } cases[] = {{18, S_OK, S_OK, 303}, {13, S_OK, S_OK, 203}, {7, S_OK, S_OK, 0}, {E_ABORT, E_ABORT, E_FAIL, 0}};

    for (const auto& [contentType, first, second, discType] : cases)
    {
        const ScopedDiscFormat format(contentType);
        const CComQIPtr<IQVPCDiscSource> pDisc(FileSource(TempDir()));
        // Starting at -1 shows that the zeros expected in the last two rows were really written.
        LONG lType = -1;
        EXPECT_HR(first, pDisc->GetDiscType(&lType));
        EXPECT_HR(second, pDisc->GetDiscType(&lType));
        EXPECT_EQ(discType, lType);
        // Two calls share one detection, even where it failed.
        EXPECT_EQ(1, format.pDetector->detections);
    }
}

TEST(MediaSource, DetectionLeavesTheHostsDiscTypeAlone)
{
    const ScopedDiscFormat format(APP_CONTENT_VCD);
    const CComQIPtr<IQVPCDiscSource> pDisc(FileSource(TempDir()));
    EXPECT_HR(E_INVALIDARG, CComQIPtr<IQVPCGenericDiscSource>(pDisc)->SetDiscType(0));
    EXPECT_HR(S_OK, CComQIPtr<IQVPCGenericDiscSource>(pDisc)->SetDiscType(200));

    // The detector is fetched first, so one is there by the time the type is read. The host's 200
    // must still win over the content type that the fake reports.
    EXPECT_EQ(VT_DISPATCH, ValueOf(pDisc, &IQVPCDiscSource::GetDiscFormatDetector).vt);
    EXPECT_EQ(200, ValueOf(pDisc, &IQVPCDiscSource::GetDiscType));
}

TEST(MediaFactories, RefuseUnusableArguments)
{
    const auto pSources = SourceFactory();
    CComPtr<IQVPCMediaSource> pSource;
    // A null path and an empty one are told apart for file sources: E_POINTER for the first,
    // E_INVALIDARG for the second.
    EXPECT_HR(E_POINTER, pSources->CreateFileSource(nullptr, &pSource));
    EXPECT_HR(E_INVALIDARG, pSources->CreateFileSource(CComBSTR(L""), &pSource));
    EXPECT_HR(E_POINTER, pSources->CreateStreamSource(nullptr, &pSource));
    EXPECT_HR(E_POINTER, pSources->CreateEntrySource(nullptr, CComBSTR(L"a"), &pSource));
    EXPECT_HR(E_POINTER, pSources->CreateDiscSource(CComBSTR(L""), CComVariant(), &pSource));
    // Here the path is usable, and the refusal is for a variant that holds text instead of an
    // object. The timeline below refuses a number in the same way.
    EXPECT_HR(E_FAIL, pSources->CreateDiscSource(CComBSTR(L"D:\\"), CComVariant(L"text"), &pSource));
    EXPECT_HR(E_FAIL, pSources->CreateTimelineSource(CComVariant(7), &pSource));
    EXPECT_HR(E_POINTER, pSources->CreateEmptySource(nullptr));
    // One check covers the calls above, because no later call would clear a source that an earlier
    // one had left behind.
    EXPECT_FALSE(pSource);

    CComPtr<IQVPCMediaTarget> pTarget;
    CComPtr<IQVPC3DRenderingCallback> pCallback;
    EXPECT_HR(E_POINTER, TargetFactory()->CreateD3D9SurfaceTarget(nullptr, nullptr, &pTarget));
    ASSERT_OK(TargetFactory()->CreateDefaultTarget(&pTarget));
    // The target does answer the interface; what it lacks is a callback to hand out.
    EXPECT_HR(E_POINTER, CComQIPtr<IQVPCMediaTargetSurfaceAllocator>(pTarget)->GetSurfaceAllocator(&pCallback));
}

TEST(MediaSource, OutVariantIsWrittenWithoutFreeingWhatItHeld)
{
    const CComVariant object(Make<FakeAppFormat>(0)->GetUnknown());
    const auto pFactory = SourceFactory();
    const CComQIPtr<IQVPCTimelineSource> pTimeline(
        ValueOf(pFactory, &IQVPCMediaSourceFactory::CreateTimelineSource, object));
    const CComQIPtr<IQVPCDiscSource> pDisc(
        ValueOf(pFactory, &IQVPCMediaSourceFactory::CreateDiscSource, CComBSTR(L"disc"), object));

    // An [out] VARIANT comes uninitialised, as a host may declare it; freeing its content would crash.
    const auto Garbage = [] {
        VARIANT var;
        var.vt = VT_BSTR;
        // The address is not null because freeing a null BSTR does nothing and would hide the
        // mistake.
        var.bstrVal = reinterpret_cast<BSTR>(0x10);
        return var;
    };
    VARIANT timeline = Garbage(), detector = Garbage();
    ASSERT_OK(pTimeline->GetTimeline(&timeline));
    ASSERT_OK(pDisc->GetDiscFormatDetector(&detector));
    // Both sources were given the same VT_UNKNOWN variant. The timeline comes back as that type,
    // the detector as VT_DISPATCH.
    EXPECT_EQ(VT_UNKNOWN, timeline.vt);
    EXPECT_EQ(VT_DISPATCH, detector.vt);
    // The getters handed out references that now belong to the caller, so from here on clearing is
    // right.
    VariantClear(&timeline);
    VariantClear(&detector);
}
