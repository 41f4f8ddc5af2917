#include "Support/FakeNavigator.h"

#include "Platform/Filters/Samples.h"
#include "Support/Expect.h"
#include "Support/Player.h"
#include "Support/Wait.h"

#include <future>
#include <thread>

namespace Support
{
namespace
{
constexpr int kSeconds = 70;
constexpr int kSamplesPerSecond = 5;

struct Stream
{
    CMediaType type;
    std::vector<BYTE> sampleData;

    std::vector<TestSample> Samples() const
    {
        constexpr REFERENCE_TIME kLength = kUnitsPerSecond / kSamplesPerSecond;
        std::vector<TestSample> samples;
        for (int i = 0; i < kSeconds * kSamplesPerSecond && !sampleData.empty(); ++i)
            samples.push_back({sampleData, i * kLength, (i + 1) * kLength});
        return samples;
    }
};

Stream Tone()
{
    const WAVEFORMATEX format = MakePcmFormat(8000, 2, 16);
    std::vector<BYTE> data(format.nAvgBytesPerSec / kSamplesPerSecond);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = i / (10 * format.nBlockAlign) % 2 ? 0x20 : 0xE0; // A square wave of 400 Hz.
    return {MakeAudioType(format), data};
}

Stream Picture()
{
    constexpr COLORREF kColor = CFakeNavigator::kColor;
    std::vector<BYTE> data;
    for (int i = 0; i < CFakeNavigator::kWidth * CFakeNavigator::kHeight; ++i)
        data.insert(data.end(), {GetBValue(kColor), GetGValue(kColor), GetRValue(kColor), 0xFF});
    return {MakeVideoType(MEDIASUBTYPE_RGB32, CFakeNavigator::kWidth, CFakeNavigator::kHeight, 32), data};
}

Stream StreamOf(CFakeNavigator::Output output)
{
    if (output == CFakeNavigator::Output::Subpicture)
        return {CMediaType(MEDIATYPE_DVD_ENCRYPTED_PACK, MEDIASUBTYPE_DVD_SUBPICTURE), {}};
    return output == CFakeNavigator::Output::Audio ? Tone() : Picture();
}
} // namespace

CComPtr<IQVPCMediaSource> DiscFolderSource(const std::wstring& folder, LONG lDiscType, bool bDirectAccess)
{
    CComPtr<IQVPCMediaSource> pSource;
    EXPECT_OK(SourceFactory()->CreateEmptySource(&pSource));
    EXPECT_OK(CComQIPtr<IQVPCGenericDiscSource>(pSource)->SetDiscUri(CComBSTR(folder)));
    EXPECT_OK(CComQIPtr<IQVPCGenericDiscSource>(pSource)->SetDiscType(lDiscType));
    EXPECT_OK(CComQIPtr<IQVPCGenericDiscSourceDirectAccess>(pSource)->put_DirectAccess(ToVariantBool(bDirectAccess)));
    return pSource;
}

CFakeNavigator::CFakeNavigator(const CLSID& classId, const std::vector<Output>& outputs)
    : Recording(std::vector{StreamOf(outputs.front()).type}, StreamOf(outputs.front()).Samples(), classId)
{
    for (const Output output : std::span(outputs).subspan(1))
    {
        const Stream stream = StreamOf(output);
        AddOutput({stream.type}, stream.Samples());
    }
}

STDMETHODIMP CFakeNavigator::Stop()
{
    if (onNextStop)
        std::exchange(onNextStop, {})();
    return CTestSource::Stop();
}

void CFakeNavigator::AskDuringNextStop(CComPtr<IQVPCRTPlayback> pPlayback, std::function<void()> meanwhile)
{
    m_bAnsweredDuringStop = false;
    onNextStop = [this, pPlayback, meanwhile] {
        if (meanwhile)
            meanwhile();
        const auto pAnswered = std::make_shared<std::promise<void>>();
        std::future<void> answered = pAnswered->get_future();
        std::thread([pPlayback, pAnswered] {
            VARIANT_BOOL bCanPlay = VARIANT_FALSE;
            EXPECT_OK(pPlayback->CanPlay(&bCanPlay));
            pAnswered->set_value();
        }).detach(); // It may wait for longer than the test.
        m_bAnsweredDuringStop = answered.wait_for(kTimeout) == std::future_status::ready;
    };
}

std::future<HRESULT> CFakeNavigator::CallDuringNextStop(CComPtr<IQVPCRTPlayback> pPlayback,
                                                        HRESULT (STDMETHODCALLTYPE IQVPCRTPlayback::*call)())
{
    const auto pResult = std::make_shared<std::promise<HRESULT>>();
    AskDuringNextStop(pPlayback, [pPlayback, call, pResult] {
        std::thread([pPlayback, call, pResult] { pResult->set_value((pPlayback.p->*call)()); }).detach();
    });
    return pResult->get_future();
}

void CFakeNavigator::Raise(long code, LONG_PTR parameter1, LONG_PTR parameter2)
{
    EXPECT_OK(NotifyEvent(code, parameter1, parameter2));
}
} // namespace Support
