/*
 * Captures the picture as a bitmap in a SAFEARRAY, works out how much of it the info header,
 * colours and pixel rows take, and writes that much behind a newly made file header.
 */
#include "Snapshot.h"

#include <cstdlib>
#include <fstream>
#include <memory>

// The capture is a bitmap file but for its first header.
bool SaveSnapshot(IQVPCRTVideoCapture* pCapture, const std::filesystem::path& file)
{
    SAFEARRAY* pImage = nullptr;
    if (FAILED(pCapture->Capture(&pImage)) || !pImage)
        return false;
    const std::unique_ptr<SAFEARRAY, decltype(&SafeArrayDestroy)> owner(pImage, SafeArrayDestroy);

    const auto& info = *static_cast<const BITMAPINFOHEADER*>(pImage->pvData);
    const DWORD cbInfo = info.biSize + (info.biCompression == BI_BITFIELDS ? 3 : info.biClrUsed) * sizeof(RGBQUAD);
    // Rows are padded to four bytes: 1366 pixels of 24 bits fill 4098 bytes and take 4100.
    const DWORD cbRow = (info.biWidth * info.biBitCount + 31) / 32 * 4;
    const DWORD cbImage = cbInfo + cbRow * std::abs(info.biHeight); // The array may be longer.
    if (cbImage > pImage->rgsabound[0].cElements)
        return false;

    BITMAPFILEHEADER header = {};
    header.bfType = 'B' | 'M' << 8;
    header.bfSize = sizeof(header) + cbImage;
    header.bfOffBits = sizeof(header) + cbInfo;

    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(static_cast<const char*>(pImage->pvData), cbImage);
    // Closing flushes the buffer, so a write error that comes late still shows in good().
    out.close();
    return out.good();
}
