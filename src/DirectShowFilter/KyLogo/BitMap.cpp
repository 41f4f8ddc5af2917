/*
 * Keeps planes in a map ordered by identifier, so a position is simply the rank of an identifier.
 * GetPlane turns a position into an identifier and leaves the rest to FindPlane. The copy walks
 * its source by position and fills a new bitmap through AddOwnPlane.
 */
#include "DirectShowFilter/KyLogo/BitMap.h"

#include <algorithm>

void CBitMap::AddPlane(IBitMapPlane* pPlane)
{
    // A second plane with the same identifier replaces the first and releases it.
    if (pPlane)
        m_planes[pPlane->GetId()] = pPlane;
}

HRESULT CBitMap::GetPlane(int position, IBitMapPlane** ppPlane) const
{
    return FindPlane(GetPlaneId(position), ppPlane);
}

PlaneId CBitMap::GetPlaneId(int position) const
{
    // A negative position counts as 0, while one past the end gives PlaneNone.
    position = std::max(position, 0);
    return position < GetPlaneCount() ? std::next(m_planes.begin(), position)->first : PlaneNone;
}

HRESULT CBitMap::FindPlane(PlaneId id, IBitMapPlane** ppPlane) const
{
    if (!ppPlane)
        return E_POINTER;
    // Overwriting a pointer that is already set would leak the reference it holds.
    if (*ppPlane)
        return E_INVALIDARG;

    const auto found = m_planes.find(id);
    return found == m_planes.end() ? S_OK : found->second.CopyTo(ppPlane);
}

void CBitMap::Resize(int width, int height)
{
    for (const auto& [id, pPlane] : m_planes)
        pPlane->Resize(width, height);
}

PlaneView AddOwnPlane(IBitMap& bitmap, int width, int height, PlaneId id)
{
    const CComPtr<IBitMapPlane> pPlane = new CBitMapPlane;
    // Must come before AddPlane, which files the plane under the identifier set here.
    pPlane->Allocate(width, height, id);
    bitmap.AddPlane(pPlane);
    return pPlane->View();
}

HRESULT CopyBitMap(IBitMap* pSource, IBitMap** ppCopy)
{
    if (!pSource)
        return E_INVALIDARG;
    if (!ppCopy)
        return E_POINTER;
    if (*ppCopy)
        return E_INVALIDARG;

    const CComPtr<IBitMap> pCopy = new CBitMap;
    for (int position = 0; position < pSource->GetPlaneCount(); ++position)
    {
        // Declared inside the loop so that it is null again for each call of GetPlane.
        CComPtr<IBitMapPlane> pPlane;
        RETURN_IF_FAILED(pSource->GetPlane(position, &pPlane));
        const PlaneView source = pPlane->View();
        const PlaneView target = AddOwnPlane(*pCopy, source.width, source.height, pPlane->GetId());
        for (int y = 0; y < target.height; ++y)
        {
            for (int x = 0; x < target.width; ++x)
                target.At(x, y) = source.At(x, y);
        }
    }
    return pCopy.CopyTo(ppCopy);
}
