/*
 * Turns a balance into the attenuation that IBasicAudio takes and hands an amplification factor to
 * the graph's sound processor.
 */
#include "ContentHandlerBase/Engine/Settings/AudioLevels.h"

#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "Outside/AudioProcessing.h"
#include "RuntimeLogger/Log.h"

#include <cmath>

// The sign picks the side that falls: -0.5 leaves 0.5 for the right, a fall of 10 dB, so the
// result is -1000 in hundredths of a decibel; 0.5 gives 1000.
double BalanceToLevel(double dblBalance)
{
    const double dblAttenuation = VolumeToLevel(1.0 - std::abs(dblBalance));
    return dblBalance < 0.0 ? dblAttenuation : -dblAttenuation;
}

void ApplyBalance(IGraphBuilder* pGraph, double dblBalance)
{
    const double dblLevel = BalanceToLevel(dblBalance);
    QV_LOG_INFO(L"Changing Balance to %.2f (log: %2f)", dblBalance, dblLevel);
    if (const CComQIPtr<IBasicAudio> pBasicAudio = pGraph)
        pBasicAudio->put_Balance(static_cast<long>(dblLevel));
}

void ApplyAmpFactor(CFilterInterfaceCache& filters, double dblFactor)
{
    QV_LOG_INFO(L"Changing Amp Factor to %2f", dblFactor);
    CComPtr<IKySoundProcConfig> pSoundProcessor;
    if (SUCCEEDED(filters.FindFilterInterface(&pSoundProcessor)))
        pSoundProcessor->SetAmpFactor(static_cast<float>(dblFactor));
}
