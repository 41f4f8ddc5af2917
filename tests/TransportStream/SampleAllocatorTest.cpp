#include "Platform/Filters/MediaType.h"
#include "Platform/Filters/MemAllocator.h"
#include "TransportStream/Demultiplexer/SampleAllocator.h"

#include <gmock/gmock.h>

#include <future>

using Demultiplexer::CSampleAllocator;

namespace
{
template <class Allocator = CSampleAllocator>
CComPtr<IMemAllocator> MakeAllocator(LONG count, LONG size, LONG prefix = 8)
{
    CComPtr<IMemAllocator> pAllocator;
    EXPECT_EQ(CreateUnknown<Allocator>(&pAllocator), S_OK);
    ALLOCATOR_PROPERTIES request{count, size, 16, prefix};
    ALLOCATOR_PROPERTIES granted{};
    EXPECT_EQ(pAllocator->SetProperties(&request, &granted), S_OK);
    EXPECT_EQ(granted.cbBuffer, size);
    return pAllocator;
}

CComPtr<IMediaSample> Take(IMemAllocator* pAllocator, DWORD flags = 0, HRESULT expected = S_OK)
{
    CComPtr<IMediaSample> pSample;
    EXPECT_EQ(pAllocator->GetBuffer(&pSample, nullptr, nullptr, flags), expected);
    return pSample;
}

BYTE* PointerOf(IMediaSample* pSample)
{
    BYTE* pBuffer = nullptr;
    EXPECT_EQ(pSample->GetPointer(&pBuffer), S_OK);
    return pBuffer;
}
// The demultiplexer's, and the plain one of other pins.
template <class Allocator>
class Allocators : public testing::Test
{
};
using AllocatorTypes = testing::Types<CSampleAllocator, CMemAllocator>;
TYPED_TEST_SUITE(Allocators, AllocatorTypes);
} // namespace

TYPED_TEST(Allocators, HandOutTheBufferGivenBackLastAndWaitWhileAllAreOut)
{
    const CComPtr<IMemAllocator> pAllocator = MakeAllocator<TypeParam>(2, 1000);
    Take(pAllocator, 0, VFW_E_NOT_COMMITTED);
    ASSERT_EQ(pAllocator->Commit(), S_OK);

    CComPtr<IMediaSample> pFirst = Take(pAllocator);
    CComPtr<IMediaSample> pSecond = Take(pAllocator);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(PointerOf(pFirst)) % 16, 0u);
    EXPECT_EQ(pFirst->GetSize(), 1000);
    Take(pAllocator, AM_GBF_NOWAIT, VFW_E_TIMEOUT);

    ALLOCATOR_PROPERTIES request{1, 10, 1, 0};
    ALLOCATOR_PROPERTIES granted{};
    EXPECT_EQ(pAllocator->SetProperties(&request, &granted), VFW_E_ALREADY_COMMITTED);

    BYTE* pSecondBuffer = PointerOf(pSecond);
    pSecond.Release();
    pSecond = Take(pAllocator);
    EXPECT_EQ(PointerOf(pSecond), pSecondBuffer);

    // A decommit frees a thread that waits, whether it has begun to wait or not. Every buffer is out before the thread
    // starts, so it cannot take one.
    auto waiting = std::async(std::launch::async, [&] { return Take(pAllocator, 0, VFW_E_NOT_COMMITTED); });
    EXPECT_EQ(pAllocator->Decommit(), S_OK);
    EXPECT_FALSE(waiting.get());

    EXPECT_EQ(pAllocator->SetProperties(&request, &granted), VFW_E_BUFFERS_OUTSTANDING);
    pFirst.Release();
    pSecond.Release();
    EXPECT_EQ(pAllocator->SetProperties(&request, &granted), S_OK);
}

// Buffers give themselves back with their last reference. A call for one that is out would let its holder and the next
// taker share it, and one for a buffer that is back would hand it out twice.
TYPED_TEST(Allocators, RefuseToTakeBackABufferByCall)
{
    const CComPtr<IMemAllocator> pAllocator = MakeAllocator<TypeParam>(2, 100);
    ASSERT_EQ(pAllocator->Commit(), S_OK);
    CComPtr<IMediaSample> pHeld = Take(pAllocator);
    IMediaSample* const pBack = Take(pAllocator); // Back at once, with the pointer that held it.

    EXPECT_EQ(pAllocator->ReleaseBuffer(nullptr), E_POINTER);
    EXPECT_EQ(pAllocator->ReleaseBuffer(pHeld), E_INVALIDARG);
    EXPECT_EQ(pAllocator->ReleaseBuffer(pBack), E_INVALIDARG);
    const CComPtr<IMemAllocator> pOther = MakeAllocator<TypeParam>(1, 100);
    ASSERT_EQ(pOther->Commit(), S_OK);
    EXPECT_EQ(pOther->ReleaseBuffer(pHeld), E_INVALIDARG);

    // One buffer is still free, and only one.
    const CComPtr<IMediaSample> pNext = Take(pAllocator);
    EXPECT_EQ(pNext, pBack);
    Take(pAllocator, AM_GBF_NOWAIT, VFW_E_TIMEOUT);
}

TYPED_TEST(Allocators, GiveASampleBackWithoutWhatItCarried)
{
    const CComPtr<IMemAllocator> pAllocator = MakeAllocator<TypeParam>(1, 100);
    ASSERT_EQ(pAllocator->Commit(), S_OK);
    {
        const CComPtr<IMediaSample> pSample = Take(pAllocator);
        REFERENCE_TIME start = 10;
        EXPECT_EQ(pSample->SetTime(&start, nullptr), S_OK);
        REFERENCE_TIME read[2] = {};
        EXPECT_EQ(pSample->GetTime(&read[0], &read[1]), VFW_S_NO_STOP_TIME);
        EXPECT_EQ(read[1], 11);
        EXPECT_EQ(pSample->SetActualDataLength(101), VFW_E_BUFFER_OVERFLOW);
        EXPECT_EQ(pSample->SetActualDataLength(7), S_OK);
        EXPECT_EQ(pSample->SetDiscontinuity(TRUE), S_OK);
        CMediaType type(MEDIATYPE_Video);
        EXPECT_EQ(pSample->SetMediaType(&type), S_OK);
    }

    const CComPtr<IMediaSample> pSample = Take(pAllocator);
    REFERENCE_TIME read[2] = {};
    EXPECT_EQ(pSample->GetTime(&read[0], &read[1]), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(pSample->GetActualDataLength(), 100);
    EXPECT_EQ(pSample->IsDiscontinuity(), S_FALSE);
    AM_MEDIA_TYPE* pType = reinterpret_cast<AM_MEDIA_TYPE*>(1);
    EXPECT_EQ(pSample->GetMediaType(&pType), S_FALSE);
    EXPECT_EQ(pType, nullptr);
}

TEST(SampleAllocator, BufferShowsASampleThatFitsAndGivesItBackOnlyOnceReturned)
{
    const auto sampleOf = [](size_t size) {
        auto pSample = std::make_unique<CRefTimeBuffer>();
        pSample->Append(std::vector<std::byte>(size, std::byte{7}));
        return pSample;
    };
    const CComPtr<IMemAllocator> pAllocator = MakeAllocator(1, 1000, 0);
    auto& allocator = static_cast<CSampleAllocator&>(*pAllocator);
    ASSERT_EQ(pAllocator->Commit(), S_OK);

    // Left to the caller, to be copied: too large for the buffers, or nothing to show.
    for (const size_t size : {1001u, 0u})
    {
        SamplePtr pSample = sampleOf(size);
        IMediaSample* pBuffer = nullptr;
        EXPECT_EQ(allocator.GetBufferShowing(pSample, &pBuffer), S_FALSE) << size;
        EXPECT_TRUE(pSample && !pBuffer) << size;
    }

    SamplePtr pSample = sampleOf(1000);
    const auto* pBytes = reinterpret_cast<const BYTE*>(pSample->Bytes().data());
    CComPtr<IMediaSample> pBuffer;
    ASSERT_EQ(allocator.GetBufferShowing(pSample, &pBuffer), S_OK);
    EXPECT_FALSE(pSample);
    EXPECT_EQ(PointerOf(pBuffer), pBytes);
    EXPECT_EQ(pBuffer->GetSize(), 1000);
    EXPECT_EQ(pBuffer->GetActualDataLength(), 1000);
    Take(pAllocator, AM_GBF_NOWAIT, VFW_E_TIMEOUT);
    EXPECT_TRUE(allocator.TakeReturnedSamples().empty());

    pBuffer.Release();
    const std::vector<SamplePtr> returned = allocator.TakeReturnedSamples();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(returned[0]->Bytes().data()), pBytes);
    EXPECT_TRUE(allocator.TakeReturnedSamples().empty());
    const CComPtr<IMediaSample> pOwn = Take(pAllocator);
    EXPECT_NE(PointerOf(pOwn), pBytes);
    EXPECT_EQ(pOwn->GetSize(), 1000);

    // Buffers asked for with a prefix never show a sample: there is nothing before its bytes to give.
    const CComPtr<IMemAllocator> pPrefixed = MakeAllocator(1, 1000);
    ASSERT_EQ(pPrefixed->Commit(), S_OK);
    pSample = sampleOf(10);
    IMediaSample* pNone = nullptr;
    EXPECT_EQ(static_cast<CSampleAllocator&>(*pPrefixed).GetBufferShowing(pSample, &pNone), S_FALSE);
    EXPECT_TRUE(pSample);
}

// A stopped graph keeps none of the samples that its buffers showed, neither those back before the decommit nor those
// that come back after it; once committed again, buffers show samples as before.
TEST(SampleAllocator, DecommitFreesTheSamplesThatBuffersShowed)
{
    const CComPtr<IMemAllocator> pAllocator = MakeAllocator(2, 1000, 0);
    auto& allocator = static_cast<CSampleAllocator&>(*pAllocator);
    const auto show = [&] {
        auto pSample = std::make_unique<CRefTimeBuffer>();
        pSample->Append(std::vector<std::byte>(100, std::byte{1}));
        CComPtr<IMediaSample> pBuffer;
        EXPECT_EQ(allocator.GetBufferShowing(pSample, &pBuffer), S_OK);
        return pBuffer;
    };

    ASSERT_EQ(pAllocator->Commit(), S_OK);
    show(); // Back at once.
    CComPtr<IMediaSample> pHeld = show();
    ASSERT_EQ(pAllocator->Decommit(), S_OK);
    pHeld.Release();
    EXPECT_TRUE(allocator.TakeReturnedSamples().empty());

    ASSERT_EQ(pAllocator->Commit(), S_OK);
    show();
    EXPECT_EQ(allocator.TakeReturnedSamples().size(), 1u);
}
