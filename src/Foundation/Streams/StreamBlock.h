// One buffer of a buffered stream.
#pragma once

#include "Platform/Com/Com.h"

#include <algorithm>
#include <span>
#include <vector>

class CStreamBlock
{
public:
    explicit CStreamBlock(size_t size) : m_data(size) {}

    // Replaces the contents with the source's next bytes. A failure may still bring some.
    HRESULT Fill(const CComGITPtr<IStream>& source)
    {
        Clear();
        CComPtr<IStream> pSource;
        if (const HRESULT hr = source.CopyTo(&pSource); FAILED(hr))
            return hr;

        ULONG read = 0;
        const HRESULT hr = pSource->Read(m_data.data(), static_cast<ULONG>(m_data.size()), &read);
        m_length = std::min<size_t>(read, m_data.size());
        return hr;
    }

    // Copies as much as there is; returns how much.
    size_t Take(std::span<BYTE> target)
    {
        const size_t count = std::min(target.size(), Available());
        std::copy_n(m_data.data() + m_offset, count, target.data());
        m_offset += count;
        return count;
    }

    // False, and no change, unless the move ends on one of the block's bytes.
    bool Move(LONGLONG distance)
    {
        if (distance < -static_cast<LONGLONG>(m_offset) || distance >= static_cast<LONGLONG>(Available()))
            return false;
        m_offset += static_cast<size_t>(distance);
        return true;
    }

    size_t Available() const { return m_length - m_offset; }
    size_t Capacity() const { return m_data.size(); }
    void Clear() { m_offset = m_length = 0; }

private:
    std::vector<BYTE> m_data;
    size_t m_offset = 0; // Bytes consumed.
    size_t m_length = 0; // Bytes valid.
};
