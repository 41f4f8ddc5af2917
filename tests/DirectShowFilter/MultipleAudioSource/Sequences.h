// Short ways to make and to read audio sequences. Sound is held as its interleaved 16-bit samples.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestStream.h"

#include <cmath>

using Pcm = std::vector<int16_t>;
using Sequence = IQVMAAudioSampleSequence;
using LiveSequence = IQVMALiveMultipleAudioSequence;

// Frames per second of the sequences made here. As frames are the unit of position, kRate / 2 is
// also half a second.
inline constexpr LONG kRate = 44100;

// Takes a container of single bytes in the machine's own byte order. An odd last byte is dropped.
template <class Bytes>
Pcm ToPcm(const Bytes& bytes)
{
    const auto* pFirst = reinterpret_cast<const int16_t*>(bytes.data());
    return {pFirst, pFirst + bytes.size() / 2};
}

// Stereo frames that count upwards.
inline Pcm Ramp(size_t frames, int first = 0)
{
    Pcm pcm(2 * frames);
    // Both channels of a frame get the same value: Ramp(3, 7) is 7, 7, 8, 8, 9, 9. Values wrap
    // past 32767 but stay distinct for up to 65536 frames.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(first + i / 2);
    return pcm;
}

// Stereo frames, by default up to the end.
inline Pcm Frames(const Pcm& pcm, size_t first, std::optional<size_t> count = std::nullopt)
{
    // Positions count frames, two samples each: Frames(pcm, 1, 1) holds samples 2 and 3. Nothing
    // is checked, so the range must lie inside pcm.
    return {pcm.begin() + 2 * first, count ? pcm.begin() + 2 * (first + *count) : pcm.end()};
}

// Plays one sound after the other; it does not mix them.
inline Pcm operator+(Pcm first, const Pcm& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Names the first difference in place of printing seconds of sound.
inline testing::AssertionResult IsSound(const Pcm& expected, const Pcm& actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    // If one sound is the beginning of the other, the reported index is the length of the shorter
    // one.
    return testing::AssertionFailure() << actual.size() << " samples for " << expected.size() << ", differing from "
                                       << std::ranges::mismatch(expected, actual).in1 - expected.begin();
}

inline Pcm DecodedByFfmpeg(const std::wstring& name)
{
    return ToPcm(Support::RunFfmpeg(Support::MediaFile(name), "-f s16le"));
}

inline CComPtr<Support::TestStream> StreamOf(const Pcm& pcm)
{
    const auto bytes = std::as_bytes(std::span(pcm));
    // The bytes are copied, so the stream may outlive pcm.
    return Support::Make<Support::TestStream>(std::vector(bytes.begin(), bytes.end()));
}

inline CComPtr<IQVPCAudioSampleSequenceFactory> SequenceFactory()
{
    CComPtr<IQVPCAudioSampleSequenceFactory> pFactory;
    EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVPCAudioSampleSequenceFactory));
    return pFactory;
}

// The defaults describe a Pcm as it lies in memory. Other values only describe the same bytes
// differently, nothing is converted.
inline CComPtr<Sequence> PcmSequence(IStream* pStream, LONG channels = 2, LONG bits = 16,
                                     QVMAPCMByteOrder order = QVMAPCMLittleEndian)
{
    return Support::ValueOf(SequenceFactory(), &IQVPCAudioSampleSequenceFactory::CreatePCMAudioSequence, pStream, kRate,
                            channels, bits, order);
}

inline CComPtr<Sequence> PcmSequence(const Pcm& pcm)
{
    return PcmSequence(StreamOf(pcm));
}

inline CComPtr<LiveSequence> NewLiveSequence()
{
    return Support::ValueOf(SequenceFactory(), &IQVPCAudioSampleSequenceFactory::CreateLiveMultipleAudioSequence);
}

// The holder gets a bare pointer without a size, so the buffer must outlive it, must not be
// resized meanwhile and must have room for the frames requested.
inline CComPtr<IQVCFVoidPointerHolder> Hold(Pcm& buffer)
{
    CComPtr<IQVCFVoidPointerHolder> pHolder;
    EXPECT_OK(CQVVoidPointerHolder::Create(buffer.data(), &pHolder));
    return pHolder;
}

// What one call gives, in stereo.
inline Pcm ReadOnce(Sequence* pSequence, LONG frames, HRESULT expected = S_OK)
{
    Pcm buffer(2 * frames, -1);
    LONG framesRead = -1;
    EXPECT_HR(expected, pSequence->Read(frames, Hold(buffer), &framesRead));
    // Only the frames reported as read are returned; what the call wrote behind them has to be
    // checked on a buffer of one's own.
    return Frames(buffer, 0, framesRead);
}

inline Pcm ReadToEnd(Sequence* pSequence, LONG framesAtATime = 4096)
{
    Pcm all;
    // An empty read ends the loop, and ReadOnce expects S_OK from that last read too.
    for (Pcm part; !(part = ReadOnce(pSequence, framesAtATime)).empty();)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The linear fade of two stereo sounds of one length, worked out apart from the component.
inline Pcm Faded(const Pcm& from, const Pcm& to)
{
    Pcm mix(from.size());
    for (size_t i = 0; i < mix.size(); ++i)
    {
        // The weight is per frame and moves in steps of 1/4096. In a fade of 200 frames, frame 50
        // gets 1024/4096, and frame 1 gets 20/4096 since 20.48 is rounded down.
        const double share = std::floor(4096.0 * (i / 2) / (mix.size() / 2)) / 4096;
        // The cast drops the fraction towards zero, for negative samples as well.
        mix[i] = static_cast<int16_t>(from[i] + (to[i] - from[i]) * share);
    }
    return mix;
}
