// Fetches the options of a channel stream of the TV server.
#pragma once

#include "Foundation/FileAccess/VariantInterface.h"
#include "Outside/Ids/TVServer.h"
#include "Outside/TVServer.h"
#include "Platform/Com/Com.h"

// The name under which the server keeps the option with that interface.
template <class Option>
inline constexpr const wchar_t* kChannelOptionId = nullptr;
template <>
inline constexpr const wchar_t* kChannelOptionId<IQVTVTimeShiftOption> = QVTVServer::Option::TimeShift;
template <>
inline constexpr const wchar_t* kChannelOptionId<IQVTVTrickPlayOption> = QVTVServer::Option::TrickPlay;
template <>
inline constexpr const wchar_t* kChannelOptionId<IQVTVGetPidsOption> = QVTVServer::Option::GetCurrentPids;

HRESULT GetChannelOptionById(IQVTVChannelStream* pChannelStream, const wchar_t* pszId, VARIANT* pvOption);

// E_FAIL when what the server keeps under the option's name is not an object.
template <class Option>
HRESULT GetChannelOption(IQVTVChannelStream* pChannelStream, Option** ppOption)
{
    CComVariant vOption;
    const HRESULT hr = GetChannelOptionById(pChannelStream, kChannelOptionId<Option>, &vOption);
    return FAILED(hr) ? hr : CComUtils::CopyVariantToComPointer(vOption, ppOption);
}
