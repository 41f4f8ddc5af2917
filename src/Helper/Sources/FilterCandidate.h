// One row of the tables from which source filters and splitters are chosen.
#pragma once

#include "Helper/Graph/FilterConfigurationCallback.h"

#include <span>

namespace DirectShowHelper
{
struct FilterCandidate
{
    // A MIME type or a container text; empty for every media type.
    LPCWSTR formatKey = L"";
    LPCWSTR friendlyName = L"";
    const CLSID* pClsid = &GUID_NULL;

    // Makes and adds a filter that has no class identifier.
    HRESULT (*create)(IGraphBuilder* pGraph, IBaseFilter** ppFilter) = nullptr;
    // Runs before the filter is opened or connected; a failure fails the row.
    HRESULT (*configure)(IBaseFilter* pFilter, LPCWSTR pszMediaType) = nullptr;
    // Runs afterwards; the filter that it hands out ends the chain in place of the row's own.
    HRESULT(*followUp)
    (IGraphBuilder* pGraph, IBaseFilter* pFilter, LPCWSTR pszMediaType, IFilterConfigurationCallback* pCallback,
     IBaseFilter** ppFilter) = nullptr;
    bool followUpDecides = false;

    double priority = 0.0; // Larger first.
    bool opensStream = false;
    bool localFileOnly = true;
    bool continueAfterFailure = true;
};

// Puts the filters that are known for the media type first. Each group is ordered by priority, then as it was.
HRESULT SortCandidatesByKnownFormats(std::span<FilterCandidate> candidates, LPCWSTR pszMediaType);
} // namespace DirectShowHelper
