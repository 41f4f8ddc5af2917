/*
 * Checks what the engine reports about itself: debug identifiers, details of the playing audio,
 * performance values, filter names and codec information objects. Apart from the list of
 * identifiers, these answers need a graph, which a test gets from OpenTone or from a build
 * callback that runs during setup. Calls that depend on the graph give E_POINTER while there is
 * none.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/VideoDecoders.h"
#include "Public/CodecInfo.h"
#include "Public/Ids/Diagnostics.h"
#include "Support/RecordingVideoMixer.h"

using namespace QVPC;

namespace
{
using EngineInformation = EngineFixture;

TEST_F(EngineInformation, ListsItsDebugIdentifiers)
{
    LONG lCount = 0;
    CComBSTR id;
    EXPECT_OK(m_pHandler->GetDebugInfoCount(&lCount));
    EXPECT_EQ(lCount, 20);
    // With 20 identifiers the indices run from 0 to 19, so 20 is the first to be refused.
    EXPECT_OK(m_pHandler->GetDebugInfoId(19, &id));
    EXPECT_EQ(id.View(), L"Info.Audio.Codec.NumberOfChannels");
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetDebugInfoId(20, &id));
    // The index is checked before the pointer, so E_POINTER needs a valid index.
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetDebugInfoId(-1, nullptr));
    EXPECT_HR(E_POINTER, m_pHandler->GetDebugInfoId(0, nullptr));
}

TEST_F(EngineInformation, DescribesTheAudioOfARealFileAndNothingElse)
{
    CComVariant value;
    EXPECT_HR(E_POINTER, m_pHandler->GetDebugInfoSingle(CComBSTR(DebugInfo::AudioCodecName), &value));

    // Left to itself, Wine's graph takes a splitter that the engine does not know.
    m_pHandler->m_build = [](IGraphBuilder* pGraph) {
        CComPtr<IBaseFilter> pParser;
        EXPECT_OK(DirectShowHelper::AddFilterByCLSID(pGraph, CLSID_WAVEParser, nullptr, &pParser));
        return pGraph->RenderFile(Support::MediaFile(L"tone.wav").c_str(), nullptr);
    };
    ASSERT_OK(Initialize());
    ASSERT_OK(m_pHandler->EndSetup());
    EXPECT_OK(m_pHandler->GetDebugInfoSingle(CComBSTR(DebugInfo::AudioCodecBitsPerSecond), &value));
    // 44100 samples a second times 2 channels times 16 bits is 1411200 bits a second.
    EXPECT_EQ(value, CComVariant(44100 * 2 * 16));
    EXPECT_FAILS(m_pHandler->GetDebugInfoSingle(CComBSTR(DebugInfo::VideoCodecName), &value));
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetDebugInfoSingle(nullptr, &value));
}

TEST_F(EngineInformation, AnswersPerformanceDataByIdentifier)
{
    ASSERT_OK(OpenTone(CComPtr(new Support::CRecordingVideoMixer)));
    CComVariant value;
    EXPECT_OK(m_pHandler->GetPerformanceData(CComBSTR(PerformanceData::VideoDroppedFrames), &value));
    EXPECT_EQ(value.vt, VT_I4);
    // An unknown identifier succeeds with an empty value, whereas a known one that no filter here
    // can answer fails.
    EXPECT_HR(S_OK, m_pHandler->GetPerformanceData(CComBSTR(L"unknown"), &value));
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_HR(E_NOINTERFACE, m_pHandler->GetPerformanceData(CComBSTR(PerformanceData::VideoForcedAspectRatio), &value));
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetPerformanceData(nullptr, nullptr));
    EXPECT_HR(E_POINTER, m_pHandler->GetPerformanceData(CComBSTR(L"unknown"), nullptr));
}

TEST_F(EngineInformation, NamesItsFiltersAndMakesCodecInformationWhileItHasAGraph)
{
    m_pHandler->m_build = [](IGraphBuilder* pGraph) {
        EXPECT_OK(pGraph->AddFilter(CComPtr(new Support::CRecordingFilter(CLSID_KyVideoDecoder)), L"One"));
        return pGraph->AddFilter(CComPtr(new Support::CRecordingVideoMixer), L"Two");
    };
    ASSERT_OK(Initialize());
    ASSERT_OK(m_pHandler->EndSetup());

    CComPtr<IQVCFConstStringList> pNames;
    ASSERT_OK(m_pHandler->GetFilterNames(&pNames));
    std::vector<std::wstring> names;
    // The number of names collected so far is the next index, so the loop asks for 0, 1 and 2 and
    // ends at the first that fails.
    for (CComBSTR name; SUCCEEDED(pNames->GetItem(names.size(), &name));)
        names.emplace_back(name.View());
    EXPECT_THAT(names, testing::UnorderedElementsAre(L"One", L"Two"));

    CComPtr<IUnknown> pInfo;
    EXPECT_OK(m_pHandler->CreateAudioCodecInfoInterface(&pInfo));
    EXPECT_TRUE(CComQIPtr<IQVPCRTAudioCodecAvailabilityInfo>(pInfo));
    EXPECT_OK(m_pHandler->CreateVideoCodecInfoInterface(&pInfo));
    EXPECT_TRUE(CComQIPtr<IQVPCRTVideoCodecInfo>(pInfo));

    ASSERT_OK(m_pHandler->Shutdown());
    EXPECT_HR(E_POINTER, m_pHandler->GetFilterNames(&pNames));
    EXPECT_HR(E_POINTER, m_pHandler->CreateVideoCodecInfoInterface(&pInfo));
}
} // namespace
