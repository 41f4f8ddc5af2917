// A picture as a set of planes, at most one for each component.
#pragma once

#include "DirectShowFilter/KyLogo/BitMapPlane.h"

#include <map>

// Positions count in the order of the identifiers. The pointer behind ppPlane must be null, and stays so, with S_OK,
// when there is no such plane.
struct IBitMap : IUnknown
{
    virtual ~IBitMap() = default;

    virtual int GetPlaneCount() const = 0;
    virtual void AddPlane(IBitMapPlane* pPlane) = 0;
    virtual HRESULT GetPlane(int position, IBitMapPlane** ppPlane) const = 0;
    virtual PlaneId GetPlaneId(int position) const = 0;
    virtual HRESULT FindPlane(PlaneId id, IBitMapPlane** ppPlane) const = 0;
    virtual void Resize(int width, int height) = 0;
};
__CRT_UUID_DECL(IBitMap, 0x3A52DFBB, 0x8733, 0x49CD, 0xB4, 0x3E, 0x53, 0x02, 0x2E, 0x7A, 0x6A, 0x53)

class CBitMap : public WithInterfaces<CUnknown, IBitMap>
{
public:
    CBitMap() = default;

    int GetPlaneCount() const override { return static_cast<int>(m_planes.size()); }
    void AddPlane(IBitMapPlane* pPlane) override;
    HRESULT GetPlane(int position, IBitMapPlane** ppPlane) const override;
    PlaneId GetPlaneId(int position) const override;
    HRESULT FindPlane(PlaneId id, IBitMapPlane** ppPlane) const override;
    void Resize(int width, int height) override;

private:
    std::map<PlaneId, CComPtr<IBitMapPlane>> m_planes;
};

// Adds a plane with a buffer of its own, and gives its samples.
PlaneView AddOwnPlane(IBitMap& bitmap, int width, int height, PlaneId id);

// A copy in which every plane is compact and owns its samples.
HRESULT CopyBitMap(IBitMap* pSource, IBitMap** ppCopy);
