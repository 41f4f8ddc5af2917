#include "Presentation/Evr/MediaTypeBuilder.h"
#include "Presentation/Evr/SamplePool.h"
#include "Presentation/SystemFunctions.h"

#include "Support/Expect.h"

using testing::FieldsAre;

TEST(SamplePool, HandsSamplesOutInRotationUntilCleared)
{
    EVRHelper::SampleList samples(2);
    for (CComPtr<IMFSample>& pNew : samples)
        ASSERT_OK(SystemFunctions::MFCreateVideoSampleFromSurface(nullptr, &pNew));
    EVRHelper::SampleList given = samples;
    EVRHelper::CSamplePool pool;
    ASSERT_OK(pool.Initialize(given));
    EXPECT_HR(MF_E_INVALIDREQUEST, pool.Initialize(given));

    CComPtr<IMFSample> pSample;
    ASSERT_OK(pool.GetSample(&pSample));
    ASSERT_OK(pool.ReturnSample(pSample));
    EXPECT_FALSE(pool.HasPendingSamples());
    for (const size_t expected : {1, 0})
    {
        ASSERT_OK(pool.GetSample(&pSample));
        EXPECT_EQ(samples[expected].p, pSample.p);
    }
    EXPECT_HR(MF_E_SAMPLEALLOCATOR_EMPTY, pool.GetSample(&pSample));
    EXPECT_TRUE(pool.HasPendingSamples());

    pool.Clear();
    EXPECT_FALSE(pool.HasPendingSamples());
    EXPECT_HR(MF_E_NOT_INITIALIZED, pool.ReturnSample(samples[0]));
}

TEST(VideoArea, SplitsOffsetsIntoWholeAndFraction)
{
    EXPECT_THAT(MakeArea(2.5f, 0.0f, 720, 576), FieldsAre(FieldsAre(32768, 2), FieldsAre(0, 0), FieldsAre(720, 576)));
}
