/*
 * Checks that a media target keeps the window and callback its factory method was given, and hands
 * them out again through its narrower interfaces. The main test runs a table of factory calls
 * through one loop, which reads the type, the window and both callbacks from the new target. The
 * others cover missing arguments and the factory's older interface. Callback pointers are compared
 * by identity, and no rendering takes place.
 */
#include "Public/Ids/OutputTypes.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/SurfaceHost.h"

#include <functional>

using namespace Support;
namespace OutputType = QVPC::OutputType;

namespace
{
// A callback object with just enough behind it to be handed to a target. The tests compare its
// pointer and do not rely on Install.
class InstallingHost : public CComObjectRootEx<CComMultiThreadModel>, public IQVPC3DRenderingCallback
{
public:
    BEGIN_COM_MAP(InstallingHost)
        COM_INTERFACE_ENTRY(IQVPC3DRenderingCallback)
    END_COM_MAP()

    STDMETHODIMP Install(IUnknown*) override { return S_OK; }
};

// Owns the callbacks for a whole test. The table below keeps plain pointers to them, so this has
// to be declared first and live longer.
struct Callbacks
{
    CComPtr<IQVPC3DRenderingCallback> pAllocator = Make<InstallingHost>();
    CComPtr<IQVPCD3D9SurfaceRenderingCallback> pRendering = Make<SurfaceHost>();
};
} // namespace

TEST(MediaTarget, CarriesWhatItsFactoryMethodWasGiven)
{
    const HWND hWnd = GetDesktopWindow();
    const Callbacks callbacks;
    using Create = std::function<HRESULT(IQVPCMediaTargetFactory*, IQVPCMediaTarget**)>;
    const struct
    {
        const char* name;
        Create create;
        // Null stands for a target that reports no type, as the default one does.
        const wchar_t* type;
        HWND hWnd;
        IUnknown* pAllocator;
        IUnknown* pRendering;
    } cases[] = {
        {"window",
         [&](auto* pFactory, auto** ppTarget) { return pFactory->CreateSequentialStreamTarget(hWnd, ppTarget); },
         OutputType::SequentialStream, hWnd, nullptr, nullptr},
        {"surface allocator",
         [&](auto* pFactory, auto** ppTarget) {
             return pFactory->CreateSurfaceAllocatorTarget(hWnd, callbacks.pAllocator, ppTarget);
         },
         OutputType::SurfaceAllocatorVMR9, hWnd, callbacks.pAllocator, nullptr},
        {"surfaces",
         [&](auto* pFactory, auto** ppTarget) {
             return pFactory->CreateD3D9SurfaceTarget(hWnd, callbacks.pRendering, ppTarget);
         },
         OutputType::D3D9Surface, hWnd, nullptr, callbacks.pRendering},
        {"default", [](auto* pFactory, auto** ppTarget) { return pFactory->CreateDefaultTarget(ppTarget); }, nullptr,
         nullptr, nullptr, nullptr},
    };

    const CComPtr<IQVPCMediaTargetFactory> pFactory = TargetFactory();
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        CComPtr<IQVPCMediaTarget> pTarget;
        ASSERT_OK(entry.create(pFactory, &pTarget));

        CComBSTR bstrType;
        EXPECT_OK(pTarget->GetTargetType(&bstrType));
        // A null BSTR cannot be made into a wstring, so null on either side becomes a readable
        // text, and two nulls compare equal.
        EXPECT_EQ(entry.type ? entry.type : L"<null>", bstrType ? std::wstring(bstrType) : L"<null>");
        EXPECT_EQ(entry.hWnd,
                  ValueOf(CComQIPtr<IQVPCMediaTargetWindow>(pTarget), &IQVPCMediaTargetWindow::GetTargetWindow));

        // Every target answers both callback interfaces; only the one it was given hands out a callback. The out
        // values start stale, without a reference, to show that a refusal clears them.
        const CComQIPtr<IQVPCMediaTargetSurfaceAllocator> pAllocatorSide(pTarget);
        const CComQIPtr<IQVPCMediaTargetD3DImageRendering> pRenderingSide(pTarget);
        ASSERT_TRUE(pAllocatorSide && pRenderingSide);
        // These copies add no reference. A getter that refuses must set them to null; one that
        // succeeds must replace them with a pointer that carries a reference.
        IQVPC3DRenderingCallback* pAllocator = callbacks.pAllocator;
        IQVPCD3D9SurfaceRenderingCallback* pRendering = callbacks.pRendering;
        EXPECT_HR(entry.pAllocator ? S_OK : E_POINTER, pAllocatorSide->GetSurfaceAllocator(&pAllocator));
        EXPECT_HR(entry.pRendering ? S_OK : E_POINTER, pRenderingSide->GetRenderingCallback(&pRendering));
        CComPtr<IQVPC3DRenderingCallback> pHandedAllocator;
        CComPtr<IQVPCD3D9SurfaceRenderingCallback> pHandedRendering;
        // Attach takes over the reference that the getter returned. Had a refusal left the stale
        // pointer in place, the release at the end of the round would drop a reference that
        // belongs to callbacks.
        pHandedAllocator.Attach(pAllocator);
        pHandedRendering.Attach(pRendering);
        // The table holds IUnknown pointers, so the handed-out interface is cast to the same type
        // before the comparison.
        EXPECT_EQ(entry.pAllocator, static_cast<IUnknown*>(pHandedAllocator.p));
        EXPECT_EQ(entry.pRendering, static_cast<IUnknown*>(pHandedRendering.p));
    }
}

TEST(MediaTargetFactory, MakesNoTargetWithoutItsCallbackOrOutPointer)
{
    const Callbacks callbacks;
    const CComPtr<IQVPCMediaTargetFactory> pFactory = TargetFactory();
    CComPtr<IQVPCMediaTarget> pTarget;
    EXPECT_HR(E_POINTER, pFactory->CreateSurfaceAllocatorTarget(nullptr, nullptr, &pTarget));
    EXPECT_HR(E_POINTER, pFactory->CreateD3D9SurfaceTarget(nullptr, nullptr, &pTarget));
    // Neither refusal may leave a target behind in the out pointer.
    EXPECT_FALSE(pTarget);

    EXPECT_HR(E_POINTER, pFactory->CreateSequentialStreamTarget(nullptr, nullptr));
    // The callback is a real one here and in the next call, so a missing callback cannot be the
    // reason for E_POINTER.
    EXPECT_HR(E_POINTER, pFactory->CreateSurfaceAllocatorTarget(nullptr, callbacks.pAllocator, nullptr));
    EXPECT_HR(E_POINTER, pFactory->CreateD3D9SurfaceTarget(nullptr, callbacks.pRendering, nullptr));
    EXPECT_HR(E_POINTER, pFactory->CreateDefaultTarget(nullptr));
}

TEST(MediaTargetFactory, AnswersItsOlderInterfaceFirst)
{
    const CComPtr<IQVPCMediaTargetFactory> pFactory = TargetFactory();
    const CComQIPtr<IQVPCMediaTargetFactoryOld> pOld(pFactory);
    ASSERT_TRUE(pOld);
    // COM identity is the pointer that a query for IUnknown returns. It equals the older
    // interface's pointer when that interface comes first in the object's map.
    EXPECT_EQ(static_cast<IUnknown*>(pOld.p), CComQIPtr<IUnknown>(pFactory).p);

    CComPtr<IQVPCMediaTarget> pTarget;
    // The older interface must also work, making the same type of target as the newer one.
    ASSERT_OK(pOld->CreateSequentialStreamTarget(GetDesktopWindow(), &pTarget));
    EXPECT_EQ(OutputType::SequentialStream, ValueOf(pTarget, &IQVPCMediaTarget::GetTargetType));
}
