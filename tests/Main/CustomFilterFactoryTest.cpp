/*
 * Creates each custom filter twice through the registered factory, and checks the null argument,
 * the class ID and the reference count of what comes back.
 */
#include "Platform/Com/DirectShow.h"
#include "Public/AudioPackagers.h"
#include "Public/AudioSampleGrabber.h"
#include "Public/CustomFileWriter.h"
#include "Public/CustomFilterFactory.h"
#include "Public/LogoFilter.h"
#include "Public/MultipleAudioSource.h"
#include "Support/Expect.h"

TEST(CustomFilterFactory, MakesANewFilterWithEveryCall)
{
    using Factory = IQVPCCustomFilterFactory;
    // The type of one method's pointer serves for the whole table, so a method with another
    // signature would not compile here.
    const std::pair<decltype(&Factory::CreateLogoFilter), CLSID> filters[] = {
        {&Factory::CreateCustomFileWriterFilter, CLSID_CustomVoduRidurudFileWriter},
        {&Factory::CreateAudioSampleGrabberFilter, CLSID_KyAudioSampleGrabberFilter},
        {&Factory::CreateLogoFilter, CLSID_ZoltLogoFilter},
        {&Factory::CreateAacAdtsPackagerFilter, CLSID_KyAacAdtsPackager},
        {&Factory::CreatePcmWavPackagerFilter, CLSID_KyPcmWavPackager},
        {&Factory::CreateMediaDetectFilter, CLSID_KyMediaDetectRenderer},
        {&Factory::CreateMultipleAudioSourceFilter, CLSID_KyMultipleAudioSourceFilter},
        {&Factory::CreateAIFFPackagerFilter, CLSID_KyAIFFPackager},
    };

    CComPtr<Factory> pFactory;
    ASSERT_OK(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
    EXPECT_TRUE(CComQIPtr<IMarshal>(pFactory));
    for (const auto& [create, expectedClass] : filters)
    {
        CComPtr<IUnknown> pFirst;
        CComPtr<IUnknown> pSecond;
        EXPECT_HR(E_POINTER, (pFactory.Get()->*create)(nullptr));
        ASSERT_OK((pFactory.Get()->*create)(&pFirst));
        ASSERT_OK((pFactory.Get()->*create)(&pSecond));
        EXPECT_NE(pFirst, pSecond);

        CLSID actualClass{};
        ASSERT_OK(CComQIPtr<IBaseFilter>(pFirst)->GetClassID(&actualClass));
        EXPECT_EQ(expectedClass, actualClass);
        // Detach gives up the reference without releasing it, so that this Release is the last one
        // and its count can be read. Zero means that neither the factory nor the second filter
        // holds the first; the temporary pointer used for GetClassID is gone by then.
        EXPECT_EQ(0u, pFirst.Detach()->Release());
    }
}
