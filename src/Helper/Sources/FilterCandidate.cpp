/*
 * Sorts by the pair of "known for the format" and priority, both descending, so a known filter of
 * priority 0.1 goes before an unknown one of 0.9; the stable sort keeps ties in table order.
 */
#include "Helper/Sources/FilterCandidate.h"

#include "Helper/Sources/KnownFilterFormats.h"
#include "Helper/Sources/MediaTypeText.h"

#include <algorithm>

namespace DirectShowHelper
{
HRESULT SortCandidatesByKnownFormats(std::span<FilterCandidate> candidates, LPCWSTR pszMediaType)
try
{
    if (!pszMediaType)
        return E_POINTER;

    const std::wstring format = CMediaTypeText(pszMediaType).Format();
    std::ranges::stable_sort(candidates, std::greater{}, [&](const FilterCandidate& candidate) {
        return std::pair(IsKnownFilterFormat(format, *candidate.pClsid), candidate.priority);
    });
    return S_OK;
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
