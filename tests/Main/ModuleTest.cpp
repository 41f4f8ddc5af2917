/*
 * Checks the playback DLL as an installer and as COM see it, working on the real registry and the
 * real exports. The registration tests run regsvr32 or call the exports, then read the keys back
 * through the helpers in Registry.h; the first one unregisters before it registers, so that
 * leftovers cannot pass for fresh keys, and it ends with the classes registered. The module tests
 * create objects, class objects and proxies and ask whether the DLL could be unloaded. The class
 * table drives both groups.
 */
#include "Main/Registry.h"
#include "Platform/Com/Registrar.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/Wait.h"

#include <future>
#include <shlwapi.h>

using namespace Support;
using testing::Optional;
using testing::StrCaseEq;

namespace
{
// One creatable class. Registration writes the name with " Class" appended as the default value of
// the class key, so "QVPCMediaPlayback" is expected as "QVPCMediaPlayback Class".
struct RegisteredClass
{
    std::wstring name;
    std::wstring clsid;
    // Decides whether creation inside an outer object must give S_OK or CLASS_E_NOAGGREGATION.
    bool bAggregatable;
};

// The ids double as registry key names and are compared as exact text with the enumerated keys, so
// their braces and upper case matter.
const RegisteredClass kClasses[] = {
    {L"QVPCAdvancedMediaPlayback", L"{CB88144E-6455-47BF-A95F-000F26A1F77B}", false},
    {L"QVPCAlphaBitmapParams", L"{9680FF0E-3B26-4D50-8FA9-08A4E03D41D3}", true},
    {L"QVPCAudioSampleSequenceFactory", L"{F8C26E45-F38B-4392-ABDC-ED1CAED86104}", true},
    {L"QVPCBitmapMixerSetup", L"{64202940-A970-42E8-8DA3-C89D2F302F99}", true},
    {L"QVPCCustomFilterFactory", L"{62E74080-0761-4109-BD93-A7D78C7A0D7E}", true},
    {L"QVPCMediaPlayback", L"{7D447386-FBC6-4713-93BD-EA821C3ACEE9}", false},
    {L"QVPCMediaSourceFactory", L"{AE625C93-6A5F-4909-829E-CA28FF50DA7D}", false},
    {L"QVPCMediaTargetFactory", L"{F76547E0-47F6-4C14-B822-83400141EA87}", false},
    {L"QVPCWindowsMediaStreamingSourceRegistry", L"{3AB164CB-BD06-440B-A475-79387CAB8B13}", true},
};

const std::wstring kAppId = L"{8E1EAC0D-E841-4FA9-8696-9C4894F4D307}";
// The class that marshals the component's interfaces. It is registered under CLSID like the
// others, but is kept out of the table because its key is checked differently.
const std::wstring kProxyStub = L"{1F81FD01-87DC-41DE-B9C6-9446718629F5}";

// Without a name this reads the key's default value.
std::optional<std::wstring> ClassesText(const std::wstring& key, const wchar_t* name = nullptr)
{
    return RegistryText(HKEY_CLASSES_ROOT, key, name);
}

// The temporary library object lives until the whole expression ends, so the export has returned
// before the library is let go.
HRESULT Call(const wchar_t* library, const char* function)
{
    return CDynamicLibrary(library, CDynamicLibrary::Search::ApplicationAndSystem).Find<HRESULT WINAPI()>(function)();
}

// As an installer does it: the exit code, or -1 when it did not end.
DWORD RunRegsvr32(const std::wstring& options)
{
    // The path is quoted because it may contain spaces, and the string is not const because
    // CreateProcessW may write into its command line.
    std::wstring command =
        L"regsvr32.exe /s " + options + L" \"" + (BinaryDir() / L"PlaybackComponent.dll").wstring() + L'"';
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    // A failed start gives a nonzero error code, so callers that expect 0 fail here as well.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return GetLastError();
    const UniqueHandle hProcess(process.hProcess);
    const UniqueHandle hThread(process.hThread);
    // Stays -1 if the wait of 60 seconds runs out.
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(hProcess.get(), 60'000) == WAIT_OBJECT_0)
        GetExitCodeProcess(hProcess.get(), &exitCode);
    return exitCode;
}
} // namespace

TEST(RegistrationExclusive, WritesAndRemovesEveryKey)
{
    using testing::ElementsAre;
    using testing::IsEmpty;
    // COM looks here for the class that makes the proxies of an interface.
    const auto proxyOfPlayback = L"Interface\\" + GuidToRegistryText(IID_IQVPCMediaPlayback) + L"\\ProxyStubClsid32";
    const std::wstring appIdKey = L"AppID\\" + kAppId;
    const std::wstring dllKey = L"AppID\\PlaybackComponent.DLL";
    // Walks every interface on the machine and keeps those whose proxies come from our class. A
    // missing Interface key counts as an empty set.
    const auto proxiedInterfaces = [] {
        std::set<std::wstring> iids;
        const auto interfaces = RegistryContents(HKEY_CLASSES_ROOT, L"Interface");
        for (const std::wstring& iid : interfaces ? interfaces->subkeys : std::set<std::wstring>{})
        {
            if (ClassesText(L"Interface\\" + iid + L"\\ProxyStubClsid32") == kProxyStub)
                iids.insert(iid);
        }
        return iids;
    };

    EXPECT_EQ(0u, RunRegsvr32(L"/u"));
    EXPECT_HR(S_OK, Call(L"PlaybackComponent.dll", "DllUnregisterServer")) << "once more, with nothing left to remove";
    // Used twice: after the removal, and again after the DllInstall calls to show that they wrote
    // nothing.
    const auto expectUnregistered = [&] {
        for (const auto& entry : kClasses)
            EXPECT_FALSE(RegistryContents(HKEY_CLASSES_ROOT, L"CLSID\\" + entry.clsid)) << entry.name;
        EXPECT_FALSE(RegistryContents(HKEY_CLASSES_ROOT, appIdKey));
        EXPECT_FALSE(RegistryContents(HKEY_CLASSES_ROOT, dllKey));
        EXPECT_FALSE(ClassesText(proxyOfPlayback));
        EXPECT_THAT(proxiedInterfaces(), IsEmpty());
        EXPECT_FALSE(RegistryContents(HKEY_CLASSES_ROOT, L"CLSID\\" + kProxyStub));
        // The keys that hold ours, and the others in them, stay.
        EXPECT_TRUE(ClassesText(L"CLSID\\" + GuidToRegistryText(CLSID_QVCFStringList) + L"\\InprocServer32"));
        EXPECT_TRUE(RegistryContents(HKEY_CLASSES_ROOT, L"AppID"));
    };
    expectUnregistered();

    // Held to the end of the test, because the install pointer is called once more after the
    // registration.
    const CDynamicLibrary library(L"PlaybackComponent.dll", CDynamicLibrary::Search::ApplicationAndSystem);
    const auto install = library.Find<HRESULT WINAPI(BOOL, LPCWSTR)>("DllInstall");
    ASSERT_TRUE(install);
    EXPECT_HR(S_OK, install(TRUE, L"anything"));
    EXPECT_HR(S_OK, install(FALSE, nullptr));
    expectUnregistered();

    // Left over from some earlier registration: a class key is written afresh.
    const std::wstring staleKey = L"CLSID\\" + kClasses[0].clsid;
    const wchar_t stale[] = L"Stale";
    // Creates the missing keys on the way. The size is in bytes and includes the terminating zero,
    // as REG_SZ data requires.
    SHSetValueW(HKEY_CLASSES_ROOT, (staleKey + L"\\ProgID").c_str(), nullptr, REG_SZ, stale, sizeof(stale));
    SHSetValueW(HKEY_CLASSES_ROOT, staleKey.c_str(), L"Stale", REG_SZ, stale, sizeof(stale));

    ASSERT_EQ(0u, RunRegsvr32(L""));
    const std::wstring path = BinaryDir() / L"PlaybackComponent.dll";
    for (const auto& entry : kClasses)
    {
        SCOPED_TRACE(testing::PrintToString(entry.name));
        const std::wstring key = L"CLSID\\" + entry.clsid;
        EXPECT_EQ(entry.name + L" Class", ClassesText(key));
        EXPECT_EQ(kAppId, ClassesText(key, L"AppID"));
        // Paths may differ in case, so only the letters are compared; a missing value fails the
        // match too.
        EXPECT_THAT(ClassesText(key + L"\\InprocServer32"), Optional(StrCaseEq(path)));
        EXPECT_EQ(L"Free", ClassesText(key + L"\\InprocServer32", L"ThreadingModel"));

        const auto contents = RegistryContents(HKEY_CLASSES_ROOT, key);
        ASSERT_TRUE(contents);
        // These are exact lists, so the ProgID subkey and the Stale value planted above must be
        // gone. The empty name is the default value and sorts first.
        EXPECT_THAT(contents->subkeys, ElementsAre(L"InprocServer32"));
        EXPECT_THAT(contents->values, ElementsAre(L"", L"AppID"));
        const auto server = RegistryContents(HKEY_CLASSES_ROOT, key + L"\\InprocServer32");
        ASSERT_TRUE(server);
        EXPECT_THAT(server->subkeys, IsEmpty());
        EXPECT_THAT(server->values, ElementsAre(L"", L"ThreadingModel"));
    }
    // Besides the nine, the DLL serves only its proxy/stub.
    std::set<std::wstring> served;
    const auto classes = RegistryContents(HKEY_CLASSES_ROOT, L"CLSID");
    ASSERT_TRUE(classes);
    for (const std::wstring& clsid : classes->subkeys)
    {
        const auto server = ClassesText(L"CLSID\\" + clsid + L"\\InprocServer32");
        // Finds the classes by the DLL that serves them, so an extra class missing from the table
        // would show up too.
        if (server && CompareStringOrdinal(server->c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL)
            served.insert(clsid);
    }
    served.erase(kProxyStub);
    std::set<std::wstring> expected;
    for (const auto& entry : kClasses)
        expected.insert(entry.clsid);
    EXPECT_EQ(expected, served);

    // Only a sample of the interfaces is named; others may have the same proxy class.
    EXPECT_THAT(proxiedInterfaces(), testing::IsSupersetOf({GuidToRegistryText(IID_IQVPCMediaTarget),
                                                            GuidToRegistryText(IID_IQVPCMediaTargetWindow),
                                                            GuidToRegistryText(IID_IQVPCMediaTargetFactory)}));
    EXPECT_EQ(L"PlaybackComponent", ClassesText(appIdKey));
    EXPECT_EQ(kAppId, ClassesText(dllKey, L"AppID"));
    EXPECT_THAT(RegistryContents(HKEY_CLASSES_ROOT, dllKey)->values, ElementsAre(L"AppID"));
    EXPECT_EQ(kProxyStub, ClassesText(proxyOfPlayback));
    EXPECT_FALSE(RegistryContents(HKEY_CLASSES_ROOT, L"TypeLib\\{15F4B0DF-B5CA-445D-8342-238B2A3D46E3}"));

    // Installing neither registers nor unregisters.
    EXPECT_HR(S_OK, install(FALSE, L""));
    EXPECT_EQ(kAppId, ClassesText(staleKey, L"AppID"));
}

// The companion must not touch a class that another DLL already serves, and takes the classes over
// once that entry is gone.
TEST(RegistrationExclusive, CompanionGivesWayToTheRealComponent)
{
    const std::wstring list = L"CLSID\\" + GuidToRegistryText(CLSID_QVCFStringList);
    const std::wstring dictionary = L"CLSID\\" + GuidToRegistryText(CLSID_QVCFStringVariantDictionary);
    const wchar_t real[] = L"C:\\Real.dll";
    // Pretends that another DLL serves the list class.
    SHSetValueW(HKEY_CLASSES_ROOT, (list + L"\\InprocServer32").c_str(), nullptr, REG_SZ, real, sizeof(real));

    for (const char* function : {"DllRegisterServer", "DllUnregisterServer"})
    {
        EXPECT_HR(S_OK, Call(L"PlaybackCompanion.dll", function));
        EXPECT_EQ(real, ClassesText(list + L"\\InprocServer32"));
    }
    // After both calls the second class has no entry either, although nobody else claimed it.
    EXPECT_FALSE(ClassesText(dictionary));

    // With the foreign entry deleted, the same call registers both classes, which also leaves the
    // companion registered for what follows.
    SHDeleteKeyW(HKEY_CLASSES_ROOT, list.c_str());
    ASSERT_HR(S_OK, Call(L"PlaybackCompanion.dll", "DllRegisterServer"));
    EXPECT_TRUE(ClassesText(list) && ClassesText(dictionary));
}

TEST(Module, StaysLoadedWhileAnObjectLivesOrAClassIsLocked)
{
    // Any object will do as the outer one, since only the answer to the aggregation request
    // matters.
    const CComPtr<IUnknown> pOuter = Make<RecordingEventQueue>()->GetUnknown();
    for (const auto& entry : kClasses)
    {
        SCOPED_TRACE(testing::PrintToString(entry.name));
        CLSID clsid{};
        CLSIDFromString(entry.clsid.c_str(), &clsid);

        CComPtr<IUnknown> pObject;
        EXPECT_HR(entry.bAggregatable ? S_OK : CLASS_E_NOAGGREGATION,
                  pObject.CoCreateInstance(clsid, pOuter, CLSCTX_INPROC_SERVER));
        ASSERT_OK(pObject.CoCreateInstance(clsid));
        // S_FALSE means still in use. The check after the release must give S_OK at once, or a
        // class has left a reference behind.
        EXPECT_HR(S_FALSE, CanComponentUnload());
        pObject.Release();
        EXPECT_HR(S_OK, CanComponentUnload());
    }

    // The order matters: the first round leaves a lock that keeps the DLL in use even after the
    // factory is released, and the second round takes it back.
    for (const BOOL bLock : {TRUE, FALSE})
    {
        CComPtr<IClassFactory> pFactory;
        ASSERT_OK(CoGetClassObject(CLSID_QVPCMediaPlayback, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&pFactory)));
        pFactory->LockServer(bLock);
        pFactory.Release();
        EXPECT_HR(bLock ? S_FALSE : S_OK, CanComponentUnload());
    }
}

TEST(Module, HandsOutOneClassObjectForEachClassAndNoneForOthers)
{
    const CDynamicLibrary library(L"PlaybackComponent.dll", CDynamicLibrary::Search::ApplicationAndSystem);
    // The export is called directly, so what it returns is not affected by COM's own lookup.
    const auto getClassObject = library.Find<HRESULT WINAPI(REFCLSID, REFIID, void**)>("DllGetClassObject");
    ASSERT_TRUE(getClassObject);
    const auto classObject = [&](REFCLSID clsid) {
        CComPtr<IClassFactory> pFactory;
        EXPECT_OK(getClassObject(clsid, IID_PPV_ARGS(&pFactory)));
        return pFactory;
    };

    // Both threads ask before either has its answer.
    std::promise<void> start;
    const std::shared_future<void> started = start.get_future().share();
    // The comma expression waits for the start and then returns the class object.
    // std::launch::async gives each request its own thread; a deferred one would run only at
    // get(), with no race.
    auto first =
        std::async(std::launch::async, [&] { return started.wait(), classObject(CLSID_QVPCMediaSourceFactory); });
    auto second =
        std::async(std::launch::async, [&] { return started.wait(), classObject(CLSID_QVPCMediaSourceFactory); });
    start.set_value();
    const CComPtr<IClassFactory> pFirst = first.get();
    EXPECT_TRUE(pFirst);
    EXPECT_EQ(pFirst, second.get());
    EXPECT_EQ(pFirst, classObject(CLSID_QVPCMediaSourceFactory));
    EXPECT_NE(pFirst, classObject(CLSID_QVPCMediaTargetFactory));

    // The same export also serves the proxy class, through IPSFactoryBuffer instead of
    // IClassFactory.
    CLSID proxyStub{};
    CLSIDFromString(kProxyStub.c_str(), &proxyStub);
    CComPtr<IPSFactoryBuffer> pProxies;
    EXPECT_OK(getClassObject(proxyStub, IID_PPV_ARGS(&pProxies)));

    // Starts as something other than null, so that the check below proves the export cleared it.
    void* pNone = &pProxies;
    EXPECT_HR(CLASS_E_CLASSNOTAVAILABLE, getClassObject(CLSID_QVCFStringList, IID_IClassFactory, &pNone));
    EXPECT_EQ(nullptr, pNone);
    EXPECT_HR(E_POINTER, getClassObject(CLSID_QVPCMediaPlayback, IID_IClassFactory, nullptr));
}

// The classes are registered with the "Free" threading model, so an object made from a
// single-threaded apartment lives in the multithreaded one and is reached through a proxy.
TEST(Module, SingleThreadedHostCallsThroughOurProxy)
{
    RunInSta([] {
        const CComPtr<IQVPCMediaTarget> pTarget = WindowTarget(GetDesktopWindow());
        EXPECT_TRUE(CComQIPtr<IMultiQI>(pTarget)) << "Only a proxy has this interface";
        EXPECT_EQ(GetDesktopWindow(),
                  ValueOf(CComQIPtr<IQVPCMediaTargetWindow>(pTarget), &IQVPCMediaTargetWindow::GetTargetWindow));
        EXPECT_EQ(L"QVPC.OutputType.SequentialStream..{C9EE1C32-E304-4902-86BD-C69D7A75350E}",
                  ValueOf(pTarget, &IQVPCMediaTarget::GetTargetType));
    });
    // Polled, because the object lives in another apartment and need not be gone the moment the
    // caller's apartment ends.
    EXPECT_TRUE(WaitUntil([] { return CanComponentUnload() == S_OK; }));
}
