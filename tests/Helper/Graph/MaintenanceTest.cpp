#include "../GraphFixture.h"

using namespace DirectShowHelper;
using testing::AnyOf;

namespace
{
// Source - Splitter < (Decoder - Speaker, Screen), beside a pair and a single filter that have nothing to do with it.
class GraphMaintenance : public GraphFixture
{
protected:
    void SetUp() override
    {
        const auto pSplitter = Add(L"Splitter");
        m_pDecoder = Add(L"Decoder");
        m_pSingle = Add(L"Single");
        Link(Add(L"Source"), pSplitter);
        m_pAudioPin = Link(pSplitter, m_pDecoder);
        m_pVideoPin = Link(pSplitter, Add(L"Screen"));
        Link(m_pDecoder, Add(L"Speaker"));
        Link(Add(L"Left"), Add(L"Right"));
    }

    CComPtr<Support::CRecordingFilter> m_pDecoder;
    CComPtr<Support::CRecordingFilter> m_pSingle;
    CComPtr<IPin> m_pAudioPin;
    CComPtr<IPin> m_pVideoPin;
};

TEST_F(GraphMaintenance, ClearingLeavesNoFilterAndNoConnection)
{
    ASSERT_OK(ClearGraph(m_pGraph));
    EXPECT_EQ(FiltersInGraph(), Names{});
    EXPECT_FALSE(IsPinConnected(m_pAudioPin));
}

TEST_F(GraphMaintenance, DeletingBelowAPinSparesTheOtherBranches)
{
    EXPECT_HR(E_FAIL, DeleteSubgraphFromOutputPin(m_pGraph, m_pDecoder->GetPin(0)));
    ASSERT_OK(DeleteSubgraphFromOutputPin(m_pGraph, m_pAudioPin));
    EXPECT_HR(S_OK, DeleteSubgraphFromOutputPin(m_pGraph, m_pAudioPin));

    EXPECT_EQ(FiltersInGraph(), (Names{L"Left", L"Right", L"Screen", L"Single", L"Source", L"Splitter"}));
    EXPECT_FALSE(IsPinConnected(m_pAudioPin));
    EXPECT_TRUE(IsPinConnected(m_pVideoPin));
}

TEST_F(GraphMaintenance, KeepsWhatIsConnectedInEitherDirection)
{
    IBaseFilter* const kept[] = {m_pDecoder, m_pSingle};
    EXPECT_HR(E_INVALIDARG, DeleteAllExceptSCCOfFilters(m_pGraph, 0, kept));
    ASSERT_OK(DeleteAllExceptSCCOfFilters(m_pGraph, 2, kept));
    EXPECT_EQ(FiltersInGraph(), (Names{L"Decoder", L"Screen", L"Single", L"Source", L"Speaker", L"Splitter"}));
}

using GraphDescription = GraphFixture;

TEST_F(GraphDescription, AppendsFiltersConnectionsAndFreePins)
{
    std::wstring text = L"Graph: ";
    ASSERT_OK(DescribeGraph(m_pGraph, text));
    EXPECT_EQ(text, L"Graph: Filters (  ) - Connections (  ) - Unconnected Pins (  )");

    const auto pB = Add(L"B");
    Link(Add(L"A"), pB);
    pB->AddInput();
    pB->AddOutput({});
    text.clear();
    ASSERT_OK(DescribeGraph(m_pGraph, text));

    const std::wstring rest =
        L" ) - Connections ( A(Pin 0) --> B(Pin 0) ) - Unconnected Pins ( B(Pin 1) <input>;  B(Pin 2) <output> )";
    EXPECT_THAT(text, AnyOf(L"Filters ( A;  B" + rest, L"Filters ( B;  A" + rest));
}
} // namespace
