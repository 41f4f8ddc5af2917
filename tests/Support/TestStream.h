// A host's stream over bytes in memory, which can be made to stammer and to fail. It stays in its apartment.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/Event.h"
#include "Support/Wait.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace Support
{
// Serves a fixed array of bytes as an IStream whose limits and failures a test sets through the
// public atomics, even while another thread reads. Read passes the gate first, then checks for the
// failing position, then copies as much as the limits allow. Seek and Stat count every call,
// failed ones included, and use up one planned failure each time. A clone gets the bytes, the
// position and the shared gate, but default limits and fresh counters. Writing is refused.
class TestStream : public CComObjectRootEx<>, public IStream
{
public:
    BEGIN_COM_MAP(TestStream)
        COM_INTERFACE_ENTRY(IStream)
        COM_INTERFACE_ENTRY(ISequentialStream)
    END_COM_MAP()

    explicit TestStream(std::vector<std::byte> contents) : bytes(std::move(contents)) {}

    const std::vector<std::byte> bytes;
    std::atomic<size_t> position = 0;
    std::atomic<size_t> longestRead = SIZE_MAX;
    std::atomic<size_t> readsFailFrom = SIZE_MAX; // A position.
    std::atomic<int> seeksToFail = 0;
    std::atomic<int> statsToFail = 0;
    std::atomic<int> seeks = 0;
    std::atomic<int> stats = 0;
    // While it is shut, each read waits for it to open. Clones share it.
    struct Gate
    {
        std::atomic<bool> bShut = false;
        // Manual reset, so that one Set releases the readers of all clones.
        CEvent opened{CEvent::ManualReset};
    };
    std::shared_ptr<Gate> pReadGate = std::make_shared<Gate>();

    STDMETHODIMP Read(void* pBuffer, ULONG count, ULONG* pRead) override
    {
        *pRead = 0;
        // The wait is bounded: if the gate never opens, the read goes on after the timeout.
        if (pReadGate->bShut)
            pReadGate->opened.Wait(static_cast<DWORD>(4 * kTimeout.count()));
        if (position >= readsFailFrom)
            return STG_E_READFAULT;
        // A seek may leave the position past the end; clamping makes such a read return S_OK with
        // 0 bytes.
        const size_t start = std::min<size_t>(position, bytes.size());
        *pRead = std::min<size_t>({count, longestRead, bytes.size() - start, readsFailFrom - start});
        // A read stops just short of the failing position, and the next one fails. At position 90
        // of 100 bytes with readsFailFrom 95, asking for 50 gives 5.
        std::memcpy(pBuffer, bytes.data() + start, *pRead);
        position += *pRead;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition) override
    {
        ++seeks;
        // Indexed by STREAM_SEEK_SET, STREAM_SEEK_CUR and STREAM_SEEK_END, which are 0, 1 and 2.
        const size_t origins[] = {0, position, bytes.size()};
        const LONGLONG target = origins[origin] + move.QuadPart;
        // A failed seek leaves the position as it was.
        if (seeksToFail-- > 0 || target < 0)
            return STG_E_SEEKERROR;
        position = static_cast<size_t>(target);
        if (pNewPosition)
            pNewPosition->QuadPart = target;
        return S_OK;
    }

    STDMETHODIMP Stat(STATSTG* pStat, DWORD) override
    {
        ++stats;
        *pStat = {.type = STGTY_STREAM, .cbSize = {.QuadPart = bytes.size()}};
        return statsToFail-- > 0 ? STG_E_ACCESSDENIED : S_OK;
    }

    STDMETHODIMP Clone(IStream** ppClone) override
    {
        CComPtr<TestStream> pClone;
        CreateComObject(&pClone, bytes);
        pClone->position = position.load();
        pClone->pReadGate = pReadGate;
        return pClone.CopyTo(ppClone);
    }

    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
};
} // namespace Support
