// The values of an alpha-bitmap parameter object as a plain structure, and the translation of its flags.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Overlay.h"

#include <span>

struct AlphaBitmapRecord
{
    DWORD dwFlags = 0;
    HDC hdc = nullptr;
    CComPtr<IUnknown> pBitmap;
    RECT rcSource{};
    QVPCNormalizedRect nrcDest{};
    FLOAT fAlpha = 0.0f;
    COLORREF clrKey = 0;
    DWORD dwFilterMode = 0;

    HRESULT ReadFrom(IQVPCAlphaBitmapParams* pParams);
    HRESULT CreateParams(IQVPCAlphaBitmapParams** ppParams) const;
};

// One bit of the record's flags and its counterpart in a renderer's structure.
struct AlphaBitmapFlag
{
    DWORD dwRecord;
    DWORD dwRenderer;
};

// Bits without a counterpart are dropped in both directions.
DWORD ToRendererFlags(DWORD dwRecordFlags, std::span<const AlphaBitmapFlag> flags);
DWORD ToRecordFlags(DWORD dwRendererFlags, std::span<const AlphaBitmapFlag> flags);
