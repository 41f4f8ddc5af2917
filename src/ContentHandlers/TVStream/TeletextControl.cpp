/*
 * Passes the host's teletext settings on to the decoder in the filter graph. The decoder is
 * searched for anew on each call and nothing is stored here, so without a decoder a call fails and
 * its setting is lost. The colour methods only choose a pair of member functions; SetColor and
 * GetColor do the work and convert between the host's alpha, a fraction, and the decoder's whole
 * numbers.
 */
#include "ContentHandlers/TVStream/TeletextControl.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The decoder's alpha for the host's 1.0. As a double it also keeps the division in GetColor from
// being one of integers.
constexpr double kOpaque = 255.0;

// How the log names the search for the decoder.
constexpr const char* kFindDisplayCall = "FindFilterInterface(&pTeletextDisplay)";
} // namespace

STDMETHODIMP CTeletextControl::SetTeletextDisplayState(VARIANT_BOOL bDisplay)
{
    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));
    return QV_LOG_IF_FAILED(pTeletextDisplay->SetDisplayState(bDisplay));
}

STDMETHODIMP CTeletextControl::GetTeletextDisplayState(VARIANT_BOOL* pbDisplay)
{
    // The output is set before the search, so without a decoder the host reads that teletext is
    // off.
    QV_RETURN_IF_NULL_OUT(pbDisplay);
    *pbDisplay = VARIANT_FALSE;

    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));
    return QV_LOG_IF_FAILED(pTeletextDisplay->GetDisplayState(pbDisplay));
}

STDMETHODIMP CTeletextControl::SetTeletextColor(long lColor, double dblAlpha)
{
    return SetColor(&IKyTeletextDisplay::SetTextColor, lColor, &IKyTeletextDisplay::SetTextAlpha, dblAlpha);
}

STDMETHODIMP CTeletextControl::GetTeletextColor(long* plColor, double* pdblAlpha)
{
    return GetColor(&IKyTeletextDisplay::GetTextColor, plColor, &IKyTeletextDisplay::GetTextAlpha, pdblAlpha);
}

STDMETHODIMP CTeletextControl::SetTeletextBackgroundColor(long lColor, double dblAlpha)
{
    return SetColor(&IKyTeletextDisplay::SetBackgroundColor, lColor, &IKyTeletextDisplay::SetBackgroundAlpha, dblAlpha);
}

STDMETHODIMP CTeletextControl::GetTeletextBackgroundColor(long* plColor, double* pdblAlpha)
{
    return GetColor(&IKyTeletextDisplay::GetBackgroundColor, plColor, &IKyTeletextDisplay::GetBackgroundAlpha,
                    pdblAlpha);
}

STDMETHODIMP CTeletextControl::SetCurrentTeletextPage(long lPage, long lSubPage)
{
    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));
    return QV_LOG_IF_FAILED(pTeletextDisplay->SetCurrentPage(lPage, lSubPage));
}

STDMETHODIMP CTeletextControl::GetCurrentTeletextPage(long* plPage, long* plSubPage)
{
    // Preset before the checks, so a null plPage still leaves a defined value in *plSubPage.
    PresetOut(plPage);
    PresetOut(plSubPage);
    QV_RETURN_IF_NULL_OUT(plPage);
    QV_RETURN_IF_NULL_OUT(plSubPage);

    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));
    return QV_LOG_IF_FAILED(pTeletextDisplay->GetCurrentPage(plPage, plSubPage));
}

// Serves text and background alike; the caller must pass the two setters of the same one.
HRESULT CTeletextControl::SetColor(Setter setColor, long lColor, Setter setAlpha, double dblAlpha)
{
    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));

    // The cast cuts off the fraction: 0.5 gives 127.5 and so 127, which GetColor reads back as
    // about 0.498. The range is not checked, so the caller has to keep to 0.0 to 1.0.
    const auto lAlpha = static_cast<long>(dblAlpha * kOpaque);
    // Alpha is set even when the colour fails, and the colour's failure is the one returned. A
    // failure therefore does not mean that nothing has changed.
    const HRESULT hrColor = QV_LOG_IF_FAILED(std::invoke(setColor, *pTeletextDisplay, lColor));
    const HRESULT hrAlpha = QV_LOG_IF_FAILED(std::invoke(setAlpha, *pTeletextDisplay, lAlpha));
    return FAILED(hrColor) ? hrColor : hrAlpha;
}

HRESULT CTeletextControl::GetColor(Getter getColor, long* plColor, Getter getAlpha, double* pdblAlpha)
{
    PresetOut(plColor);
    PresetOut(pdblAlpha);
    QV_RETURN_IF_NULL_OUT(plColor);
    QV_RETURN_IF_NULL_OUT(pdblAlpha);

    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    QV_RETURN_IF_FAILED_AS("call", kFindDisplayCall, FindDisplay(&pTeletextDisplay));

    // Zero stands if the decoder fails without writing a value, and the host then reads 0.0, fully
    // transparent. An alpha of 255 becomes 1.0, and 51 becomes 0.2.
    long lAlpha = 0;
    const HRESULT hrColor = QV_LOG_IF_FAILED(std::invoke(getColor, *pTeletextDisplay, plColor));
    const HRESULT hrAlpha = QV_LOG_IF_FAILED(std::invoke(getAlpha, *pTeletextDisplay, &lAlpha));
    *pdblAlpha = lAlpha / kOpaque;
    // On a failure one of the two outputs may still hold what the decoder reported.
    return FAILED(hrColor) ? hrColor : hrAlpha;
}
