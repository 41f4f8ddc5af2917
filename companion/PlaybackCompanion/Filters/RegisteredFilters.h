// Finding the system's splitters and decoders, and telling what still needs one.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <string>
#include <vector>

struct RegisteredFilter
{
    CLSID classId;
    std::wstring name;
    CComPtr<IMoniker> pMoniker;

    HRESULT Create(IBaseFilter** ppFilter) const;
};

// The filters with an output that are registered for one of the input types, best first. A null subtype matches all.
std::vector<RegisteredFilter> FindFiltersAccepting(const std::vector<CMediaType>& inputTypes);

// Whether the pin offers uncompressed audio or video.
bool OffersDecodedType(IPin* pPin);

// Whether it offers what every renderer takes: uncompressed audio, or 32-bit RGB.
bool OffersRenderableType(IPin* pPin);
