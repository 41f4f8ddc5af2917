#include "ContentHandlerBase/Engine/Video/Position/VideoDimensions.h"

#include "Outside/VideoPostProcessing.h"
#include "Support/Expect.h"
#include "Support/RecordingFilter.h"

using namespace Support;

namespace
{
// Shows a PAL frame at 16:9, and has a decoder's say in that.
class CAnamorphicGraph : public WithInterfaces<CRecordingFilter, IBasicVideo2, IZoltAspectRatioCtrl>
{
public:
    long forcedY = 3;

    STDMETHODIMP GetVideoSize(LONG* pWidth, LONG* pHeight) override
    {
        *pWidth = 720;
        return ReturnValue(pHeight, 576);
    }
    STDMETHODIMP GetPreferredAspectRatio(LONG* pX, LONG* pY) override
    {
        *pX = 16;
        return ReturnValue(pY, 9);
    }

    STDMETHODIMP GetForcedAspectRatio(long* pX, long* pY) override
    {
        *pX = 4;
        return ReturnValue(pY, forcedY);
    }

    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(GetTypeInfoCount, UINT*)
    UNUSED_METHOD(GetTypeInfo, UINT, LCID, ITypeInfo**)
    UNUSED_METHOD(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
    UNUSED_METHOD(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
#define UNUSED_PROPERTY(Name) UNUSED_METHOD(put_##Name, LONG) UNUSED_METHOD(get_##Name, LONG*)
#define UNUSED_RECTANGLE(Name)                                                                                         \
    UNUSED_PROPERTY(Name##Left)                                                                                        \
    UNUSED_PROPERTY(Name##Top) UNUSED_PROPERTY(Name##Width) UNUSED_PROPERTY(Name##Height)                              \
        UNUSED_METHOD(Set##Name##Position, LONG, LONG, LONG, LONG)                                                     \
            UNUSED_METHOD(Get##Name##Position, LONG*, LONG*, LONG*, LONG*) UNUSED_METHOD(SetDefault##Name##Position)   \
                UNUSED_METHOD(IsUsingDefault##Name)
    UNUSED_RECTANGLE(Source)
    UNUSED_RECTANGLE(Destination)
    UNUSED_METHOD(get_AvgTimePerFrame, REFTIME*)
    UNUSED_METHOD(get_BitRate, LONG*)
    UNUSED_METHOD(get_BitErrorRate, LONG*)
    UNUSED_METHOD(get_VideoWidth, LONG*)
    UNUSED_METHOD(get_VideoHeight, LONG*)
    UNUSED_METHOD(GetVideoPaletteEntries, LONG, LONG, LONG*, LONG*)
    UNUSED_METHOD(GetCurrentImage, LONG*, LONG*)
};

class VideoDimensions : public testing::Test
{
protected:
    VideoDimensions()
    {
        m_host.getGraphInterface = [this](REFIID iid, void** ppv) { return m_pGraph->QueryInterface(iid, ppv); };
    }

    const CComPtr<CAnamorphicGraph> m_pGraph = new CAnamorphicGraph;
    CQVPCGraphSettings m_settings;
    CFilterInterfaceCache m_cache{[](IGraphBuilder**) { return E_POINTER; }};
    std::recursive_mutex m_lock;
    CEngineGraph m_engineGraph;
    VideoHost m_host{m_settings, m_cache, m_lock, m_engineGraph, {}, {}, {}, {}, {}};
    const CVideoDimensions m_dimensions{m_host};
};
} // namespace

TEST_F(VideoDimensions, AnamorphicVideoIsWiderThanItsFrame)
{
    long width = 0;
    long height = 0;
    ASSERT_OK(m_dimensions.GetNativeVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(1024L, 576L), std::pair(width, height));
    ASSERT_OK(m_dimensions.GetVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(720L, 576L), std::pair(width, height));

    double ratio = 0;
    ASSERT_OK(m_dimensions.GetAspectRatio(&ratio));
    EXPECT_DOUBLE_EQ(64.0 / 45, ratio);
    ASSERT_OK(m_dimensions.GetVideoAspectRatio(&ratio));
    EXPECT_DOUBLE_EQ(16.0 / 9, ratio);

    m_pGraph->Hide<IBasicVideo2>();
    EXPECT_FAILS(m_dimensions.GetNativeVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(0L, 0L), std::pair(width, height));
    EXPECT_FAILS(m_dimensions.GetVideoAspectRatio(&ratio));
    EXPECT_EQ(1.0, ratio);
}

TEST_F(VideoDimensions, ForcedRatioIsOneUnlessADecoderGivesAUsableOne)
{
    CComVariant ratio;
    EXPECT_FAILS(m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(1.0), ratio);

    m_cache.SetInterface<IZoltAspectRatioCtrl>(m_pGraph);
    EXPECT_HR(S_OK, m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(4.0 / 3), ratio);
    m_pGraph->forcedY = 0;
    EXPECT_HR(S_OK, m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(1.0), ratio);
}
