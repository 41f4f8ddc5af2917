/*
 * Carries three groups of settings to the filters of a graph: audio remix, video post-processing
 * and dynamic range. TakeFilterSettingChanges is called once before the walk over the filters, and
 * its result goes with each filter to ApplySettingsToFilter. There a filter is asked for an
 * interface only if that group has changed, and it may take several groups. Failures are logged
 * and do not hold back the next group or filter.
 */
#include "ContentHandlerBase/Engine/Settings/FilterSettings.h"

#include "ContentHandlerBase/Engine/Settings/AudioRemix.h"
#include "Outside/AudioProcessing.h"
#include "Outside/PictureControls.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr LONG kAutomaticPostProcessingLevel = -1;

// The level is sent only after post-processing has been enabled. Manual mode passes the viewer's
// level, any other enabled mode passes -1, and Off sends no level at all.
HRESULT ConfigPostProcessing(IKyPostProcessing& filter, EPostProcessingMode eMode, LONG lLevel)
{
    const bool bEnable = eMode != EPostProcessingMode::Off;
    if (const HRESULT hr = filter.EnablePostProcessing(bEnable); FAILED(hr) || !bEnable)
        return hr;
    return filter.SetLevel(eMode == EPostProcessingMode::Manual ? lLevel : kAutomaticPostProcessingLevel);
}

// Only for the log: each mode but Off reads as On, while the filter gets the exact number.
const wchar_t* OnOrOff(EDrcMode eMode)
{
    return eMode == EDrcMode::Off ? L"Off" : L"On";
}

void LogDrcFailure(HRESULT hr)
{
    if (FAILED(hr))
        QV_LOG_ERROR(L"Error setting Drc mode");
}

// No call depends on an earlier one. The filter numbers its modes as EDrcMode does.
void ConfigDynamicRange(IKyAc3Drc& filter, const CQVPCGraphSettings& settings)
{
    QV_LOG_INFO(L"Setting Drc Mode to %s", OnOrOff(settings.m_eDrcMode.value));
    LogDrcFailure(filter.SetDrcMode(static_cast<LONG>(settings.m_eDrcMode.value)));

    QV_LOG_INFO(L"Setting Drc Scale High to %d", settings.m_lDrcScaleHigh.value);
    LogDrcFailure(filter.SetDrcScaleHigh(settings.m_lDrcScaleHigh.value));

    QV_LOG_INFO(L"Setting Drc Scale Low to %d", settings.m_lDrcScaleLow.value);
    LogDrcFailure(filter.SetDrcScaleLow(settings.m_lDrcScaleLow.value));

    QV_LOG_INFO(L"Setting Dialog Normalization to %s", OnOrOff(settings.m_eDialogNormMode.value));
    if (FAILED(filter.SetDialNorm(static_cast<LONG>(settings.m_eDialogNormMode.value))))
        QV_LOG_WARNING(L"SetDialNorm failed");

    QV_LOG_INFO(L"Setting Dialog Level to %d", settings.m_lDialogLevel.value);
    if (FAILED(filter.SetDialogueLevel(settings.m_lDialogLevel.value)))
        QV_LOG_WARNING(L"SetDialogueLevel failed");
}

// Null also when the group has not changed.
template <class Interface>
CComQIPtr<Interface> QueryIf(bool bChanged, IBaseFilter* pFilter)
{
    return bChanged ? pFilter : nullptr;
}
} // namespace

// Taking the changes clears their marks, so this must not be done anew for each filter: the second
// one would find nothing changed. One changed setting marks its whole group, so a new downmix mode
// also sends the speakers and the upmix mode again.
FilterSettingChanges TakeFilterSettingChanges(CQVPCGraphSettings& settings)
{
    return {
        .bRemix = TakeChanges(settings.m_eSpeakerConfiguration, settings.m_eDownmixMode, settings.m_eUpmixMode),
        .bPostProcessing = TakeChanges(settings.m_ePostProcessingMode, settings.m_lPostProcessingLevel),
        .bDynamicRange = TakeChanges(settings.m_eDrcMode, settings.m_lDrcScaleHigh, settings.m_lDrcScaleLow,
                                     settings.m_eDialogNormMode, settings.m_lDialogLevel),
    };
}

// Only a null filter gives a failure. S_OK does not mean that the filter took the settings.
HRESULT ApplySettingsToFilter(IBaseFilter* pFilter, const CQVPCGraphSettings& settings, FilterSettingChanges changes)
{
    if (!pFilter)
        return E_POINTER;

    // The pointer serves only as a test. ConfigAudioFilter gets the filter itself, as it also
    // needs its class and the S/PDIF control.
    if (QueryIf<IKyAudioRemix>(changes.bRemix, pFilter))
    {
        QV_LOG_INFO(L"Configuring Audio remixing at filter");
        if (FAILED(ConfigAudioFilter(pFilter, settings.m_eSpeakerConfiguration.value, settings.m_eDownmixMode.value,
                                     settings.m_eUpmixMode.value)))
            QV_LOG_ERROR(L"Failed to configure audio remixing");
    }

    if (const auto pPostProcessing = QueryIf<IKyPostProcessing>(changes.bPostProcessing, pFilter))
    {
        QV_LOG_INFO(L"Configuring video post processing");
        if (FAILED(ConfigPostProcessing(*pPostProcessing, settings.m_ePostProcessingMode.value,
                                        settings.m_lPostProcessingLevel.value)))
            QV_LOG_ERROR(L"Failed to configure video post processing");
    }

    if (const auto pDrc = QueryIf<IKyAc3Drc>(changes.bDynamicRange, pFilter))
    {
        QV_LOG_INFO(L"Configuring Ac3 DRC and Dialog normalization ");
        ConfigDynamicRange(*pDrc, settings);
    }
    return S_OK;
}
