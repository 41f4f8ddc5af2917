#include "Helper/Devices/DeviceLists.h"

#include "Helper/HelperCommon.h"
#include "Platform/Com/ScopeExit.h"
#include "Platform/Com/UniqueHandle.h"

#include <mmsystem.h>

#include <dsound.h>

#include <atomic>
#include <mutex>
#include <string>

namespace DirectShowHelper
{
namespace
{
BOOL CALLBACK NoteDevice(GUID*, LPCWSTR, LPCWSTR, void*)
{
    return TRUE;
}

// The categories of devices that the device enumerator lists from the system's devices, not from the registry.
const GUID* const kDeviceCategories[] = {
    &CLSID_AudioRendererCategory,
    &CLSID_MidiRendererCategory,
    &CLSID_AudioInputDeviceCategory,
};

void WalkDeviceCategory(ICreateDevEnum* pDevices, REFGUID category)
{
    CComPtr<IEnumMoniker> pMonikers;
    if (pDevices->CreateClassEnumerator(category, &pMonikers, 0) != S_OK)
        return;
    for (CComPtr<IMoniker> pMoniker; pMonikers->Next(1, &pMoniker, nullptr) == S_OK;)
        pMoniker.Release();
}

// The filter mapper walks every category of filters, devices among them. False when it could not be walked.
bool WalkFilterMapper()
{
    CComPtr<IFilterMapper2> pMapper;
    CComPtr<IEnumMoniker> pMonikers;
    if (FAILED(QV_LOG_IF_FAILED(pMapper.CoCreateInstance(CLSID_FilterMapper2))) ||
        FAILED(QV_LOG_IF_FAILED(pMapper->EnumMatchingFilters(&pMonikers, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE, 0,
                                                             nullptr, nullptr, nullptr, FALSE, TRUE, 0, nullptr,
                                                             nullptr, nullptr))) ||
        !pMonikers)
        return false;
    for (CComPtr<IMoniker> pMoniker; pMonikers->Next(1, &pMoniker, nullptr) == S_OK;)
        pMoniker.Release();
    return true;
}

// False when the device enumerator or the filter mapper could not be made: the lists are then not all filled.
bool FillDeviceLists()
{
    waveOutGetNumDevs();
    waveInGetNumDevs();
    midiOutGetNumDevs();
    midiInGetNumDevs();
    DirectSoundEnumerateW(NoteDevice, nullptr);
    DirectSoundCaptureEnumerateW(NoteDevice, nullptr);

    // The device enumerator and the filter mapper are COM objects: the fill brings a thread without COM into it.
    const HRESULT hrCom = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const ScopeExit leaveCom([hrCom] {
        if (SUCCEEDED(hrCom))
            CoUninitialize();
    });
    bool bFilled = false;
    {
        CComPtr<ICreateDevEnum> pDevices;
        if (SUCCEEDED(
                QV_LOG_IF_FAILED(pDevices.CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER))))
        {
            for (const GUID* pCategory : kDeviceCategories)
                WalkDeviceCategory(pDevices, *pCategory);
            bFilled = true;
        }
    }
    return WalkFilterMapper() && bFilled;
}

std::wstring DeviceListsName()
{
    return L"Local\\PlaybackComponent.DeviceLists." + std::to_wstring(GetCurrentProcessId());
}

std::wstring FilledEventName()
{
    return DeviceListsName() + L".Filled";
}
} // namespace

void FillDeviceListsOnce()
{
    // Each of our DLLs has this code and a mark of its own, set once the lists are filled: a mutex of the process keeps
    // their fills apart, and an event of the process, set once one of them has filled the lists, spares the other a
    // second fill. A fill that failed sets neither, so that the next caller, in either DLL, fills them again. The
    // event lasts while either DLL is loaded; once neither is, the next one fills them again, which does no harm.
    static std::atomic<bool> s_bFilled = false;
    if (s_bFilled.load(std::memory_order_acquire))
        return;
    // Taken before the process's mutex, and by nothing that the fill calls.
    static std::mutex s_fillLock;
    const std::scoped_lock lock(s_fillLock);
    if (s_bFilled.load(std::memory_order_relaxed))
        return;

    static const UniqueHandle hFilled(CreateEventW(nullptr, TRUE, FALSE, FilledEventName().c_str()));
    const UniqueHandle hMutex(CreateMutexW(nullptr, FALSE, DeviceListsName().c_str()));
    // A thread that ended while it held the mutex hands it over as abandoned: it is held all the same.
    const DWORD waited = hMutex ? WaitForSingleObject(hMutex.get(), INFINITE) : WAIT_FAILED;
    const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    bool bFilled = hFilled && WaitForSingleObject(hFilled.get(), 0) == WAIT_OBJECT_0;
    if (!bFilled)
    {
        bFilled = FillDeviceLists();
        if (bFilled && hFilled)
            SetEvent(hFilled.get());
        if (!bFilled)
            QV_LOG_WARNING(L"The system's device lists could not all be filled; the next use fills them again");
    }
    if (held)
        ReleaseMutex(hMutex.get());
    s_bFilled.store(bFilled, std::memory_order_release);
}

bool AreDeviceListsFilled()
{
    const UniqueHandle hFilled(OpenEventW(SYNCHRONIZE, FALSE, FilledEventName().c_str()));
    return hFilled && WaitForSingleObject(hFilled.get(), 0) == WAIT_OBJECT_0;
}
} // namespace DirectShowHelper
