// One 8-bit component of a picture: either a view on any byte of each pixel of foreign memory, or a buffer of its own.
#pragma once

#include "Platform/Filters/Unknown.h"

#include <vector>

enum PlaneId
{
    PlaneRed = 0,
    PlaneGreen = 1,
    PlaneBlue = 2,
    PlaneY = 3,
    PlaneV = 4,
    PlaneU = 5,
    PlaneAlpha = 6,
    PlaneNone = 7
};

inline constexpr int kLargestPlaneSide = 4096;

// Where the samples of a plane lie. Stride and step may be negative.
struct PlaneView
{
    BYTE* pFirst = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int step = 0;

    BYTE& At(int x, int y) const { return pFirst[ptrdiff_t{y} * stride + ptrdiff_t{x} * step]; }
};

// Counted like a COM object, but never seen outside the logo filter. A value outside the limits changes nothing.
struct IBitMapPlane : IUnknown
{
    virtual ~IBitMapPlane() = default;

    virtual BYTE* GetData() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetStride() const = 0;
    virtual int GetPixelStep() const = 0;
    virtual int GetOffset() const = 0;

    // The memory must outlive the plane, or its next resizing.
    virtual void Attach(BYTE* pData, int width, int height, int stride, int pixelStep, int offset, PlaneId id) = 0;
    virtual void Allocate(int width, int height, PlaneId id) = 0;

    // Resamples bilinearly into a compact buffer of the plane's own.
    virtual void Resize(int width, int height) = 0;
    virtual PlaneId GetId() const = 0;

    PlaneView View() const { return {GetData() + GetOffset(), GetWidth(), GetHeight(), GetStride(), GetPixelStep()}; }
};
__CRT_UUID_DECL(IBitMapPlane, 0x5CD7DF72, 0x291F, 0x4B31, 0xA5, 0x12, 0x50, 0xC8, 0x42, 0x49, 0xA9, 0x18)

class CBitMapPlane : public WithInterfaces<CUnknown, IBitMapPlane>
{
public:
    CBitMapPlane() = default;

    BYTE* GetData() const override { return m_view.pFirst - m_offset; }
    int GetWidth() const override { return m_view.width; }
    int GetHeight() const override { return m_view.height; }
    int GetStride() const override { return m_view.stride; }
    int GetPixelStep() const override { return m_view.step; }
    int GetOffset() const override { return m_offset; }
    void Attach(BYTE* pData, int width, int height, int stride, int pixelStep, int offset, PlaneId id) override;
    void Allocate(int width, int height, PlaneId id) override;
    void Resize(int width, int height) override;
    PlaneId GetId() const override { return m_id; }

private:
    void Own(std::vector<BYTE> samples, int width, int height);

    PlaneView m_view;
    int m_offset = 0;
    PlaneId m_id = PlaneNone;
    std::vector<BYTE> m_ownSamples; // Empty for a view.
};
