#include "Helper/Devices/DeviceLists.h"

#include "Helper/HelperCommon.h"
#include "Platform/Com/UniqueHandle.h"

#include <mmsystem.h>

#include <dsound.h>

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

// The filter mapper walks every category of filters, devices among them.
void WalkFilterMapper()
{
    CComPtr<IFilterMapper2> pMapper;
    CComPtr<IEnumMoniker> pMonikers;
    if (FAILED(pMapper.CoCreateInstance(CLSID_FilterMapper2)) ||
        pMapper->EnumMatchingFilters(&pMonikers, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE, 0, nullptr, nullptr, nullptr,
                                     FALSE, TRUE, 0, nullptr, nullptr, nullptr) != S_OK)
        return;
    for (CComPtr<IMoniker> pMoniker; pMonikers->Next(1, &pMoniker, nullptr) == S_OK;)
        pMoniker.Release();
}

void FillDeviceLists()
{
    waveOutGetNumDevs();
    waveInGetNumDevs();
    midiOutGetNumDevs();
    midiInGetNumDevs();
    DirectSoundEnumerateW(NoteDevice, nullptr);
    DirectSoundCaptureEnumerateW(NoteDevice, nullptr);

    // The device enumerator and the filter mapper are COM objects: a thread without COM leaves them to the next caller.
    const HRESULT hrCom = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CComPtr<ICreateDevEnum> pDevices;
    if (SUCCEEDED(pDevices.CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER)))
    {
        for (const GUID* pCategory : kDeviceCategories)
            WalkDeviceCategory(pDevices, *pCategory);
    }
    pDevices.Release();
    WalkFilterMapper();
    if (SUCCEEDED(hrCom))
        CoUninitialize();
}
} // namespace

void FillDeviceListsOnce()
{
    static std::once_flag filled;
    std::call_once(filled, [] {
        // Each of our DLLs has this code and a flag of its own: a mutex of the process keeps their first fills apart,
        // and an event of the process, set once one of them has filled the lists, spares the other a second fill. The
        // event lasts while either DLL is loaded; once neither is, the next one fills them again, which does no harm.
        const std::wstring name = L"Local\\PlaybackComponent.DeviceLists." + std::to_wstring(GetCurrentProcessId());
        static const UniqueHandle hFilled(CreateEventW(nullptr, TRUE, FALSE, (name + L".Filled").c_str()));
        const UniqueHandle hMutex(CreateMutexW(nullptr, FALSE, name.c_str()));
        // A thread that ended while it held the mutex hands it over as abandoned: it is held all the same.
        const DWORD waited = hMutex ? WaitForSingleObject(hMutex.get(), INFINITE) : WAIT_FAILED;
        const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        if (!hFilled || WaitForSingleObject(hFilled.get(), 0) != WAIT_OBJECT_0)
        {
            FillDeviceLists();
            if (hFilled)
                SetEvent(hFilled.get());
        }
        if (held)
            ReleaseMutex(hMutex.get());
    });
}
} // namespace DirectShowHelper
