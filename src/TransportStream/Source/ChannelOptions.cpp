/*
 * Looks up one option of a channel stream by name, with E_POINTER for a null stream or one that
 * yields no options object.
 */
#include "TransportStream/Source/ChannelOptions.h"

#include "Platform/Filters/ReturnIfFailed.h"

HRESULT GetChannelOptionById(IQVTVChannelStream* pChannelStream, const wchar_t* pszId, VARIANT* pvOption)
try
{
    if (!pChannelStream)
        return E_POINTER;

    CComPtr<IQVTVOptions> pOptions;
    RETURN_IF_FAILED(pChannelStream->GetOptions(&pOptions));
    return pOptions ? pOptions->GetOptionById(CComBSTR(pszId), pvOption) : E_POINTER;
}
QV_CATCH_RETURN()
