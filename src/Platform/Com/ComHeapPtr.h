// Owns memory from the COM task allocator.
#pragma once

#include "Platform/Com/Win32.h"

#include <utility>

template <class T>
class CComHeapPtr
{
public:
    CComHeapPtr() = default;
    explicit CComHeapPtr(T* pData) : m_pData(pData) {}
    CComHeapPtr(CComHeapPtr&& other) noexcept : m_pData(other.Detach()) {}
    ~CComHeapPtr() { Free(); }

    CComHeapPtr& operator=(CComHeapPtr other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        return *this;
    }

    operator T*() const { return m_pData; }
    T* operator->() const { return m_pData; }
    T* Get() const { return m_pData; }

    // For out parameters: frees what was held.
    T** operator&()
    {
        Free();
        return &m_pData;
    }

    void Free() { CoTaskMemFree(Detach()); }
    T* Detach() { return std::exchange(m_pData, nullptr); }

private:
    T* m_pData = nullptr;
};
