// Stands for the outside photo source: whatever it is given, it shows a green picture for as long as it was told to.
#pragma once

#include "Outside/SourceConfiguration.h"
#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"
#include "Support/TestSource.h"

namespace Support
{
class FakePhotoSource : public WithInterfaces<CSource, IZoltIStreamFileSource, IKyPhotoSourceDuration>
{
public:
    FakePhotoSource() : WithInterfaces(CLSID_KyPhotoSource) {}

    STDMETHODIMP SetDuration(LONGLONG llDuration) override { return ReturnValue(&m_duration, llDuration); }

    STDMETHODIMP OpenStream(IStream*, const AM_MEDIA_TYPE*) override
    {
        constexpr LONG kSide = 64;
        constexpr REFERENCE_TIME kFrameTime = 1'000'000;

        std::vector<BYTE> picture;
        for (int pixel = 0; pixel < kSide * kSide; ++pixel)
            picture.insert(picture.end(), {0, 255, 0, 0});
        std::vector<TestSample> frames;
        for (REFERENCE_TIME time = 0; time < m_duration; time += kFrameTime)
            frames.push_back({picture, time, time + kFrameTime});

        AddPin<CTestSourcePin>(*this, std::vector{MakeVideoType(MEDIASUBTYPE_RGB32, kSide, kSide, 32)}, frames);
        if (m_bWithMidi)
            AddPin<CTestSourcePin>(*this, std::vector{CMediaType(MEDIATYPE_Midi)}, std::vector<TestSample>{});
        return S_OK;
    }

    // Also offers a MIDI stream, which nothing here can play.
    bool m_bWithMidi = false;

private:
    LONGLONG m_duration = 0;
};
} // namespace Support
