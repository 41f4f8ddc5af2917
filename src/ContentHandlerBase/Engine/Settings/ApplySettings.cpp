// Pushes the settings that have changed into the running graph, group by group. A group clears its marks whether or not
// a filter took the values, and its failure stops no other group. A handler without video keeps the video groups'
// marks. A placement, a choice of aspect ratio mode or a repaint waits for the caller's TellRendererOrders.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/Settings/AudioLevels.h"
#include "ContentHandlerBase/Engine/Settings/ColorControls.h"
#include "ContentHandlerBase/Engine/Settings/Deinterlacing.h"
#include "ContentHandlerBase/Engine/Settings/DisplayMode.h"
#include "ContentHandlerBase/Engine/Settings/FilterSettings.h"
#include "ContentHandlerBase/Engine/Settings/VideoEffectSettings.h"
#include "RuntimeLogger/Log.h"

HRESULT CQVPCContentHandlerDirectShowBase::ApplySettings()
try
{
    const std::scoped_lock lock(m_setupLock);
    QV_TRACE_METHOD();
    // The caller tells the renderer once it holds the setup lock no more (TellRendererOrders).
    DeferRendererOrders();
    const ScopeExit left([this] { LeaveRendererOrders(); });

    CComPtr<IGraphBuilder> pGraph;
    if (const HRESULT hr = GetGraph(&pGraph); FAILED(hr))
        return hr;

    const bool bRampChanged = m_volumeRamp.TakeChange();
    if (TakeChanges(m_dVolume, m_dBalance, m_bMute, m_eAudioRenderer) || bRampChanged)
        PushAudioLevels(pGraph);

    const bool bHasVideo = HasVideo();
    if (bHasVideo)
    {
        if (TakeChanges(m_eDisplayMode))
            ApplyDisplayMode(m_filters, m_eDisplayMode.value);
        if (TakeChanges(m_eDeinterlacingMode, m_bForceSoftwareDeinterlacing))
            ApplyDeinterlacing(m_filters, m_eDeinterlacingMode.value);
        if (TakeChanges(m_dBrightness, m_dContrast, m_dHue, m_dSaturation))
            ApplyColorControls(m_filters, {m_dBrightness.value, m_dContrast.value, m_dHue.value, m_dSaturation.value});
        if (TakeChanges(m_eFramerateConversionMethod, m_dFramerate, m_bMatchFramerateToRefreshrate,
                        m_bInterpolateSplitScreen))
            UpdateFramerateConversion();
    }

    if (const FilterSettingChanges changes = TakeFilterSettingChanges(*this); changes.Any())
    {
        QV_LOG_INFO(L"Applying settings to filters");
        std::vector<CComPtr<IBaseFilter>> filters;
        GetGraphFilters(filters);
        for (IBaseFilter* pFilter : filters)
            ApplySettingsToFilter(pFilter, *this, changes);
    }

    if (bHasVideo)
    {
        CVideoEffectSettings::Display display{
            .repaint = [this] { OrderRepaint(false); },
            .resize = [this] { ResizeWindow(); },
            .applyAspectRatioMode = [this](bool bKeep) { return ApplyAspectRatioMode(bKeep); },
            .bOriginalKeepAspectMode = GetOriginalKeepAspectMode(),
        };
        CVideoEffectSettings(*this, std::move(display)).ApplyChanges(m_filters);
    }

    if (TakeChanges(m_dAmpFactor))
        ApplyAmpFactor(m_filters, m_dAmpFactor.value);
    return S_OK;
}
QV_CATCH_RETURN()
